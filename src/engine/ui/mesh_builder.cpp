/*
 * Keeps vertices and the indices that join them into triangles, and converts between quads,
 * triangle streams and this indexed form.
 */
#include "engine/ui/mesh_builder.h"

namespace ormo::engine {

void MeshBuilder::AddTriangle(int a, int b, int c) {
  indices_.insert(indices_.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
}

void MeshBuilder::AddQuad(std::span<const UIVertex> quad) {
  // Read before the vertices go in, as the indices count from it: after 8 vertices the triangles
  // are 8-9-10 and 10-11-8.
  const int first = vertexCount();
  for (size_t i = 0; i < 4 && i < quad.size(); ++i) AddVertex(quad[i]);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

void MeshBuilder::AddQuads(std::span<const UIVertex> quads) {
  // An incomplete quad at the end is dropped: 10 vertices give two quads.
  for (size_t q = 0; q + 3 < quads.size(); q += 4) AddQuad(quads.subspan(q, 4));
}

void MeshBuilder::AddTriangleList(std::span<const UIVertex> stream) {
  for (size_t i = 0; i + 2 < stream.size(); i += 3) {
    const int first = vertexCount();
    for (size_t k = 0; k < 3; ++k) AddVertex(stream[i + k]);
    AddTriangle(first, first + 1, first + 2);
  }
}

// Writes shared vertices out once per use, so a quad's 4 vertices become 6.
void MeshBuilder::GetTriangleList(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  for (uint32_t index : indices_) stream.push_back(vertices_[index]);
}

}  // namespace ormo::engine
