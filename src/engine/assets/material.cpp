/*
 * Looks up and copies material properties, which live in one map per value type. Getters search
 * without inserting, so asking for an unknown name returns a default and does not make HasProperty
 * true later.
 */
#include "engine/assets/material.h"

namespace ormo::engine {
namespace {

template <class Map>
typename Map::mapped_type ValueOr(const Map& map, const std::string& key,
                                  typename Map::mapped_type fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

}  // namespace

float Material::GetFloat(const std::string& property) const { return ValueOr(floats, property, 0.f); }

Color Material::GetColor(const std::string& property) const { return ValueOr(colors, property, kWhite); }

Vector4 Material::GetVector(const std::string& property) const {
  return ValueOr(vectors, property, Vector4(0));
}

// Null has two causes: no slot of that name, or a slot without a texture, such as one created by
// SetTextureOffset alone.
Texture* Material::GetTexture(const std::string& property) const {
  const auto found = textures.find(property);
  return found == textures.end() ? nullptr : found->second.texture.get();
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
  const auto found = textures.find(property);
  return found == textures.end() ? Vector2(0) : found->second.offset;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
  const auto found = textures.find(property);
  return found == textures.end() ? Vector2(1) : found->second.scale;
}

int Material::queue() const {
  // Only -1 defers to the shader; 0 and other values count as the material's own. A value of 3000
  // is returned as is, while -1 without a loaded shader gives 2000.
  if (render_queue != kQueueFromShader) return render_queue;
  const Shader* program = shader.get();
  return program ? program->queue : kGeometryQueue;
}

// The maps and sets are duplicated, but the copy refers to the same shader and textures. A field
// added to Material must be added here too, or copies silently keep its default.
Material* Material::Copy() const {
  Material* copy = Asset::Make<Material>(name());
  copy->shader_name = shader_name;
  copy->shader = shader;
  copy->render_queue = render_queue;
  copy->keywords = keywords;
  copy->floats = floats;
  copy->colors = colors;
  copy->vectors = vectors;
  copy->textures = textures;
  copy->disabled_passes = disabled_passes;
  return copy;
}

// Slots stay in the map with their scale and offset, and shader_name is kept; just the references
// are cleared.
void Material::DropReferences() {
  shader = nullptr;
  for (auto& [name, slot] : textures) slot.texture = nullptr;
}

bool Material::HasProperty(const std::string& property) const {
  if (floats.contains(property) || colors.contains(property) || vectors.contains(property) ||
      textures.contains(property)) {
    return true;
  }
  // Reached when the material holds no value of its own; without a loaded shader the answer is
  // then false.
  const Shader* program = shader.get();
  return program && program->FindProperty(property);
}

}  // namespace ormo::engine
