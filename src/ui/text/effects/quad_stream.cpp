#include "ui/text/effects/quad_stream.h"

namespace ormo::ui {

int QuadVertexOfStream(int i) {
  static constexpr int kCorner[kStreamVerticesPerQuad] = {0, 1, 2, 2, 3, 0};
  return 4 * (i / kStreamVerticesPerQuad) + kCorner[i % kStreamVerticesPerQuad];
}

void WriteStreamBack(engine::VertexHelper& mesh, const std::vector<engine::UIVertex>& stream) {
  const size_t quads = stream.size() / kStreamVerticesPerQuad;
  const bool of_quads = stream.size() % kStreamVerticesPerQuad == 0 &&
                        size_t(mesh.currentVertCount()) == quads * 4 &&
                        size_t(mesh.currentIndexCount()) == stream.size();
  if (of_quads) {
    for (size_t i = 0; i < stream.size(); ++i) mesh.SetUIVertex(stream[i], QuadVertexOfStream(int(i)));
    return;
  }
  mesh.Clear();
  mesh.AddUIVertexTriangleStream(stream);
}

}  // namespace ormo::ui
