// The global shader state: properties that every draw reads when neither its block nor its material holds
// them, and keywords that pick shader variants wherever a shader declares them. Game code writes it by
// property id; cameras hand it to the draw context when they draw.
//
// Every write is counted, so that a test or a benchmark can see that an idle frame writes nothing. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/render/shader_properties.h"

namespace ormo::engine {

class Texture;

class ShaderGlobals {
 public:
  static void SetFloat(int id, float value);
  static void SetVector(int id, const Vector4& value);
  static void SetColor(int id, const Color& value) { SetVector(id, value.ToVector()); }
  static void SetTexture(int id, Texture* texture);
  static float GetFloat(int id);
  static Vector4 GetVector(int id);
  static Color GetColor(int id);
  static Texture* GetTexture(int id);
  static bool Has(int id);

  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static void SetKeyword(std::string_view keyword, bool on);
  static bool IsKeywordEnabled(std::string_view keyword);
  static const std::vector<std::string>& keywords();

  // Writes of values and keywords since launch (or the last reset); reading costs nothing.
  static uint64_t writeCount();
  // Changes whenever a value or keyword changes.
  static uint64_t version();
  // The values for drawing: textures as the GPU holds them. Graphics thread, with a context current.
  static void CopyTo(ShaderProperties& out);

  // By name, for scripts.
  static void SetGlobalFloat(const std::string& name, float value) { SetFloat(PropertyId(name), value); }
  static void SetGlobalColor(const std::string& name, const Color& value) {
    SetColor(PropertyId(name), value);
  }
  static void SetGlobalVector(const std::string& name, const Vector4& value) {
    SetVector(PropertyId(name), value);
  }
  static float GetGlobalFloat(const std::string& name) { return GetFloat(PropertyId(name)); }
  static Vector4 GetGlobalVector(const std::string& name) { return GetVector(PropertyId(name)); }
  static void EnableGlobalKeyword(const std::string& keyword) { EnableKeyword(keyword); }
  static void DisableGlobalKeyword(const std::string& keyword) { DisableKeyword(keyword); }
  static bool IsGlobalKeywordEnabled(const std::string& keyword) { return IsKeywordEnabled(keyword); }

  static void Describe(auto& type) {
    type.Named("ShaderGlobals");
    type.Static("SetGlobalFloat", &ShaderGlobals::SetGlobalFloat);
    type.Static("SetGlobalColor", &ShaderGlobals::SetGlobalColor);
    type.Static("SetGlobalVector", &ShaderGlobals::SetGlobalVector);
    type.Static("GetGlobalFloat", &ShaderGlobals::GetGlobalFloat);
    type.Static("GetGlobalVector", &ShaderGlobals::GetGlobalVector);
    type.Static("EnableKeyword", &ShaderGlobals::EnableGlobalKeyword);
    type.Static("DisableKeyword", &ShaderGlobals::DisableGlobalKeyword);
    type.Static("IsKeywordEnabled", &ShaderGlobals::IsGlobalKeywordEnabled);
  }
};

}  // namespace ormo::engine
