// Finding a shader by name among the loaded ones and those the engine brings.
#include <map>
#include <string>

#include "engine/assets/shader.h"
#include "engine/base/global.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/shader_source.h"

namespace ormo::engine {
namespace {

Global<std::map<std::string, Handle<Shader>, std::less<>>> builtins;

}  // namespace

// Shaders are few, and looking one up by name is a loading-time chore: a walk over the live objects serves.
Shader* Shader::Find(std::string_view name) {
  for (const detail::ObjectSlot& slot : detail::object_slots) {
    auto* shader = dynamic_cast<Shader*>(slot.object);
    if (shader && !shader->destroyed() && shader->name() == name && !builtins->contains(name)) return shader;
  }
  if (auto found = builtins->find(name); found != builtins->end())
    if (Shader* kept = found->second.get()) return kept;
  const char* code = BuiltinShaderCode(name);
  if (!code) return nullptr;
  auto* shader = Asset::Make<Shader>(std::string(name));
  shader->source = code;
  const ShaderSource parsed = ShaderSource::Parse(name, code);
  shader->queue = parsed.queue;
  shader->target = parsed.target;
  shader->SetKept(true);
  (*builtins)[std::string(name)] = shader;
  return shader;
}

}  // namespace ormo::engine
