// How a surface is drawn: a shader and the values of its properties, the keywords that pick the shader's
// variants, and the queue that orders drawing. A material is a value: copying one copies every property, so
// that a renderer's own material never changes a shared one. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/shader.h"
#include "engine/assets/texture.h"
#include "engine/math/color.h"

namespace ormo::engine {

struct TextureSlot {
  AssetRef<Texture> texture;
  Vector2 scale{1, 1};
  Vector2 offset{0, 0};
};

class Material : public Asset {
 public:
  static constexpr int kQueueFromShader = -1;
  static constexpr int kGeometryQueue = 2000;

  std::string shader_name;  // kept when the shader itself is not loaded, to find it later
  AssetRef<Shader> shader;
  int render_queue = kQueueFromShader;
  std::set<std::string> keywords;
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, Vector4> vectors;
  std::map<std::string, TextureSlot> textures;
  std::set<std::string> disabled_passes;  // shader passes, by light mode, that this material skips

  // A new material with the same shader and properties; its name is this one's.
  Material* Copy() const;

  float GetFloat(const std::string& property) const;
  void SetFloat(const std::string& property, float value) { floats[property] = value; }
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, Color value) { colors[property] = value; }
  Vector4 GetVector(const std::string& property) const;
  void SetVector(const std::string& property, Vector4 value) { vectors[property] = value; }
  Texture* GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, Texture* texture) { textures[property].texture = texture; }
  Vector2 GetTextureOffset(const std::string& property) const;
  void SetTextureOffset(const std::string& property, Vector2 offset) { textures[property].offset = offset; }
  // (1, 1) for a slot that was never set.
  Vector2 GetTextureScale(const std::string& property) const;
  void SetTextureScale(const std::string& property, Vector2 scale) { textures[property].scale = scale; }
  bool HasProperty(const std::string& property) const;

  void EnableKeyword(const std::string& keyword) { keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords.contains(keyword); }
  void SetShaderPassEnabled(const std::string& pass, bool enabled) {
    if (enabled)
      disabled_passes.erase(pass);
    else
      disabled_passes.insert(pass);
  }
  bool GetShaderPassEnabled(const std::string& pass) const { return !disabled_passes.contains(pass); }

  // The queue this material draws in: its own, else its shader's, else the geometry queue.
  int queue() const;

  void DropReferences() override;

  static void Describe(auto& type) {
    type.Named("Material");
    type.Base(of<Asset>);
    type.Field("renderQueue", &Material::render_queue,
               Says("the queue the material draws in, lower queues first (2000 is solid geometry); -1, the "
                    "default, takes its shader's"));
    type.Method("GetFloat", &Material::GetFloat,
                Says("name", "the number property of that name, 0 when it was never set"));
    type.Method("SetFloat", &Material::SetFloat,
                Says("name, value", "sets the number property of that name"));
    type.Method("GetColor", &Material::GetColor,
                Says("name", "the colour property of that name, white when it was never set"));
    type.Method("SetColor", &Material::SetColor,
                Says("name, color", "sets the colour property of that name"));
    type.Method("GetVector", &Material::GetVector,
                Says("name", "the four-number property of that name, all zero when it was never set"));
    type.Method("SetVector", &Material::SetVector,
                Says("name, value", "sets the four-number property of that name"));
    type.Method("GetTexture", &Material::GetTexture,
                Says("name", "the texture of that name, nil when none is set"));
    type.Method("SetTexture", &Material::SetTexture,
                Says("name, texture", "sets the texture of that name (nil clears it)"));
    type.Method("GetTextureOffset", &Material::GetTextureOffset,
                Says("name", "the texture's offset, (0, 0) for a texture never set"));
    type.Method("SetTextureOffset", &Material::SetTextureOffset,
                Says("name, offset", "shifts where the texture is read from, in fractions of it"));
    type.Method(
        "GetTextureScale", &Material::GetTextureScale,
        Says("name",
             "how many times the texture repeats across the surface, (1, 1) for a texture never set"));
    type.Method("SetTextureScale", &Material::SetTextureScale,
                Says("name, scale", "sets how many times the texture repeats across the surface"));
    type.Method(
        "HasProperty", &Material::HasProperty,
        Says("name", "true when the material has a value of that name or its shader declares the property"));
    type.Method("EnableKeyword", &Material::EnableKeyword,
                Says("keyword", "switches the shader keyword on, picking the shader's variant that has it"));
    type.Method("DisableKeyword", &Material::DisableKeyword,
                Says("keyword", "switches the shader keyword off"));
    type.Method("IsKeywordEnabled", &Material::IsKeywordEnabled,
                Says("keyword", "true when the keyword is on"));
    type.Method(
        "SetShaderPassEnabled", &Material::SetShaderPassEnabled,
        Says("pass, enabled", "lets the material draw, or skip, the shader's passes of that light mode"));
    type.Method("GetShaderPassEnabled", &Material::GetShaderPassEnabled,
                Says("pass", "false when the material skips the passes of that light mode"));
  }
};

}  // namespace ormo::engine
