// The mesh of a text as mesh effects see it: one quad per character, vertices upper left, upper right,
// lower right, lower left, and as a triangle stream six vertices per character, the triangles 0-1-2 and
// 2-3-0 of its quad. Effects that only move or colour vertices work on the stream and write it back into
// the quads, so that the mesh stays one of quads for the effects after them. Main thread only.
#pragma once

#include <vector>

#include "core/containers/list_pool.h"
#include "engine/ui/mesh_builder.h"

namespace ormo::ui {

inline constexpr int kStreamVerticesPerQuad = 6;

// The quad vertex that stream vertex `i` is a copy of.
int QuadVertexOfStream(int i);

// Writes a stream of the mesh's own vertex count back: into the quads when the mesh is one of quads (each
// stream vertex onto the vertex it copies), else as a new triangle stream.
void WriteStreamBack(engine::MeshBuilder& mesh, const std::vector<engine::UIVertex>& stream);

// The mesh's triangle stream in a scratch list of the list pool, which takes the list back when this goes:
// effects rebuilt every frame keep their memory.
class PooledStream {
 public:
  explicit PooledStream(engine::MeshBuilder& mesh) : list_(core::ListPool<engine::UIVertex>::Get()) {
    mesh.GetTriangleList(*list_);
  }
  ~PooledStream() { core::ListPool<engine::UIVertex>::Release(list_); }
  PooledStream(const PooledStream&) = delete;
  PooledStream& operator=(const PooledStream&) = delete;

  std::vector<engine::UIVertex>& operator*() { return *list_; }

 private:
  std::vector<engine::UIVertex>* list_;
};

}  // namespace ormo::ui
