// Draw calls and the GL state they need, on the one graphics context of the process. The window makes the
// context current before it makes the device; the device lives on that thread and goes before the context.
//
// State is cached, so that a run of draws with the same state sets nothing twice. Counters tell tests and
// benchmarks how many draws a frame took, and, when a measurement asks, how many fragments they rasterised.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/gpu/gpu_mesh.h"
#include "engine/gpu/gpu_program.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/gpu/gpu_texture.h"
#include "engine/gpu/gpu_types.h"

namespace ormo::engine {

struct GpuFacts {
  std::string vendor, renderer, version, shading_language;
  int max_texture_size = 0;
  bool copy_texture = true;  // region copies between textures of one format
  // Bones a vertex shader can read for skinning (see GpuProgram); 0 when the context has too little room
  // for uniforms, and skinned meshes are then posed on the processor.
  int skin_bones = 0;
};

class GpuDevice {
 public:
  GpuDevice();
  ~GpuDevice();
  GpuDevice(const GpuDevice&) = delete;
  GpuDevice& operator=(const GpuDevice&) = delete;

  const GpuFacts& facts() const { return facts_; }

  // Null is the window's own framebuffer, of the size given.
  void SetTarget(GpuRenderTarget* target, int window_width = 0, int window_height = 0);
  GpuRenderTarget* target() const { return target_; }
  void SetViewport(const PixelRect& viewport);
  void Clear(bool color, bool depth, const Color& clear_color = kClear, float depth_value = 1,
             int stencil = 0);

  void UseProgram(const GpuProgram& program);
  void BindTexture(int unit, const GpuTexture* texture);
  void SetState(const RenderState& state);
  // Draws `count` indices from `first`, or every vertex when the mesh has no indices.
  void Draw(const GpuMesh& mesh, Topology topology = Topology::Triangles, int first = 0, int count = -1);

  // Rows bottom first, from the current target.
  std::vector<ByteColor> ReadPixels(const PixelRect& region);
  // Copies `source` whole into `destination` at (x, y): no texel passes through the processor.
  void CopyTexture(GpuTexture& source, GpuTexture& destination, int x, int y);
  void CopyRegion(GpuTexture& source, const PixelRect& from, GpuTexture& destination, int x, int y);
  // Copies a target onto the window's own framebuffer, scaled to its size.
  void BlitToWindow(GpuRenderTarget& source, int window_width, int window_height);

  struct Counters {
    int draw_calls = 0;
    int triangles = 0;
    int program_changes = 0;
    int state_changes = 0;  // programs, textures and fixed-function state actually changed between draws
  };
  const Counters& counters() const { return counters_; }
  void ResetCounters();

  // Fragment counting, for measurements: while it is on, every program adds one to a counter for each
  // fragment it rasterises, before the depth, stencil and discard tests (each draw's covered pixels inside
  // its viewport and scissor; clears and copies are not draws). It costs an atomic add a fragment and the
  // early depth test, so frames that are timed are drawn with it off. Programs are built again the first
  // time they draw after a switch. Needs OpenGL ES 3.1 with fragment atomic counters; answers whether the
  // device counts.
  bool CountFragments(bool on);
  bool countsFragments() const { return counting_; }
  // The fragments rasterised since the counters were reset, or -1 while this device does not count them.
  // Waits for the draws before it to finish.
  int64_t ReadFragments();

 private:
  void ApplyState(const RenderState& state, bool force);

  GpuFacts facts_;
  GpuRenderTarget* target_ = nullptr;
  uint32_t program_ = 0;
  RenderState state_;
  uint32_t read_framebuffer_ = 0, draw_framebuffer_ = 0;
  Counters counters_;
  std::array<uint32_t, 16> textures_{};  // what each unit was last given, for the count of changes
  uint32_t fragment_counter_ = 0;        // the atomic counter's buffer, made when first asked for
  bool counting_ = false;
};

}  // namespace ormo::engine
