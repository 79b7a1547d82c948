/*
 * Registers the CrashReportInfo class with the engine during static initialisation, and destroys
 * each instance when it awakes.
 */
#include "platform/sdk/crash_report_info.h"

#include "engine/describe/describe.h"

namespace ormo::platform {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<CrashReportInfo>()), true);

}  // namespace

void CrashReportInfo::Awake() { engine::Destroy(this); }

}  // namespace ormo::platform
