/*
 * Holds the shader values, textures and keywords that apply everywhere, in one global state.
 * Setters store by property id and advance two counters, which let callers tell how often
 * something was written and whether the state may differ from what they last read. CopyTo gathers
 * values and living textures into one ShaderProperties; keywords are read separately.
 */
#include "engine/render/shader_globals.h"

#include <algorithm>
#include <map>

#include "engine/assets/texture.h"
#include "engine/base/global.h"
#include "engine/render/gpu_resources.h"

namespace ormo::engine {
namespace {

struct State {
  ShaderProperties values;
  std::map<int, Handle<Texture>> textures;
  std::vector<std::string> keywords;  // sorted
  uint64_t writes = 0;
  uint64_t version = 0;
};

Global<State> state;

void Changed(State& s) {
  ++s.writes;
  ++s.version;
}

}  // namespace

void ShaderGlobals::SetFloat(int id, float value) {
  State& s = *state;
  s.values.SetFloat(id, value);
  Changed(s);
}

void ShaderGlobals::SetVector(int id, const Vector4& value) {
  State& s = *state;
  s.values.SetVector(id, value);
  Changed(s);
}

void ShaderGlobals::SetTexture(int id, Texture* texture) {
  State& s = *state;
  // An id given a texture, or null, loses its plain value, so Has and CopyTo do not find the old
  // one.
  s.values.Remove(id);
  if (texture)
    s.textures[id] = Handle<Texture>(texture);
  else
    s.textures.erase(id);
  Changed(s);
}

float ShaderGlobals::GetFloat(int id) { return state->values.GetFloat(id); }
Vector4 ShaderGlobals::GetVector(int id) { return state->values.GetVector(id); }
Color ShaderGlobals::GetColor(int id) {
  const Vector4 v = GetVector(id);
  return {v.x, v.y, v.z, v.w};
}

Texture* ShaderGlobals::GetTexture(int id) {
  const State& s = *state;
  const auto found = s.textures.find(id);
  // A handle whose texture is gone gives null, so Has does not count it even though the entry
  // remains.
  return found == s.textures.end() ? nullptr : found->second.get();
}

bool ShaderGlobals::Has(int id) { return state->values.Has(id) || GetTexture(id); }

void ShaderGlobals::EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
void ShaderGlobals::DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }

void ShaderGlobals::SetKeyword(std::string_view keyword, bool on) {
  State& s = *state;
  // Counted even when nothing changes: enabling a keyword twice adds 2 to writes but 1 to version.
  ++s.writes;
  // Gives the place where the keyword is or belongs; inserting there keeps the order that
  // binary_search in IsKeywordEnabled needs.
  const auto at = std::lower_bound(s.keywords.begin(), s.keywords.end(), keyword);
  const bool present = at != s.keywords.end() && *at == keyword;
  if (present == on) return;
  if (on)
    s.keywords.emplace(at, keyword);
  else
    s.keywords.erase(at);
  ++s.version;
}

bool ShaderGlobals::IsKeywordEnabled(std::string_view keyword) {
  const State& s = *state;
  return std::binary_search(s.keywords.begin(), s.keywords.end(), keyword);
}

const std::vector<std::string>& ShaderGlobals::keywords() { return state->keywords; }
uint64_t ShaderGlobals::writeCount() { return state->writes; }
uint64_t ShaderGlobals::version() { return state->version; }

void ShaderGlobals::CopyTo(ShaderProperties& out) {
  const State& s = *state;
  out = s.values;
  for (const auto& [id, texture] : s.textures)
    if (const Texture* t = texture.get()) out.SetTexture(id, &GpuResources::TextureOf(*t));
}

}  // namespace ormo::engine
