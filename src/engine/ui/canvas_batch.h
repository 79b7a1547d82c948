// The draw calls of one canvas: the meshes of its graphics, in drawing order, joined into as few draws as
// their state allows. Consecutive graphics with the same shader, material, texture, clip rectangle and
// stencil become one draw, so a screen of icons from one atlas costs one call. Rebuilt only when a graphic
// changed; a build reuses its buffers, so an unchanged size allocates nothing. Main thread; Draw on the
// graphics thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/gpu/gpu_mesh.h"
#include "engine/math/geometry.h"
#include "engine/render/draw_context.h"
#include "engine/text/glyph_font.h"
#include "engine/text/text_generator.h"

namespace ormo::engine {

struct CanvasDrawState {
  CompiledShader* shader = nullptr;
  const ShaderProperties* material = nullptr;
  const GpuTexture* texture = nullptr;  // _MainTex; the white texture when null
  std::optional<Rect> clip;             // canvas space; outside it nothing shows
  uint8_t stencil_depth = 0;            // how many masks this graphic is inside
  enum class Stencil : uint8_t { None, WriteMask, ClearMask } stencil_op = Stencil::None;
  // A text's font, whose atlas is asked for at each draw: glyphs added to it in a frame are uploaded
  // before that frame draws, and a grown atlas is a new texture. Takes the place of `texture`.
  GlyphFont* font = nullptr;
  bool operator==(const CanvasDrawState&) const = default;
};

class CanvasBatch {
 public:
  struct Batch {
    CanvasDrawState state;
    int first_index = 0;
    int index_count = 0;
  };

  void Begin();
  // `vertices` are quads in the graphic's own space; `to_canvas` moves them into the canvas's space.
  void Add(const CanvasDrawState& state, std::span<const UIVertex> vertices, const Matrix4x4& to_canvas);
  void End();
  // Geometry that is in the canvas's space already, drawn by ranges of its indices.
  void SetGeometry(std::span<const UIVertex> vertices, std::span<const uint32_t> indices);
  // New vertices for the same geometry: as many as before, the indices and ranges kept.
  void SetVertices(std::span<const UIVertex> vertices);
  void AddRange(const CanvasDrawState& state, int first_index, int index_count);

  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  // Draws every batch with the canvas at `canvas_to_world` under the camera set on `draw`.
  void Draw(DrawContext& draw, const Matrix4x4& canvas_to_world);

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
  std::unique_ptr<GpuMesh> mesh_;
  bool uploaded_ = false;
  std::vector<ShaderProperties> per_batch_;
};

}  // namespace ormo::engine
