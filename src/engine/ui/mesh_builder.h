// MeshBuilder: the mesh that a graphic builds and that mesh effects rewrite: vertices and triangles.
//
// Graphics build quads (upper left, upper right, lower right, lower left: the triangles 0-1-2 and 2-3-0);
// effects may read the mesh as a triangle stream (three vertices per triangle, six per quad) and hand a new
// stream back, or work on the vertex list directly. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/text/text_generator.h"

namespace ormo::engine {

class MeshBuilder {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int vertexCount() const { return int(vertices_.size()); }
  int indexCount() const { return int(indices_.size()); }

  void AddVertex(const UIVertex& vertex) { vertices_.push_back(vertex); }
  void AddTriangle(int a, int b, int c);
  // Four vertices in quad order; adds the two triangles.
  void AddQuad(std::span<const UIVertex> quad);
  // Quads of four vertices each, as a text generator or an image mesh gives them.
  void AddQuads(std::span<const UIVertex> quads);
  // Three vertices per triangle.
  void AddTriangleList(std::span<const UIVertex> stream);

  // The mesh as a triangle stream.
  void GetTriangleList(std::vector<UIVertex>& stream) const;
  void SetVertex(const UIVertex& vertex, int index) { vertices_.at(size_t(index)) = vertex; }

  std::vector<UIVertex>& vertices() { return vertices_; }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace ormo::engine
