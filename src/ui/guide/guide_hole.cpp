/*
 * Decides whether a mask or the control beneath it gets a press, and appends the coloured frame
 * around a hole to a mesh.
 */
#include "ui/guide/guide_hole.h"

namespace ormo::ui::guide {

bool CatchesPress(const engine::RectTransform* target, const Vector2& screen_point,
                  const engine::Camera* camera) {
  if (!target || target->destroyed()) return true;
  return !engine::RectPoints::ContainsScreenPoint(*target, screen_point, camera);
}

void AddFrame(engine::MeshBuilder& mesh, const std::array<Vector2, 8>& corners, ByteColor color,
              const std::array<std::array<int, 3>, 8>& triangles) {
  // The triangle indices count from 0 within the frame, so they are offset by the vertices the
  // mesh already holds.
  const int first = mesh.vertexCount();
  for (const Vector2& corner : corners) {
    engine::UIVertex vertex;
    vertex.position = Vector3(corner, 0);
    vertex.color = color;
    mesh.AddVertex(vertex);
  }
  for (const auto& [a, b, c] : triangles) mesh.AddTriangle(first + a, first + b, first + c);
}

}  // namespace ormo::ui::guide
