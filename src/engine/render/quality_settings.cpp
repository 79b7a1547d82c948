/*
 * Holds the one set of quality values that callers read and change in place.
 */
#include "engine/render/quality_settings.h"

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

Global<QualityValues> current;

}  // namespace

QualityValues& QualitySettings::values() { return *current; }

}  // namespace ormo::engine
