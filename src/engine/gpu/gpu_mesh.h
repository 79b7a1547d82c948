// Vertices and indices on the GPU, in the one vertex layout that every built-in and content shader reads.
// Owned and used like GpuTexture, on the graphics thread.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace ormo::engine {

// Attribute locations, as the shader prelude declares them.
enum VertexAttribute : uint32_t {
  kAttributePosition = 0,
  kAttributeNormal = 1,
  kAttributeTangent = 2,
  kAttributeColor = 3,
  kAttributeUv0 = 4,
  kAttributeUv1 = 5,
};

struct GpuVertex {
  Vector3 position{0};
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, 1};
  ByteColor color{255, 255, 255, 255};
  Vector2 uv0{0};
  Vector2 uv1{0};
};

class GpuMesh {
 public:
  GpuMesh();
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents; buffers only grow, so a mesh rebuilt every frame reuses its storage.
  void Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices);

  int vertex_count() const { return vertex_count_; }
  int index_count() const { return index_count_; }
  uint32_t vertex_array() const { return vertex_array_; }

 private:
  uint32_t vertex_array_ = 0, vertex_buffer_ = 0, index_buffer_ = 0;
  size_t vertex_capacity_ = 0, index_capacity_ = 0;
  int vertex_count_ = 0, index_count_ = 0;
};

}  // namespace ormo::engine
