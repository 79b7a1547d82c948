// The baked navigation mesh of a scene, as an asset, and the component that makes it the current mesh
// while its object is active. The content packer bakes the mesh and puts the component into the scene.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class NavMeshData final : public Asset {
 public:
  // Null when the data was refused.
  std::shared_ptr<NavMesh> mesh;

  static void Describe(auto& type) {
    type.Named("NavMeshData");
    type.Base(of<Asset>);
  }
};

class NavMeshSurface final : public Component {
 public:
  NavMeshData* navMeshData() const { return data_.get(); }
  void SetNavMeshData(NavMeshData* data);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("NavMeshSurface");
    type.Base(of<Component>);
    type.Saved("navMeshData", &NavMeshSurface::data_,
               Says("the baked navigation mesh that content gives it"));
    type.Property("navMeshData", &NavMeshSurface::navMeshData, &NavMeshSurface::SetNavMeshData,
                  Says("the baked navigation mesh this surface makes the current one while it is enabled; "
                       "agents walk the current mesh"));
  }

 private:
  AssetRef<NavMeshData> data_;
  std::shared_ptr<NavMesh> shown_;  // the mesh this surface made current
};

}  // namespace ormo::engine
