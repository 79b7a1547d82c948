// The game's layer names, as plain values: which engine layer (0 to 31) each name stands for. Content and
// scripts name layers; the engine knows only numbers, and an unknown name is -1. Stateless; any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/describe/class_info.h"

namespace ormo::core {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  static int LayerNumber(std::string_view layerName);
  // "" for a number without a name.
  static std::string LayerName(int layer);
  // The mask of every named layer; unknown names add nothing.
  static int GetMask(const std::vector<std::string>& layerNames);

  static void Describe(auto& type) {
    type.Named("LayerMask");
    type.Static("LayerNumber", &LayerMask::LayerNumber,
                engine::Says("layerName", "the number of the named layer, or -1"));
    type.Static("LayerName", &LayerMask::LayerName,
                engine::Says("layer", "the name of a layer number, or \"\""));
    type.Static("GetMask", &LayerMask::GetMask,
                engine::Says("layerNames", "the mask of every named layer; unknown names add nothing"));
  }
};

}  // namespace ormo::core
