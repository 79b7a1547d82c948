// Frames of a scene whose weather has settled (raining under the camera, thunder off), and of a water
// wave that switches the camera's post-processing stack off and on every frame, beside a frame of the
// same scene without them: settled weather writes no shader state and allocates nothing, and a running
// wave keeps its per-frame switching cheap.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/render/shader_globals.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "render/post/water_wave_effect.h"
#include "render/settings/render_setting.h"
#include "render/weather/weather_effect.h"

namespace ormo::bench {
namespace {

constexpr double kStep = 0.016;

void WeatherFrame(benchmark::State& state) {
  engine::Time::SetFixedStep(kStep);
  engine::SceneObject* eye = engine::SceneObject::Create("MainCamera");
  eye->SetTag("MainCamera");
  eye->AddComponent<engine::Camera>();
  auto* stack = eye->AddComponent<engine::PostProcessStack>();
  stack->SetProfile(engine::Asset::Make<engine::PostProcessProfile>("profile"));
  engine::SceneObject::Create("Scene")->AddComponent<render::RenderSetting>();
  const long mode = state.range(0);  // 0 the bare scene, 1 settled rain, 2 a running water wave
  if (mode == 1) {
    auto* weather = engine::SceneObject::Create("Storm")->AddComponent<render::WeatherEffect>();
    render::WeatherInfo info;
    info.rainTemplateList = {
        engine::Template::FromContent("Rain", Json::parse(R"({"name": "Rain"})"), nullptr)};
    weather->SetRain(info, 0);
  }
  if (mode == 2) {
    auto* wave = engine::SceneObject::Create("Wave")->AddComponent<render::WaterWaveEffect>();
    wave->fadeTime = 1e9f;  // runs for the whole benchmark
  }
  for (int i = 0; i < 3; ++i) engine::World::RunFrame(kStep);
  const uint64_t allocations = AllocationCounter::Count();
  const uint64_t writes = engine::ShaderGlobals::writeCount();
  for (auto _ : state) engine::World::RunFrame(kStep);
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocations/frame"] =
      static_cast<double>(AllocationCounter::Count() - allocations) / frames;
  state.counters["shader writes/frame"] =
      static_cast<double>(engine::ShaderGlobals::writeCount() - writes) / frames;
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(WeatherFrame)->Arg(0)->Arg(1)->Arg(2);

const bool kSettled = AddRatio({"a frame with settled rain against the same frame without weather",
                                "WeatherFrame/1", "WeatherFrame/0", 1.2});
const bool kWave = AddRatio({"a frame with a running water wave, its stack switched off and on, against none",
                             "WeatherFrame/2", "WeatherFrame/0", 1.3});

}  // namespace
}  // namespace ormo::bench
