// Graphics: meshes drawn for one frame without a scene object (after-images, previews). Each call queues one
// draw for the cameras of this frame; the queue starts afresh in the next frame. Drawing itself is the
// renderers' business, so a headless run keeps the same queue.
//
// The queue reuses its entries, so a steady number of draws a frame allocates nothing. Main thread only.
#pragma once

#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/math/math.h"
#include "engine/render/material_property_block.h"

namespace ormo::engine {

class Camera;

struct MeshDraw {
  const Mesh* mesh = nullptr;
  Matrix4x4 matrix{1};
  const Material* material = nullptr;
  int layer = 0;
  const Camera* camera = nullptr;  // null: every camera
  int subMeshIndex = 0;
  MaterialPropertyBlock properties;
  bool castShadows = false;
  bool receiveShadows = false;
};

class Graphics {
 public:
  // Nothing is queued without a mesh or a material.
  static void DrawMesh(const Mesh* mesh, const Matrix4x4& matrix, const Material* material, int layer,
                       const Camera* camera = nullptr, int subMeshIndex = 0,
                       const MaterialPropertyBlock* properties = nullptr, bool castShadows = true,
                       bool receiveShadows = true);
  // What this frame has queued so far.
  static const std::vector<MeshDraw>& drawsThisFrame();
};

}  // namespace ormo::engine
