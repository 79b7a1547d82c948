// What the sun's shadows cost the sample's frame: the same frames at perfect quality, drawn offscreen, with
// the scene's sun shadows on and switched off, as drawing time and draw calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/ratios.h"
#include "bench/sample_frames.h"
#include "engine/effects/sun_shadow.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::bench {
namespace {

constexpr int kBootFrames = 40;  // the splash, the start-up sequence and the first scripts
constexpr int kFrames = 120;     // the cutscene

std::unique_ptr<test::TestClient> BootSample(benchmark::State& state, bool shadows) {
  const char* package = std::getenv("ORMO_SAMPLE_PACKAGE");
  if (!package || !std::filesystem::is_directory(package)) {
    state.SkipWithError("no packed sample: run through ./dev bench, which packs it");
    return nullptr;
  }
  auto client = std::make_unique<test::TestClient>(test::PackageFolder(package), test::FileTree{});
  client->DrawTo(test::FreshFolder(shadows ? "sample-shadows" : "sample-no-shadows") / "last.png");
  if (!client->Start() || !client->Step(kBootFrames) ||
      !client
           ->Lua("GAME_SETTING.OnGraphicSettingChange(GAME_SETTING.EFFECT_LEVEL.HIGHER, Engine.Camera.main, "
                 "nil, true, false)")
           .empty()) {
    state.SkipWithError("the sample did not boot");
    return nullptr;
  }
  engine::SunShadow* sun = engine::SunShadow::Find();
  if (!sun || !sun->enabled()) {
    state.SkipWithError("the sample's sun casts no shadows at perfect quality");
    return nullptr;
  }
  if (!shadows) sun->SetEnabled(false);
  return client;
}

void SampleFrameShadows(benchmark::State& state) {
  const bool shadows = state.range(0) != 0;
  StepSampleFrames(state, [shadows](benchmark::State& s) { return BootSample(s, shadows); });
}

BENCHMARK(SampleFrameShadows)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr const char* kOn = "SampleFrameShadows/1/iterations:120/real_time";
constexpr const char* kOff = "SampleFrameShadows/0/iterations:120/real_time";

const bool kSplitOn = AddSplit({"the sample's frame at perfect quality, sun shadows on", kOn});
const bool kSplitOff = AddSplit({"the same, sun shadows off", kOff});
// The shadow pass draws each caster once more into a map of 2048 x 2048 texels.
const bool kDrawing = AddRatio({"drawing time of the sample's frame, sun shadows on against off", kOn, kOff,
                                1.6, true, "drawing ms", "drawing ms"});
const bool kDraws = AddRatio({"draw calls of the sample's frame, sun shadows on against off", kOn, kOff, 1.6,
                              true, "draw calls", "draw calls"});

}  // namespace
}  // namespace ormo::bench
