/*
 * Builds a shader's programs on demand and caches them by keyword mask, with plain and skinned
 * forms kept apart. Keyword names become bits by their place in the source's list, and the bits
 * become defines again when a variant is built. The first build that throws switches the whole
 * shader to one error variant, which all shaders share.
 */
#include "engine/render/compiled_shader.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/shader_library.h"
#include "engine/render/shader_properties.h"

namespace ormo::engine {
namespace {

// Allocated once and never deleted, so the program it holds is not destroyed during static
// teardown at exit.
std::unique_ptr<ShaderVariant>& SharedError() {
  static auto* error = new std::unique_ptr<ShaderVariant>;
  return *error;
}

// Keeps property_ids in step with the program's uniforms by index, since DrawContext::Apply reads
// both with one counter.
void Reflect(ShaderVariant& variant) {
  variant.property_ids.clear();
  for (const auto& uniform : variant.program->uniforms())
    variant.property_ids.push_back(PropertyId(uniform.name));
  const GpuUniform* bones = variant.program->Find("ormo_Bones");
  const GpuUniform* influences = variant.program->Find("ormo_BoneInfluences");
  variant.bones = bones ? bones->location : -1;
  variant.bone_influences = influences ? influences->location : -1;
}

}  // namespace

CompiledShader::CompiledShader(ShaderSource source) : source_(std::move(source)) {}
CompiledShader::~CompiledShader() = default;

uint64_t CompiledShader::KeywordMask(std::span<const std::string> enabled) const {
  uint64_t mask = 0;
  // Bit i stands for keyword i: with keywords {A, B}, enabling B gives 2. Keywords past the 64th
  // get no bit and so are never defined.
  for (size_t i = 0; i < source_.keywords.size() && i < 64; ++i)
    for (const auto& name : enabled)
      if (name == source_.keywords[i]) mask |= uint64_t(1) << i;
  return mask;
}

uint64_t CompiledShader::KeywordBit(std::string_view keyword) const {
  for (size_t i = 0; i < source_.keywords.size() && i < 64; ++i)
    if (keyword == source_.keywords[i]) return uint64_t(1) << i;
  return 0;
}

const ShaderVariant& CompiledShader::Variant(uint64_t keywords, int skin_bones) {
  if (failed_) return ErrorVariant();
  auto& variants = skin_bones > 0 ? skinned_variants_ : variants_;
  if (auto it = variants.find(keywords); it != variants.end()) {
    if (!it->second.program->stale()) return it->second;
    // Ends references to this variant only; those to other entries stay valid, as an unordered_map
    // does not move its elements.
    variants.erase(it);
  }
  std::vector<std::string> defines;
  for (size_t i = 0; i < source_.keywords.size() && i < 64; ++i)
    if (keywords & (uint64_t(1) << i)) defines.push_back(source_.keywords[i]);
  try {
    ShaderVariant variant;
    std::string code(ShaderLibrary());
    code += source_.code;
    variant.program = GpuProgram::Build(code, code, defines, skin_bones);
    Reflect(variant);
    return variants.emplace(keywords, std::move(variant)).first->second;
  } catch (const std::exception& error) {
    std::string text = error.what();
    if (const size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
    Log::Error("shader \"{}\" does not compile, drawn in magenta: {}", source_.name, text);
    // Later calls return at the top, so the shader is neither rebuilt nor logged again, and
    // variants that did build are no longer used.
    failed_ = true;
    return ErrorVariant();
  }
}

const ShaderVariant& CompiledShader::ErrorVariant() {
  auto& shared = SharedError();
  if (!shared || shared->program->stale()) {
    shared = std::make_unique<ShaderVariant>();
    const char* code = BuiltinShaderCode(kShaderError);
    shared->program = GpuProgram::Build(code, code, {});
    Reflect(*shared);
  }
  return *shared;
}

}  // namespace ormo::engine
