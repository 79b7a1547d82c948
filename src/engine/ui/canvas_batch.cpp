/*
 * Collects UI quads into one shared vertex and index list and replays it as draw items, one per
 * run of equal state. Geometry comes in by two routes: Begin and then Add, which transforms quads
 * and makes their indices, or SetGeometry with AddRange, which takes finished buffers and records
 * ranges of them. SetGeometry leaves the recorded batches alone, so ranges of an earlier build go
 * away only through Begin. Draw uploads the buffers when uploaded_ is false and reuses the mesh
 * until new geometry clears the flag.
 */
#include "engine/ui/canvas_batch.h"

namespace ormo::engine {

void CanvasBatch::Begin() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  uploaded_ = false;
}

void CanvasBatch::Add(const CanvasDrawState& state, std::span<const UIVertex> vertices,
                      const Matrix4x4& to_canvas) {
  const size_t quads = vertices.size() / 4;
  if (quads == 0 && state.stencil_op == CanvasDrawState::Stencil::None) return;
  // A stencil op opens its own batch even when its state equals the last one, so each mask write
  // or clear stays a separate draw in its place in the order.
  if (batches_.empty() || !(batches_.back().state == state) ||
      state.stencil_op != CanvasDrawState::Stencil::None)
    batches_.push_back({state, int(indices_.size()), 0});
  const bool identity = to_canvas == Matrix4x4(1);
  // Taken before the vertices are pushed, so the indices are absolute in the shared list: with 8
  // vertices already stored, the second quad of this call gets 12, 13, 14, 14, 15, 12.
  const auto base = uint32_t(vertices_.size());
  // Vertices beyond the last whole quad are dropped: of 10, the first 8 are taken.
  for (size_t i = 0; i < quads * 4; ++i) {
    UIVertex v = vertices[i];
    if (!identity) v.position = MultiplyPoint(to_canvas, v.position);
    vertices_.push_back(v);
  }
  for (uint32_t q = 0; q < quads; ++q)
    for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices_.push_back(base + q * 4 + k);
  batches_.back().index_count += int(quads * 6);
}

void CanvasBatch::End() {}

void CanvasBatch::SetGeometry(std::span<const UIVertex> vertices, std::span<const uint32_t> indices) {
  vertices_.assign(vertices.begin(), vertices.end());
  indices_.assign(indices.begin(), indices.end());
  uploaded_ = false;
}

void CanvasBatch::SetVertices(std::span<const UIVertex> vertices) {
  vertices_.assign(vertices.begin(), vertices.end());
  uploaded_ = false;
}

void CanvasBatch::AddRange(const CanvasDrawState& state, int first_index, int index_count) {
  if (index_count <= 0 && state.stencil_op == CanvasDrawState::Stencil::None) return;
  // Only a range that starts where the last one ended can extend it: {0, 6} followed by first
  // index 6 and count 12 becomes {0, 18}, while first index 24 would start a new batch.
  if (!batches_.empty() && batches_.back().state == state &&
      state.stencil_op == CanvasDrawState::Stencil::None &&
      batches_.back().first_index + batches_.back().index_count == first_index) {
    batches_.back().index_count += index_count;
    return;
  }
  batches_.push_back({state, first_index, index_count});
}

void CanvasBatch::Draw(DrawContext& draw, const Matrix4x4& canvas_to_world) {
  if (batches_.empty()) return;
  if (!mesh_) mesh_ = std::make_unique<GpuMesh>();
  if (!uploaded_) {
    mesh_->Upload(vertices_, indices_);
    uploaded_ = true;
  }
  static const int main_tex = PropertyId("_MainTex"), clip_rect = PropertyId("_ClipRect");
  static const std::string clip_keyword[] = {"UI_CLIP_RECT"};
  // The blocks are kept between draws and the vector only grows, so a block may still hold the
  // clip rectangle of an earlier batch; the keyword mask below is 0 for a batch without a clip.
  if (per_batch_.size() < batches_.size()) per_batch_.resize(batches_.size());
  for (size_t b = 0; b < batches_.size(); ++b) {
    const Batch& batch = batches_[b];
    const CanvasDrawState& state = batch.state;
    if (!state.shader) continue;
    ShaderProperties& block = per_batch_[b];
    const GpuTexture* texture = state.font ? state.font->Texture() : state.texture;
    block.SetTexture(main_tex, texture ? texture : &draw.white());
    if (state.clip) block.SetVector(clip_rect, Vector4(state.clip->min(), state.clip->max()));
    // A copy, so the stencil and colour mask set below apply to this draw and leave the shader's
    // own state as it was.
    RenderState render = state.shader->source().state;
    // Masks count nesting in the stencil: a mask adds one where it draws, and its contents pass where the
    // count equals their depth.
    if (state.stencil_op == CanvasDrawState::Stencil::WriteMask) {
      // A mask at depth 0 passes where the count is 0 and makes it 1; its contents, at depth 1,
      // pass where it equals 1; the matching ClearMask compares with 0 + 1 and brings it back to
      // 0. Colour writes are off for both ops, so they change the count alone.
      render.stencil = {true, uint8_t(state.stencil_depth), 0xff,
                        0xff, CompareFunction::Equal,       StencilOp::IncrementSaturate};
      render.color_mask = 0;
    } else if (state.stencil_op == CanvasDrawState::Stencil::ClearMask) {
      render.stencil = {true, uint8_t(state.stencil_depth + 1), 0xff,
                        0xff, CompareFunction::Equal,           StencilOp::DecrementSaturate};
      render.color_mask = 0;
    } else if (state.stencil_depth > 0) {
      // The write mask of 0 lets contents test the count without changing it for what draws after
      // them.
      render.stencil = {true, state.stencil_depth, 0xff, 0, CompareFunction::Equal};
    }
    DrawItem item;
    item.mesh = mesh_.get();
    item.shader = state.shader;
    item.keywords = state.clip ? state.shader->KeywordMask(clip_keyword) : 0;
    item.material = state.material;
    item.block = &block;
    item.model = canvas_to_world;
    item.state = &render;
    item.first = batch.first_index;
    item.count = batch.index_count;
    draw.Draw(item);
  }
}

}  // namespace ormo::engine
