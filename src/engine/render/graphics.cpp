/*
 * Collects the frame's mesh draws in a vector whose tail may hold leftovers of earlier frames.
 * DrawMesh and drawsThisFrame both go through Current, which sets the count back to zero once the
 * frame number has moved on, so no end-of-frame call is needed.
 */
#include "engine/render/graphics.h"

#include "engine/base/global.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

struct Queue {
  std::vector<MeshDraw> entries;  // the first `count` are this frame's
  std::size_t count = 0;
  int frame = -1;
  std::vector<MeshDraw> view;  // what drawsThisFrame hands out
};

Global<Queue> queue;

Queue& Current() {
  Queue& q = *queue;
  if (q.frame != Time::frameCount()) {
    q.frame = Time::frameCount();
    q.count = 0;
  }
  return q;
}

}  // namespace

void Graphics::DrawMesh(const Mesh* mesh, const Matrix4x4& matrix, const Material* material, int layer,
                        const Camera* camera, int subMeshIndex, const MaterialPropertyBlock* properties,
                        bool castShadows, bool receiveShadows) {
  if (!mesh || !material) return;
  Queue& q = Current();
  if (q.count == q.entries.size()) q.entries.emplace_back();
  MeshDraw& draw = q.entries[q.count++];
  draw.mesh = mesh;
  draw.matrix = matrix;
  draw.material = material;
  draw.layer = layer;
  draw.camera = camera;
  draw.subMeshIndex = subMeshIndex;
  // The entry may still hold an earlier frame's properties, so a draw without a block must clear
  // them.
  if (properties)
    draw.properties = *properties;  // reuses the entry's storage
  else
    draw.properties.Clear();
  draw.castShadows = castShadows;
  draw.receiveShadows = receiveShadows;
}

const std::vector<MeshDraw>& Graphics::drawsThisFrame() {
  Queue& q = Current();
  // With five entries allocated and three queued, the view takes the first three. The next call
  // overwrites it, so callers should not keep the reference.
  q.view.assign(q.entries.begin(), q.entries.begin() + static_cast<std::ptrdiff_t>(q.count));
  return q.view;
}

}  // namespace ormo::engine
