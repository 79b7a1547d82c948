// The frames of a booted sample client, stepped for a benchmark: each iteration is one frame, and the
// benchmark's counters get what the GPU drew per frame (draw calls, state changes, triangles), the frame's
// split into the framework's own work, scripts and drawing, and the fragments its draws rasterised.
//
// Counting fragments slows drawing (see GpuDevice::CountFragments), so the timed frames are drawn without
// it, and a second client, booted the same way, draws the same frames again to count them. The clients run
// under a fixed step, so the two draw the same pictures.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/camera.h"
#include "engine/time/frame_split.h"
#include "tests/support/test_client.h"

namespace ormo::bench {

// Boots a client up to the first frame to measure; null once it has called SkipWithError on `state`.
using SampleBoot = std::function<std::unique_ptr<test::TestClient>(benchmark::State&)>;

// The fragments that the frames of the last run of StepSampleFrames rasterised, on average; 0 when the
// device could not count them.
inline double sample_fragments = 0;

inline engine::GpuDevice* SampleGpu() {
  engine::Window* window = engine::Camera::window();
  return window ? window->gpu() : nullptr;
}

// Draws the same frames again with a fresh client, counting; the fragments a frame, or 0.
inline double CountSampleFragments(benchmark::State& state, const SampleBoot& boot, int64_t frames) {
  std::unique_ptr<test::TestClient> client = boot(state);
  engine::GpuDevice* gpu = SampleGpu();
  if (!client || !gpu || !gpu->CountFragments(true)) return 0;
  double fragments = 0;
  for (int64_t frame = 0; frame < frames; ++frame) {
    gpu->ResetCounters();
    if (!client->Step()) return 0;
    fragments += double(gpu->ReadFragments());
  }
  return fragments / double(frames);
}

inline void StepSampleFrames(benchmark::State& state, const SampleBoot& boot) {
  using engine::FrameSplit;
  std::unique_ptr<test::TestClient> client = boot(state);
  if (!client) return;
  engine::GpuDevice* gpu = SampleGpu();
  double draws = 0, changes = 0, triangles = 0;
  FrameSplit::Start();
  for (auto _ : state) {
    if (gpu) gpu->ResetCounters();
    if (!client->Step()) {
      state.SkipWithError("the sample ended early");
      break;
    }
    if (gpu) {
      draws += gpu->counters().draw_calls;
      changes += gpu->counters().state_changes;
      triangles += gpu->counters().triangles;
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw calls"] = draws / frames;
  state.counters["state changes"] = changes / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["framework ms"] = 1000 * FrameSplit::Seconds(FrameSplit::Part::kFramework) / frames;
  state.counters["scripts ms"] = 1000 * FrameSplit::Seconds(FrameSplit::Part::kScripts) / frames;
  state.counters["drawing ms"] = 1000 * FrameSplit::Seconds(FrameSplit::Part::kDrawing) / frames;
  FrameSplit::Stop();
  client.reset();  // one client at a time
  sample_fragments = CountSampleFragments(state, boot, state.iterations());
  state.counters["fragments"] = sample_fragments;
}

}  // namespace ormo::bench
