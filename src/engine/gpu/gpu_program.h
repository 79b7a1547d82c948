// A linked pair of GLSL ES 3.00 shaders and what they declare. Sources carry only their body: the prelude
// adds the version line, precision, the vertex attributes (a_position, a_normal, a_tangent, a_color, a_uv0,
// a_uv1), the defines given, and VERTEX or FRAGMENT
// by stage, so that one text may hold both. Owned and used like GpuTexture, on the graphics thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace ormo::engine {

class GpuTexture;

enum class UniformKind : uint8_t { Float, Vector2, Vector3, Vector4, Matrix4, Int, Sampler, Other };

struct GpuUniform {
  std::string name;
  UniformKind kind;
  int location;
  int unit;  // texture unit of a sampler, else -1
};

class GpuProgram {
 public:
  // Throws ormo::Error with the compiler's log when a stage does not compile or the pair does not link.
  static std::unique_ptr<GpuProgram> Build(std::string_view vertex, std::string_view fragment,
                                           std::span<const std::string> defines = {});
  ~GpuProgram();
  GpuProgram(const GpuProgram&) = delete;
  GpuProgram& operator=(const GpuProgram&) = delete;

  const std::vector<GpuUniform>& uniforms() const { return uniforms_; }
  const GpuUniform* Find(std::string_view name) const;
  uint32_t name() const { return name_; }

  // Each sets a uniform of the program in use; a location of -1 is ignored.
  static void Set(int location, float value);
  static void Set(int location, const Vector4& value, UniformKind kind);
  static void Set(int location, const Matrix4x4& value);

 private:
  explicit GpuProgram(uint32_t name);
  uint32_t name_;
  std::vector<GpuUniform> uniforms_;
};

}  // namespace ormo::engine
