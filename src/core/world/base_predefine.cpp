/*
 * Holds the design width and height in one shared record that starts at 1334 by 750; the static
 * getters and setters read and write it directly, storing whatever they are given.
 */
#include "core/world/base_predefine.h"

#include "engine/base/global.h"

namespace ormo::core {
namespace {

struct DesignSize {
  int width = BASE_PREDEFINE::kDefaultWidth;
  int height = BASE_PREDEFINE::kDefaultHeight;
};
Global<DesignSize> design;

}  // namespace

int BASE_PREDEFINE::REF_DESIGN_WIDTH() { return design->width; }
void BASE_PREDEFINE::SetREF_DESIGN_WIDTH(int width) { design->width = width; }
int BASE_PREDEFINE::REF_DESIGN_HEIGHT() { return design->height; }
void BASE_PREDEFINE::SetREF_DESIGN_HEIGHT(int height) { design->height = height; }

}  // namespace ormo::core
