// The kinds of asset that bundles carry, each a number in the bundle index. New kinds take the next free
// number; a number once used keeps its meaning, since packed content names it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ormo::engine {

enum class AssetKind : uint16_t {
  Any = 0,  // in a lookup: the first asset of the name, whatever its kind
  Text = 1,
  Data = 2,
  Texture = 3,
  Sprite = 4,
  Font = 5,
  Material = 6,
  Shader = 7,
  Mesh = 8,
  Template = 9,
  Scene = 10,
  AnimationClip = 11,
  AnimatorController = 12,
  NavMeshData = 13,
  Timeline = 14,
  AudioClip = 15,
  PostProcessProfile = 16,
};

// "Texture", or "kind 42" for a number this build does not know.
std::string KindName(AssetKind kind);

// Names an asset of a bundle. An empty bundle name means the bundle that holds the reference.
struct AssetReference {
  std::string bundle;
  std::string name;
  AssetKind kind = AssetKind::Any;

  bool operator==(const AssetReference&) const = default;
};

}  // namespace ormo::engine
