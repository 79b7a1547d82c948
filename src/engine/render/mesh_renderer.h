// What a mesh is shown with: the mesh and one shared material per sub-mesh, saved with the object. The
// shared materials are the assets themselves; changing one changes every renderer that shares it. This
// component holds the choice; the cameras' draw stage is where renderers are drawn.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class MeshRenderer : public Component {
 public:
  AssetRef<Mesh> mesh;
  std::vector<AssetRef<Material>> sharedMaterials;

  // The first shared material, or null; setting it replaces the first (adding one when there is none).
  Material* sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
  }
  void SetSharedMaterial(Material* material) {
    if (sharedMaterials.empty()) {
      sharedMaterials.emplace_back(material);
    } else {
      sharedMaterials.front() = material;
    }
  }

  static void Describe(auto& type) {
    type.Named("MeshRenderer");
    type.Base(of<Component>);
    type.Saved("mesh", &MeshRenderer::mesh);
    type.Saved("sharedMaterials", &MeshRenderer::sharedMaterials);
    type.Property("sharedMaterial", &MeshRenderer::sharedMaterial, &MeshRenderer::SetSharedMaterial);
  }
};

}  // namespace ormo::engine
