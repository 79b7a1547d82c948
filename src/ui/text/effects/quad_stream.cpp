/*
 * Maps stream vertices to quad vertices and writes an edited stream back, keeping the quads when
 * the counts match.
 */
#include "ui/text/effects/quad_stream.h"

namespace ormo::ui {

int QuadVertexOfStream(int i) {
  static constexpr int kCorner[kStreamVerticesPerQuad] = {0, 1, 2, 2, 3, 0};
  // Stream vertices 8 and 9 both give 4 * 1 + 2 = 6.
  return 4 * (i / kStreamVerticesPerQuad) + kCorner[i % kStreamVerticesPerQuad];
}

void WriteStreamBack(engine::MeshBuilder& mesh, const std::vector<engine::UIVertex>& stream) {
  const size_t quads = stream.size() / kStreamVerticesPerQuad;
  const bool of_quads = stream.size() % kStreamVerticesPerQuad == 0 &&
                        size_t(mesh.vertexCount()) == quads * 4 && size_t(mesh.indexCount()) == stream.size();
  if (of_quads) {
    // Corners 0 and 2 are each written twice and the later copy wins, so an effect has to treat
    // both copies alike.
    for (size_t i = 0; i < stream.size(); ++i) mesh.SetVertex(stream[i], QuadVertexOfStream(int(i)));
    return;
  }
  mesh.Clear();
  mesh.AddTriangleList(stream);
}

}  // namespace ormo::ui
