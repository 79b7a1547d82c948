// A linked pair of GLSL ES 3.00 shaders and what they declare. Sources carry only their body: the prelude
// adds the version line, precision, the vertex attributes (a_position, a_normal, a_tangent, a_color, a_uv0,
// a_uv1), the defines given, and VERTEX or FRAGMENT
// by stage, so that one text may hold both. A program built for skinned meshes poses a_position, a_normal
// and a_tangent by the bones of the draw before the body's main runs (see gpu_program.cpp), and defines
// ORMO_SKINNED. While the device counts fragments (GpuDevice::CountFragments), both stages are built as
// GLSL ES 3.10 and the fragment stage adds one to the device's counter before the body's main runs; a
// program built otherwise is out of date (stale) until it is built again. Owned and used like GpuTexture,
// on the graphics thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace ormo::engine {

class GpuTexture;

// A bone reaches a skinned stage as the three upper rows of its matrix; the fourth is (0, 0, 0, 1).
inline constexpr size_t kRowsPerBone = 3;
// The atomic counter buffer binding that counting fragment stages add to.
inline constexpr unsigned kFragmentCounterBinding = 0;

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
  // `skin_bones` above 0 builds the skinned form, which reads up to that many bones (ormo_Bones).
  static std::unique_ptr<GpuProgram> Build(std::string_view vertex, std::string_view fragment,
                                           std::span<const std::string> defines = {}, int skin_bones = 0);
  ~GpuProgram();
  GpuProgram(const GpuProgram&) = delete;
  GpuProgram& operator=(const GpuProgram&) = delete;

  const std::vector<GpuUniform>& uniforms() const { return uniforms_; }
  const GpuUniform* Find(std::string_view name) const;
  uint32_t name() const { return name_; }
  bool stale() const { return counts_fragments_ != count_fragments_; }

  // Each sets a uniform of the program in use; a location of -1 is ignored.
  static void Set(int location, float value);
  static void Set(int location, const Vector4& value, UniformKind kind);
  static void Set(int location, const Matrix4x4& value);
  // The elements of a vec4 array from its first.
  static void Set(int location, std::span<const Vector4> values);

 private:
  friend class GpuDevice;  // says whether the programs it draws with count fragments
  static inline bool count_fragments_ = false;

  explicit GpuProgram(uint32_t name);
  uint32_t name_;
  bool counts_fragments_ = count_fragments_;
  std::vector<GpuUniform> uniforms_;
};

}  // namespace ormo::engine
