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
    type.Saved("fogColor", &FogParams::fogColor, engine::Says("the fog's colour"));
    type.Saved("fogDensity", &FogParams::fogDensity, engine::Says("the fog's density"));
    type.Saved("fogStartDistance", &FogParams::fogStartDistance,
               engine::Says("where the fog begins, in metres"));
    type.Saved("fogIncreaseRange", &FogParams::fogIncreaseRange,
               engine::Says("the distance over which it thickens"));
    type.Saved("fogStartHeight", &FogParams::fogStartHeight, engine::Says("the height where it begins"));
    type.Saved("fogHeightDecreaseRange", &FogParams::fogHeightDecreaseRange,
               engine::Says("the height over which it thins"));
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
    type.Saved("defaultLayerCullDistance", &CullDistanceInfo::defaultLayerCullDistance,
               engine::Says("the draw distance of the Default layer, in metres"));
    type.Saved("monsterLayerCullDistance", &CullDistanceInfo::monsterLayerCullDistance,
               engine::Says("that of monsters"));
    type.Saved("playerLayerCullDistance", &CullDistanceInfo::playerLayerCullDistance,
               engine::Says("that of players"));
    type.Saved("npcLayerCullDistance", &CullDistanceInfo::npcLayerCullDistance, engine::Says("that of NPCs"));
    type.Saved("effectLayerCullDistance", &CullDistanceInfo::effectLayerCullDistance,
               engine::Says("that of effects"));
    type.Saved("effectHighLayerCullDistance", &CullDistanceInfo::effectHighLayerCullDistance,
               engine::Says("that of high-quality effects"));
  }
};

class LayerDefine {
 public:
  // The layer "King", which holds the local player's character; -1 when the layer table has none.
  static int LAYER_KING();
};

}  // namespace ormo::render
