// A GLSL ES program and the properties that materials set on it. The source holds both stages and its
// fixed-function state as pragma lines, in the form that engine/render/shader_source.h reads. The asset's
// name is the shader's own ("UI/Default"), by which materials find it. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/math.h"

namespace ormo::engine {

enum class ShaderPropertyType : uint8_t { Float = 0, Range = 1, Color = 2, Vector = 3, Texture = 4 };

struct ShaderProperty {
  std::string name;  // as the source names its uniform: "_MainTex"
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 value{0};               // the default; a float or range keeps it in x
  Vector2 range{0, 1};            // of a Range
  std::string texture = "white";  // the default of a Texture: "white", "black", "grey" or "bump"

  bool operator==(const ShaderProperty&) const = default;
};

class Shader : public Asset {
 public:
  std::string source;
  std::vector<ShaderProperty> properties;
  int queue = 2000;  // from the source's "#pragma queue"; materials draw in it unless they name their own
  int target = 0;    // from "#pragma target": the least graphics shader level it needs

  // The shader of that name: a loaded one, else one the engine brings (made once and kept), else null.
  static Shader* Find(std::string_view name);

  // Whether this device's graphics shader level reaches the shader's target.
  bool isSupported() const;

  // Null when the shader has no property of that name.
  const ShaderProperty* FindProperty(const std::string& name) const;

  static void Describe(auto& type) {
    type.Named("Shader");
    type.Base(of<Asset>);
  }
};

}  // namespace ormo::engine
