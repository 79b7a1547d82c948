// Vertices and indices on the GPU, in the one vertex layout that every built-in and content shader reads,
// and for a skinned mesh a second stream of the bones that move each vertex. Owned and used like
// GpuTexture, on the graphics thread.
#pragma once

#include <array>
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
  kAttributeBoneSlots = 6,  // read by the skinning prelude only
  kAttributeBoneWeights = 7,
};

struct GpuVertex {
  Vector3 position{0};
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, 1};
  ByteColor color{255, 255, 255, 255};
  Vector2 uv0{0};
  Vector2 uv1{0};
};

// The bones that move one vertex: up to four slots of the mesh's bones, with their weights; a slot that
// weighs nothing reads bone 0. A byte names a slot, so a skin stream serves meshes of up to kMostSkinBones.
inline constexpr size_t kMostSkinBones = 256;
struct GpuSkinVertex {
  std::array<uint8_t, 4> slots{};
  Vector4 weights{1, 0, 0, 0};
};

class GpuMesh {
 public:
  GpuMesh();
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents; buffers only grow, so a mesh rebuilt every frame reuses its storage.
  void Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices);
  // One per vertex of the last Upload, or none to make the mesh still again.
  void UploadSkin(std::span<const GpuSkinVertex> skin);
  bool skinned() const { return skin_count_ > 0 && skin_count_ == vertex_count_; }

  int vertex_count() const { return vertex_count_; }
  int index_count() const { return index_count_; }
  uint32_t vertex_array() const { return vertex_array_; }

 private:
  uint32_t vertex_array_ = 0, vertex_buffer_ = 0, index_buffer_ = 0, skin_buffer_ = 0;
  size_t vertex_capacity_ = 0, index_capacity_ = 0, skin_capacity_ = 0;
  int vertex_count_ = 0, index_count_ = 0, skin_count_ = 0;
};

}  // namespace ormo::engine
