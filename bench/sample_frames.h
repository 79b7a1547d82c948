// The frames of a booted sample client, stepped for a benchmark: each iteration is one frame, and the
// benchmark's counters get what the GPU drew per frame (draw calls, state changes, triangles), the frame's
// split into the framework's own work, scripts and drawing, the fragments its draws rasterised, and what
// filling as many fragments alone costs on the same device ("fill ms").
//
// Counting fragments slows drawing (see GpuDevice::CountFragments), so a first client, booted the same way,
// draws the frames to count them, and a second draws them timed. The clients run under a fixed step, so the
// two draw the same pictures. The fill is timed after each timed frame, outside the benchmark's time, so
// that the two figures see the same load of the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/time/frame_split.h"
#include "tests/support/test_client.h"

namespace ormo::bench {

// Boots a client up to the first frame to measure; null once it has called SkipWithError on `state`.
using SampleBoot = std::function<std::unique_ptr<test::TestClient>(benchmark::State&)>;

inline engine::Window* SampleWindow() { return engine::Camera::window(); }

// Draws `frames` frames of a fresh client, counting; the fragments a frame, or 0 when the device cannot.
inline double CountSampleFragments(benchmark::State& state, const SampleBoot& boot, int64_t frames) {
  std::unique_ptr<test::TestClient> client = boot(state);
  engine::Window* window = SampleWindow();
  engine::GpuDevice* gpu = window ? window->gpu() : nullptr;
  if (!client || !gpu || !gpu->CountFragments(true)) return 0;
  double fragments = 0;
  for (int64_t frame = 0; frame < frames; ++frame) {
    gpu->ResetCounters();
    if (!client->Step()) return 0;
    fragments += double(gpu->ReadFragments());
  }
  return fragments / double(frames);
}

// As many fragments as a frame rasterised, in as few draws as can hold them: full-screen copies of a
// picture the size of the screen (a texel read and a pixel written each, as the frame's picture passes
// do), into one target of that size, waited for as a frame is.
class FragmentFill {
 public:
  FragmentFill(engine::GpuDevice& gpu, double fragments)
      : gpu_(gpu),
        draw_(gpu),
        picture_(kWidth, kHeight, engine::PixelFormat::RGBA8, Texels()),
        target_(kWidth, kHeight) {
    const int64_t screen = int64_t(kWidth) * kHeight, count = int64_t(fragments);
    screens_ = count / screen;
    rows_ = int((count % screen) / kWidth);
  }

  // Milliseconds of one fill.
  double Run() {
    const auto start = std::chrono::steady_clock::now();
    gpu_.SetTarget(&target_);
    for (int64_t pass = 0; pass < screens_; ++pass) draw_.Blit(picture_);
    if (rows_ > 0) {
      gpu_.SetViewport({0, 0, kWidth, rows_});
      draw_.Blit(picture_);
    }
    benchmark::DoNotOptimize(gpu_.ReadPixels({0, 0, 1, 1}));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  static constexpr int kWidth = engine::Window::kHeadlessWidth, kHeight = engine::Window::kHeadlessHeight;
  static std::vector<uint8_t> Texels() {
    std::vector<uint8_t> texels(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t(i * 7);
    return texels;
  }

  engine::GpuDevice& gpu_;
  engine::DrawContext draw_;
  engine::GpuTexture picture_;
  engine::GpuRenderTarget target_;
  int64_t screens_ = 0;
  int rows_ = 0;
};

inline void StepSampleFrames(benchmark::State& state, const SampleBoot& boot) {
  using engine::FrameSplit;
  const double fragments = CountSampleFragments(state, boot, state.max_iterations);
  std::unique_ptr<test::TestClient> client = boot(state);  // one client at a time: the counting one is gone
  if (!client) return;
  engine::Window* window = SampleWindow();
  engine::GpuDevice* gpu = window ? window->gpu() : nullptr;
  std::unique_ptr<FragmentFill> fill;
  if (gpu && fragments > 0) fill = std::make_unique<FragmentFill>(*gpu, fragments);
  double draws = 0, changes = 0, triangles = 0, fill_ms = 0, not_framework = 0;
  FrameSplit::Start();
  for (auto _ : state) {
    if (gpu) gpu->ResetCounters();
    if (!client->Step()) {
      state.SkipWithError("the sample ended early");
      break;
    }
    if (!gpu) continue;
    draws += gpu->counters().draw_calls;
    changes += gpu->counters().state_changes;
    triangles += gpu->counters().triangles;
    {
      // The frame is drawn once its pixels are there, as a shown frame would be.
      const FrameSplit::Mark drawing(FrameSplit::Part::kDrawing);
      gpu->SetTarget(window->frame());
      benchmark::DoNotOptimize(gpu->ReadPixels({0, 0, 1, 1}));
    }
    if (fill) {
      // Outside the frame: the split charges time between frames to the framework, so it is taken back.
      state.PauseTiming();
      const double before = FrameSplit::Seconds(FrameSplit::Part::kFramework);
      fill_ms += fill->Run();
      not_framework += FrameSplit::Seconds(FrameSplit::Part::kFramework) - before;
      state.ResumeTiming();
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw calls"] = draws / frames;
  state.counters["state changes"] = changes / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["framework ms"] =
      1000 * (FrameSplit::Seconds(FrameSplit::Part::kFramework) - not_framework) / frames;
  state.counters["scripts ms"] = 1000 * FrameSplit::Seconds(FrameSplit::Part::kScripts) / frames;
  state.counters["drawing ms"] = 1000 * FrameSplit::Seconds(FrameSplit::Part::kDrawing) / frames;
  state.counters["fragments"] = fragments;
  if (fill) state.counters["fill ms"] = fill_ms / frames;
  FrameSplit::Stop();
}

}  // namespace ormo::bench
