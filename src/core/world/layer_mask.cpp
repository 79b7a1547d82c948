/*
 * Translates between layer names and numbers through one constant table, searched from the front
 * in either direction. GetMask builds on LayerNumber, so a name adds to a mask exactly when the
 * table gives it a number.
 */
#include "core/world/layer_mask.h"

#include <array>
#include <utility>

namespace ormo::core {
namespace {

// The layers of the game's content. Gaps are layers without a name.
constexpr std::array<std::pair<int, std::string_view>, 21> kLayers{{
    {0, "Default"},        {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},    {5, "UI"},
    {8, "Walkable"},       {9, "King"},          {10, "Player"},        {11, "Monster"}, {12, "Boss"},
    {13, "Npc"},           {14, "Mount"},        {15, "HeadWear"},      {16, "Effect"},  {17, "EffectHigh"},
    {18, "EffectPerfect"}, {19, "UI2"},          {20, "UI3D"},          {21, "Dynamic"}, {22, "Skybox"},
    {23, "UIHide"},
}};

}  // namespace

int LayerMask::LayerNumber(std::string_view layerName) {
  for (const auto& [layer, name] : kLayers) {
    if (name == layerName) return layer;
  }
  return -1;
}

std::string LayerMask::LayerName(int layer) {
  for (const auto& [number, name] : kLayers) {
    if (number == layer) return std::string(name);
  }
  return {};
}

int LayerMask::GetMask(const std::vector<std::string>& layerNames) {
  unsigned mask = 0;
  for (const std::string& name : layerNames) {
    // A layer's number is its bit position: "UI" (5) and "Player" (10) give 32 + 1024 = 1056. The
    // bits are joined with OR, so a name listed twice counts once.
    if (const int layer = LayerNumber(name); layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace ormo::core
