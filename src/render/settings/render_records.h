// The small records of the render settings: the scene's fog, per-quality cull distances, the render quality
// itself, and the layer of the local player's character. Plain values; main thread.
#pragma once

#include <cstdint>

#include "engine/describe/class_info.h"
#include "engine/math/color.h"

namespace ormo::render {

enum class RenderQuality : int32_t { LOW = 0, MEDIUM = 1, HIGH = 2, PERFECT = 3 };

struct FogParams {
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 1;
  float fogStartDistance = 20;  // metres
  float fogIncreaseRange = 60;  // metres
  float fogStartHeight = -10;   // metres
  float fogHeightDecreaseRange = 10;

  bool operator==(const FogParams&) const = default;

  static void Describe(auto& type) {
    type.Named("FogParams");
    type.Saved("fogColor", &FogParams::fogColor);
    type.Saved("fogDensity", &FogParams::fogDensity);
    type.Saved("fogStartDistance", &FogParams::fogStartDistance);
    type.Saved("fogIncreaseRange", &FogParams::fogIncreaseRange);
    type.Saved("fogStartHeight", &FogParams::fogStartHeight);
    type.Saved("fogHeightDecreaseRange", &FogParams::fogHeightDecreaseRange);
  }
};

// Cull distances in metres.
struct CullDistanceInfo {
  float defaultLayerCullDistance = 256;
  float monsterLayerCullDistance = 60;
  float playerLayerCullDistance = 60;
  float npcLayerCullDistance = 30;
  float effectLayerCullDistance = 60;
  float effectHighLayerCullDistance = 60;

  static void Describe(auto& type) {
    type.Named("CullDistanceInfo");
    type.Saved("defaultLayerCullDistance", &CullDistanceInfo::defaultLayerCullDistance);
    type.Saved("monsterLayerCullDistance", &CullDistanceInfo::monsterLayerCullDistance);
    type.Saved("playerLayerCullDistance", &CullDistanceInfo::playerLayerCullDistance);
    type.Saved("npcLayerCullDistance", &CullDistanceInfo::npcLayerCullDistance);
    type.Saved("effectLayerCullDistance", &CullDistanceInfo::effectLayerCullDistance);
    type.Saved("effectHighLayerCullDistance", &CullDistanceInfo::effectHighLayerCullDistance);
  }
};

class LayerDefine {
 public:
  // The layer "King", which holds the local player's character; -1 when the layer table has none.
  static int LAYER_KING();
};

}  // namespace ormo::render
