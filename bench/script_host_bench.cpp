// The script host's collector under a megabyte of garbage a frame, for 3,000 frames of a client: the peak
// heap with a hooked camera, and with that camera destroyed halfway, against the machine's own collector
// under the same load; and the main thread's time in collection per frame against the frame's scripts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/ratios.h"
#include "engine/device/application.h"
#include "script/binding/machine.h"
#include "script/host/lua_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 3000;
constexpr int kGarbageKb = 1024;

// Garbage of small tables and strings, as a game's frame makes it; `rounds` is sized to a megabyte. Each
// piece is stored for a moment, so that the compiler cannot leave it out.
constexpr const char* kGarbage = R"(
  local ring = {}
  function garbage(rounds) for i = 1, rounds do ring[i % 64] = {i, i + 1, name = 'entity' .. i} end end
  function sized(kilobytes)
    collectgarbage('collect')
    collectgarbage('stop')
    local before = collectgarbage('count')
    garbage(1000)
    local per_thousand = collectgarbage('count') - before
    collectgarbage('restart')
    return math.floor(1000 * kilobytes / per_thousand)
  end
)";

double Seconds(Clock::duration time) { return std::chrono::duration<double>(time).count(); }

// The machine's own collector: a machine with every bound class, and nothing else collecting.
void ScriptHeapAutomatic(benchmark::State& state) {
  script::Machine machine;
  machine.Run(kGarbage);
  machine.Run("rounds = sized(" + std::to_string(kGarbageKb) + ")");
  for (auto _ : state) {
    double peak = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      machine.Run("garbage(rounds)");
      peak = std::max(peak, machine.MemoryKilobytes());
    }
    state.counters["peak MB"] = peak / 1024;
  }
}

enum class Camera { kKept, kGoneHalfway };

void ScriptHeapHosted(benchmark::State& state, Camera camera) {
  test::TestClient client(test::FileTree{{"lua/Main.lua", std::string(kGarbage) + R"(
    camera = Engine.SceneObject('scene camera'):AddComponent(Engine.Camera)
    GAME_SETTING.OnSceneCameraReady(camera)
  )"}});
  // Drawn offscreen, so that the collector thread's steps overlap a camera's real rendering.
  client.DrawTo(test::FreshFolder("script-heap") / "last.png");
  if (!client.Start() || !client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200)) {
    state.SkipWithError("the client did not start");
    return;
  }
  client.Lua("rounds = sized(" + std::to_string(kGarbageKb) + ")");
  script::LuaManager& host = script::LuaManager::Instance();
  for (auto _ : state) {
    const script::LuaManager::CollectorFigures first = host.collectorFigures();
    double peak = 0, scripts = 0;
    std::vector<double> collection, steps;  // the main thread's time in collection, and the steps' work
    collection.reserve(kFrames);
    steps.reserve(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
      if (camera == Camera::kGoneHalfway && frame == kFrames / 2)
        client.Lua("Engine.Object.Destroy(camera.sceneObject)");
      const Clock::time_point start = Clock::now();
      client.Lua("garbage(rounds)");
      scripts += Seconds(Clock::now() - start);
      const script::LuaManager::CollectorFigures before = host.collectorFigures();
      client.Step();
      const script::LuaManager::CollectorFigures after = host.collectorFigures();
      collection.push_back(after.mainThreadSeconds - before.mainThreadSeconds);
      steps.push_back(after.stepSeconds - before.stepSeconds);
      peak = std::max(peak, static_cast<double>(host.GetMemory()) * 1000 / 1024);
    }
    std::sort(collection.begin(), collection.end());
    std::sort(steps.begin(), steps.end());
    state.counters["peak MB"] = peak;
    state.counters["scripts ms"] = 1000 * scripts / kFrames;
    state.counters["collection worst ms"] = 1000 * collection.back();
    state.counters["collection p99 ms"] = 1000 * collection[collection.size() * 99 / 100];
    // The processor time of the steps themselves, wherever they ran: the rest of the main thread's time in
    // collection is waiting for the collector thread to be scheduled.
    state.counters["step work p99 ms"] = 1000 * steps[steps.size() * 99 / 100];
    state.counters["collection mean ms"] =
        1000 * (host.collectorFigures().mainThreadSeconds - first.mainThreadSeconds) / kFrames;
    state.counters["step work mean ms"] =
        1000 * (host.collectorFigures().stepSeconds - first.stepSeconds) / kFrames;
  }
  client.Finish();
}

BENCHMARK(ScriptHeapAutomatic)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ScriptHeapHosted, hooked, Camera::kKept)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ScriptHeapHosted, hooked_camera_gone_halfway, Camera::kGoneHalfway)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr const char* kAutomatic = "ScriptHeapAutomatic/iterations:1/real_time";
constexpr const char* kHooked = "ScriptHeapHosted/hooked/iterations:1/real_time";
constexpr const char* kGone = "ScriptHeapHosted/hooked_camera_gone_halfway/iterations:1/real_time";

const bool kHookedPeak = AddRatio({"peak Lua heap, 1 MB garbage a frame, hooked camera, vs own collector",
                                   kHooked, kAutomatic, 1.5, true, "peak MB", "peak MB"});
const bool kGonePeak = AddRatio({"peak Lua heap, the same, hooked camera destroyed halfway", kGone,
                                 kAutomatic, 1.5, true, "peak MB", "peak MB"});
const bool kWorst = AddRatio({"main thread's collection, worst frame, vs a frame's scripts (hooked)", kHooked,
                              kHooked, 0.5, true, "collection worst ms", "scripts ms"});
const bool kP99 = AddRatio({"main thread's collection, 99th percentile, vs a frame's scripts (hooked)",
                            kHooked, kHooked, 0.1, true, "collection p99 ms", "scripts ms"});
const bool kGoneP99 = AddRatio({"main thread's collection, 99th percentile, vs scripts (camera gone)", kGone,
                                kGone, 1.0, true, "collection p99 ms", "scripts ms"});

}  // namespace
}  // namespace ormo::bench
