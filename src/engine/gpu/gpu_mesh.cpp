/*
 * Keeps one vertex array per mesh, set up once with the attribute layout and the buffers behind
 * it, so that a draw binds a single name. Upload fills the vertex and index buffers and sets their
 * counts; UploadSkin, called after it, adds or removes the bone stream. Each leaves no vertex
 * array bound, so later index-buffer bindings cannot change the mesh.
 */
#include "engine/gpu/gpu_mesh.h"

#include <cstddef>

#include "engine/gpu/gl_api.h"

namespace ormo::engine {

GpuMesh::GpuMesh() {
  glGenVertexArrays(1, &vertex_array_);
  glGenBuffers(1, &vertex_buffer_);
  glGenBuffers(1, &index_buffer_);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  // The index binding is part of the vertex array's own state, so the array must be bound before
  // this, here and in Upload.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  const auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized, sizeof(GpuVertex), reinterpret_cast<void*>(offset));
  };
  attribute(kAttributePosition, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, position));
  attribute(kAttributeNormal, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, normal));
  attribute(kAttributeTangent, 4, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, tangent));
  // Normalized, so bytes reach the shader as 0 to 1: 255 reads as 1.0.
  attribute(kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, color));
  attribute(kAttributeUv0, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv0));
  attribute(kAttributeUv1, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv1));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  if (skin_buffer_) glDeleteBuffers(1, &skin_buffer_);
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteBuffers(1, &index_buffer_);
  glDeleteVertexArrays(1, &vertex_array_);
}

void GpuMesh::Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices) {
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  if (vertices.size_bytes() > vertex_capacity_) {
    // Growth at least doubles: with room for 1000 bytes, a need of 1200 takes 2000 and a need of
    // 3000 takes 3000. The buffer keeps its name, so the attribute pointers stay valid.
    vertex_capacity_ = std::max(vertices.size_bytes(), vertex_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertex_capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!vertices.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size_bytes()), vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  if (indices.size_bytes() > index_capacity_) {
    index_capacity_ = std::max(indices.size_bytes(), index_capacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index_capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!indices.empty())
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size_bytes()), indices.data());
  glBindVertexArray(0);
  // skin_count_ stays as it was, so after a change in the number of vertices skinned() answers
  // false until UploadSkin matches it again.
  vertex_count_ = int(vertices.size());
  index_count_ = int(indices.size());
}

void GpuMesh::UploadSkin(std::span<const GpuSkinVertex> skin) {
  glBindVertexArray(vertex_array_);
  if (skin.empty()) {
    // The skin buffer and its capacity are kept for a later skin; only the attributes go off.
    glDisableVertexAttribArray(kAttributeBoneSlots);
    glDisableVertexAttribArray(kAttributeBoneWeights);
    glBindVertexArray(0);
    skin_count_ = 0;
    return;
  }
  if (!skin_buffer_) glGenBuffers(1, &skin_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, skin_buffer_);
  if (skin.size_bytes() > skin_capacity_) {
    skin_capacity_ = std::max(skin.size_bytes(), skin_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin_capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(skin.size_bytes()), skin.data());
  // Slots arrive as whole numbers in floats, which index the bones exactly up to 255.
  glEnableVertexAttribArray(kAttributeBoneSlots);
  // The pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so skin_buffer_
  // must still be bound here.
  glVertexAttribPointer(kAttributeBoneSlots, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(GpuSkinVertex),
                        reinterpret_cast<void*>(offsetof(GpuSkinVertex, slots)));
  glEnableVertexAttribArray(kAttributeBoneWeights);
  glVertexAttribPointer(kAttributeBoneWeights, 4, GL_FLOAT, GL_FALSE, sizeof(GpuSkinVertex),
                        reinterpret_cast<void*>(offsetof(GpuSkinVertex, weights)));
  glBindVertexArray(0);
  skin_count_ = int(skin.size());
}

}  // namespace ormo::engine
