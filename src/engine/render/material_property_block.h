// MaterialPropertyBlock: values that a renderer lays over its materials when it draws, for the whole
// renderer or for one material slot. A block is a value: renderers copy it on get and set, so that changing
// one after setting it changes nothing drawn. A value never set reads as zero (no texture).
//
// Ids are those of PropertyId; setting a value that is already there reuses its storage, so that a block
// updated every frame allocates nothing. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/shader_properties.h"

namespace ormo::engine {

class MaterialPropertyBlock {
 public:
  void SetFloat(int id, float value) { Slot(id, Kind::Float).vector.x = value; }
  void SetColor(int id, const Color& value) { Slot(id, Kind::Vector).vector = value.ToVector(); }
  void SetVector(int id, const Vector4& value) { Slot(id, Kind::Vector).vector = value; }
  void SetTexture(int id, Texture* texture) { Slot(id, Kind::Texture).texture = texture; }

  float GetFloat(int id) const;
  Color GetColor(int id) const;
  Vector4 GetVector(int id) const;
  Texture* GetTexture(int id) const;
  bool HasProperty(int id) const { return Find(id) != nullptr; }

  // By name, for scripts and content.
  void SetFloatNamed(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
  void SetColorNamed(std::string_view name, const Color& value) { SetColor(PropertyId(name), value); }
  void SetTextureNamed(std::string_view name, Texture* texture) { SetTexture(PropertyId(name), texture); }
  void SetVectorNamed(std::string_view name, const Vector4& value) { SetVector(PropertyId(name), value); }
  Vector4 GetVectorNamed(std::string_view name) const { return GetVector(PropertyId(name)); }
  bool HasPropertyNamed(std::string_view name) const { return HasProperty(PropertyId(name)); }
  float GetFloatNamed(std::string_view name) const { return GetFloat(PropertyId(name)); }
  Color GetColorNamed(std::string_view name) const { return GetColor(PropertyId(name)); }
  Texture* GetTextureNamed(std::string_view name) const { return GetTexture(PropertyId(name)); }

  bool isEmpty() const { return values_.empty(); }
  void Clear() { values_.clear(); }

  // Lays every value over `out`, textures as the GPU holds them (a missing one is left out, so that what
  // lies below shows). Graphics thread, with a context current.
  void CopyTo(ShaderProperties& out) const;

  static void Describe(auto& type) {
    type.Named("MaterialPropertyBlock");
    type.Constructor(
        +[] { return MaterialPropertyBlock{}; }, Says("", "makes an empty block"));
    type.Property("isEmpty", &MaterialPropertyBlock::isEmpty, Says("true when the block holds no value"));
    type.Method("SetFloat", &MaterialPropertyBlock::SetFloatNamed,
                Says("name, value", "sets the number property of that shader name (such as \"_Cutoff\")"));
    type.Method("SetColor", &MaterialPropertyBlock::SetColorNamed,
                Says("name, color", "sets the colour property of that name (such as \"_Color\")"));
    type.Method("SetTexture", &MaterialPropertyBlock::SetTextureNamed,
                Says("name, texture", "sets the texture property of that name (such as \"_MainTex\")"));
    type.Method("GetFloat", &MaterialPropertyBlock::GetFloatNamed,
                Says("name", "the number set under that name, 0 when none is"));
    type.Method("GetColor", &MaterialPropertyBlock::GetColorNamed,
                Says("name", "the colour set under that name, all zero when none is"));
    type.Method("GetTexture", &MaterialPropertyBlock::GetTextureNamed,
                Says("name", "the texture set under that name, nil when none is"));
    type.Method("SetVector", &MaterialPropertyBlock::SetVectorNamed,
                Says("name, value", "sets the four-number property of that name"));
    type.Method("GetVector", &MaterialPropertyBlock::GetVectorNamed,
                Says("name", "the four numbers set under that name, all zero when none is"));
    type.Method("HasProperty", &MaterialPropertyBlock::HasPropertyNamed,
                Says("name", "true when the block holds a value of that name"));
    type.Method("Clear", &MaterialPropertyBlock::Clear, Says("", "removes every value"));
  }

 private:
  enum class Kind : uint8_t { Float, Vector, Texture };
  struct Value {
    int id = 0;
    Kind kind = Kind::Float;
    Vector4 vector{0};
    AssetRef<Texture> texture;
  };

  Value& Slot(int id, Kind kind);
  const Value* Find(int id) const;

  std::vector<Value> values_;  // sorted by id
};

}  // namespace ormo::engine
