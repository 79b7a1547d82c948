#include "engine/navigation/nav_mesh_surface.h"

namespace ormo::engine {

void NavMeshSurface::SetNavMeshData(NavMeshData* data) {
  const bool showing = isActiveAndEnabled();
  if (showing) OnDisable();
  data_ = data;
  if (showing) OnEnable();
}

void NavMeshSurface::OnEnable() {
  shown_ = data_ ? data_->mesh : nullptr;
  if (shown_) Navigation::SetMesh(shown_);
}

void NavMeshSurface::OnDisable() {
  if (shown_ && Navigation::mesh() == shown_) Navigation::SetMesh(nullptr);
  shown_ = nullptr;
}

}  // namespace ormo::engine
