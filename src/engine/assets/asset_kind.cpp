/*
 * Turns an asset kind into text for messages by searching a fixed table.
 */
#include "engine/assets/asset_kind.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace ormo::engine {
namespace {

// The length is written out, so a new kind needs both its row and a higher count; without a row
// KindName falls back to the number.
constexpr std::array<std::pair<AssetKind, std::string_view>, 17> kNames = {{
    {AssetKind::Any, "Any"},
    {AssetKind::Text, "Text"},
    {AssetKind::Data, "Data"},
    {AssetKind::Texture, "Texture"},
    {AssetKind::Sprite, "Sprite"},
    {AssetKind::Font, "Font"},
    {AssetKind::Material, "Material"},
    {AssetKind::Shader, "Shader"},
    {AssetKind::Mesh, "Mesh"},
    {AssetKind::Template, "Template"},
    {AssetKind::Scene, "Scene"},
    {AssetKind::AnimationClip, "AnimationClip"},
    {AssetKind::AnimatorController, "AnimatorController"},
    {AssetKind::NavMeshData, "NavMeshData"},
    {AssetKind::Timeline, "Timeline"},
    {AssetKind::AudioClip, "AudioClip"},
    {AssetKind::PostProcessProfile, "PostProcessProfile"},
}};

}  // namespace

std::string KindName(AssetKind kind) {
  for (const auto& [known, name] : kNames) {
    if (known == kind) return std::string(name);
  }
  // A kind read from content may hold a number outside the enum, so this prints it rather than
  // failing.
  return fmt::format("kind {}", static_cast<int>(kind));
}

}  // namespace ormo::engine
