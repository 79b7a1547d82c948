// What the two guide masks share: the input filter that lets presses through only on the target control,
// and the frame of four bands around a rectangular hole that both draw. Pure functions; main thread only
// for the filter, which reads the scene.
#pragma once

#include <array>

#include "engine/render/camera.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui::guide {

// Whether the mask catches a press at the screen point: everywhere but on the target's own rectangle,
// everywhere when there is no live target.
bool CatchesPress(const engine::RectTransform* target, const Vector2& screen_point,
                  const engine::Camera* camera);

// Adds eight vertices of one colour, in the order given, and eight triangles of indices into them.
void AddFrame(engine::MeshBuilder& mesh, const std::array<Vector2, 8>& corners, ByteColor color,
              const std::array<std::array<int, 3>, 8>& triangles);

}  // namespace ormo::ui::guide
