// The sample's frames, drawn offscreen, split into the framework's own work, scripts and drawing. The
// sample plays its cutscene and the arena's fight on its own; without its server the login fails, which
// costs nothing per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/ratios.h"
#include "bench/sample_frames.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::bench {
namespace {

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
  StepSampleFrames(state, client);
}

BENCHMARK(SampleFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kSplit = AddSplit({"the sample's frame, drawn offscreen", "SampleFrame/iterations:240/real_time"});

}  // namespace
}  // namespace ormo::bench
