// The sample's frames, drawn offscreen, split into the framework's own work, scripts and drawing. The
// sample plays its cutscene and the arena's fight on its own; without its server the login fails, which
// costs nothing per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/ratios.h"
#include "bench/sample_frames.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::bench {
namespace {

constexpr int kBootFrames = 40;  // the splash, the start-up sequence and the first scripts
constexpr int kFrames = 240;     // the cutscene and the fight

std::unique_ptr<test::TestClient> BootSample(benchmark::State& state) {
  const char* package = std::getenv("ORMO_SAMPLE_PACKAGE");
  if (!package || !std::filesystem::is_directory(package)) {
    state.SkipWithError("no packed sample: run through ./dev bench, which packs it");
    return nullptr;
  }
  auto client = std::make_unique<test::TestClient>(test::PackageFolder(package), test::FileTree{});
  client->DrawTo(test::FreshFolder("sample-frame") / "last.png");
  if (!client->Start() || !client->Step(kBootFrames)) {
    state.SkipWithError("the sample did not boot");
    return nullptr;
  }
  return client;
}

void SampleFrame(benchmark::State& state) { StepSampleFrames(state, BootSample); }

BENCHMARK(SampleFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kSplit = AddSplit({"the sample's frame, drawn offscreen", "SampleFrame/iterations:240/real_time"});
// A frame whose cost were its pixels would take little more than filling as many with plain copies.
const bool kFill = AddRatio({"drawing time of the sample's frame against filling its fragments alone",
                             "SampleFrame/iterations:240/real_time", "SampleFrame/iterations:240/real_time",
                             2.0, true, "drawing ms", "fill ms"});

}  // namespace
}  // namespace ormo::bench
