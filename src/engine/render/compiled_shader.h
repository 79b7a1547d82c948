// The GPU side of one shader: its programs, one per set of keywords in force, built when first drawn.
//
// A shader that does not compile logs one line with its name and the compiler's first complaint, and then
// draws every variant with the error shader (magenta): the fault is seen and the frame goes on. Graphics
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gpu/gpu_program.h"
#include "engine/render/shader_source.h"

namespace ormo::engine {

struct ShaderVariant {
  std::unique_ptr<GpuProgram> program;
  std::vector<int> property_ids;  // PropertyId of each uniform of the program, in its order
  // In the skinned form, where the bones and the count of weights that count go; -1 otherwise.
  int bones = -1;
  int bone_influences = -1;
};

class CompiledShader {
 public:
  explicit CompiledShader(ShaderSource source);
  ~CompiledShader();

  const ShaderSource& source() const { return source_; }
  // The bit of each of the shader's own keywords that `enabled` names; other names are ignored.
  uint64_t KeywordMask(std::span<const std::string> enabled) const;
  // The bit of one keyword, or 0 when the shader does not declare it.
  uint64_t KeywordBit(std::string_view keyword) const;
  // Never null: the error shader's variant stands in for one that does not build. `skin_bones` above 0
  // asks for the form that skins, reading up to that many bones.
  const ShaderVariant& Variant(uint64_t keywords, int skin_bones = 0);
  bool failed() const { return failed_; }

  static const ShaderVariant& ErrorVariant();

 private:
  ShaderSource source_;
  std::unordered_map<uint64_t, ShaderVariant> variants_, skinned_variants_;
  bool failed_ = false;
};

}  // namespace ormo::engine
