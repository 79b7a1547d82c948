// The sample's frames, drawn offscreen, split into the framework's own work, scripts and drawing. The
// sample plays its cutscene and the arena's fight on its own; without its server the login fails, which
// costs nothing per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/ratios.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/camera.h"
#include "engine/time/frame_split.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::bench {
namespace {

using engine::FrameSplit;

constexpr int kBootFrames = 40;  // the splash, the start-up sequence and the first scripts
constexpr int kFrames = 240;     // the cutscene and the fight

void SampleFrame(benchmark::State& state) {
  const char* package = std::getenv("ORMO_SAMPLE_PACKAGE");
  if (!package || !std::filesystem::is_directory(package)) {
    state.SkipWithError("no packed sample: run through ./dev bench, which packs it");
    return;
  }
  test::TestClient client(test::PackageFolder(package), {});
  client.DrawTo(test::FreshFolder("sample-frame") / "last.png");
  if (!client.Start() || !client.Step(kBootFrames)) {
    state.SkipWithError("the sample did not boot");
    return;
  }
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

BENCHMARK(SampleFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kSplit = AddSplit({"the sample's frame, drawn offscreen", "SampleFrame/iterations:240/real_time"});

}  // namespace
}  // namespace ormo::bench
