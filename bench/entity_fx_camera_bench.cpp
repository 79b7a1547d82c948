// The follow camera's late step with a shake and 200 after-camera handlers, with and without handlers that
// come and go every frame, beside a frame with the bare camera: warm, the follow camera adds no allocation
// to what the frame itself makes.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/camera/camera_follow.h"

namespace ormo::bench {
namespace {

constexpr int kHandlers = 200;

int calls = 0;
void Count() { ++calls; }

// Removes itself and adds the spare one, which does the same next frame.
entity::UpdateAfterCamera first_churner;
entity::UpdateAfterCamera second_churner;
void ChurnFirst() {
  entity::CameraFollow::RemoveHandler(first_churner);
  entity::CameraFollow::AddHandler(second_churner);
}
void ChurnSecond() {
  entity::CameraFollow::RemoveHandler(second_churner);
  entity::CameraFollow::AddHandler(first_churner);
}

void CameraLateStep(benchmark::State& state) {
  engine::Time::SetFixedStep(0.016);
  engine::SceneObject* camera = engine::SceneObject::Create("MainCamera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  const long mode = state.range(0);  // 0 the bare camera, 1 following, 2 following with churn
  if (mode > 0) {
    auto* follow = camera->AddComponent<entity::CameraFollow>();
    follow->role = &engine::SceneObject::Create("hero")->transform();
    const auto curve = engine::AnimationCurve::Linear(0, 1, 1000, 0);
    follow->Shake(1000, 0.1f, kUp, curve, 1, Vector3(1, 0, 0), curve);
    for (int i = 0; i < kHandlers; ++i) entity::CameraFollow::AddHandler(&Count);
  }
  first_churner = &ChurnFirst;
  second_churner = &ChurnSecond;
  if (mode == 2) entity::CameraFollow::AddHandler(first_churner);
  for (int i = 0; i < 3; ++i) engine::World::RunFrame(0.016);
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine::World::RunFrame(0.016);
  state.counters["allocations/frame"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
  first_churner = second_churner = nullptr;
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(CameraLateStep)->Arg(0)->Arg(1)->Arg(2);

const bool kChurn =
    AddRatio({"camera late step, 200 handlers with one coming and going each frame, against none changing",
              "CameraLateStep/2", "CameraLateStep/1", 1.3});

}  // namespace
}  // namespace ormo::bench
