// The frames of a booted sample client, stepped for a benchmark: each iteration is one frame, and the
// benchmark's counters get what the GPU drew per frame (draw calls, state changes, triangles) and the frame's
// split into the framework's own work, scripts and drawing.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/camera.h"
#include "engine/time/frame_split.h"
#include "tests/support/test_client.h"

namespace ormo::bench {

inline void StepSampleFrames(benchmark::State& state, test::TestClient& client) {
  using engine::FrameSplit;
  engine::Window* window = engine::Camera::window();
  engine::GpuDevice* gpu = window ? window->gpu() : nullptr;
  double draws = 0, changes = 0, triangles = 0;
  FrameSplit::Start();
  for (auto _ : state) {
    if (gpu) gpu->ResetCounters();
    if (!client.Step()) {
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
}

}  // namespace ormo::bench
