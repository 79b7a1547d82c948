/*
 * Compares the shader's target with the device's level, and finds properties by exact name, the
 * first match winning.
 */
#include "engine/assets/shader.h"

#include "engine/device/system_info.h"

namespace ormo::engine {

bool Shader::isSupported() const { return SystemInfo::graphicsShaderLevel() >= target; }

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
  for (const ShaderProperty& property : properties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

}  // namespace ormo::engine
