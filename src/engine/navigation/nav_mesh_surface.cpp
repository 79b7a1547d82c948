/*
 * Makes a surface's baked mesh the current one in Navigation while the component is enabled, and
 * registers how a bundle entry becomes a NavMeshData asset.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/assets/bundle/asset_codecs.h"

namespace ormo::engine {

void NavMeshSurface::SetNavMeshData(NavMeshData* data) {
  const bool showing = isActiveAndEnabled();
  // Takes the old mesh down and puts the new one up only when enabled; otherwise the data waits
  // for OnEnable.
  if (showing) OnDisable();
  data_ = data;
  if (showing) OnEnable();
}

void NavMeshSurface::OnEnable() {
  shown_ = data_ ? data_->mesh : nullptr;
  if (shown_) Navigation::SetMesh(shown_);
}

void NavMeshSurface::OnDisable() {
  // Another surface may have set its own mesh since, and that one must stay.
  if (shown_ && Navigation::mesh() == shown_) Navigation::SetMesh(nullptr);
  shown_ = nullptr;
}

namespace {

// A bundle's navigation mesh: the baked bytes, checked and set up when the asset is made.
const bool registered = [] {
  RegisterAssetCodec(AssetKind::NavMeshData,
                     {&ClassOf<NavMeshData>(), nullptr,
                      [](const BundleEntry& entry, std::any& prepared, AssetLinker&) -> Asset* {
                        const Bytes& bytes = std::any_cast<Bytes&>(prepared);
                        // Loaded before the asset is made, so a refused mesh leaves no asset
                        // behind.
                        std::shared_ptr<NavMesh> mesh = NavMesh::Load(bytes);
                        if (!mesh) throw Error("the navigation mesh \"{}\" is damaged", entry.name);
                        auto* asset = Asset::Make<NavMeshData>("");
                        asset->mesh = std::move(mesh);
                        return asset;
                      }});
  return true;
}();

}  // namespace
}  // namespace ormo::engine
