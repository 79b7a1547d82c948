#include "engine/assets/shader.h"

namespace ormo::engine {

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
  for (const ShaderProperty& property : properties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

}  // namespace ormo::engine
