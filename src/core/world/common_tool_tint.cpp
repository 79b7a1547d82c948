// CommonTool's tint of character materials.
#include <array>
#include <string_view>

#include "core/utility/qv_base_func.h"
#include "core/world/common_tool.h"
#include "engine/assets/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/scene_object.h"

namespace ormo::core {
namespace {

constexpr std::array<std::string_view, 2> kCharacterShaders = {"Velk/Character/Character",
                                                               "Velk/Character/Character_Lighting"};

// ShaderNameOf takes a reference, so a null material is turned away first. The whole name has to
// match: a shader whose name merely begins like one of the two is not tinted.
bool IsCharacterShader(const engine::Material* material) {
  if (!material) return false;
  const std::string name = QvBaseFunc::ShaderNameOf(*material);
  return name == kCharacterShaders[0] || name == kCharacterShaders[1];
}

}  // namespace

void CommonTool::ChangeGoColor(engine::ObjectArg<engine::SceneObject> go, float r, float g, float b) {
  if (!go) return;
  const int red = engine::PropertyId("_ColorR"), green = engine::PropertyId("_ColorG"),
            blue = engine::PropertyId("_ColorB");
  engine::MaterialPropertyBlock block;
  std::vector<engine::Material*> materials;
  for (engine::SkinnedMeshRenderer* renderer :
       go->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false)) {
    // These are the shared materials, so the colour is not written to them, where other users of
    // the same material would take it on too; it goes into the renderer's property block instead.
    renderer->GetSharedMaterials(materials);
    for (engine::Material* material : materials) {
      if (!IsCharacterShader(material)) continue;
      // One block serves all renderers in turn. Reading the renderer's own block first keeps its
      // other overrides when the block is set again.
      renderer->GetPropertyBlock(block);
      block.SetFloat(red, r);
      block.SetFloat(green, g);
      block.SetFloat(blue, b);
      renderer->SetPropertyBlock(block);
    }
  }
}

}  // namespace ormo::core
