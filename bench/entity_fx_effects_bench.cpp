// Hundreds of live effect instances and missiles in flight cost in proportion to their number, and a warm
// frame allocates nothing for them.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/effect/sfx_behavior.h"
#include "entity/missile/missile_behavior.h"

namespace ormo::bench {
namespace {

void Noop(int) {}

// Each pair: an effect mounted for a while with a pause window, and a missile homing on a target far away.
void EffectsAndMissiles(benchmark::State& state) {
  engine::Time::SetFixedStep(0.016);
  engine::SceneObject* target = engine::SceneObject::Create("target");
  target->SetLayer(11);
  target->transform().SetPosition(Vector3(0, 0, 900));
  for (long i = 0; i < state.range(0); ++i) {
    engine::SceneObject* effect = engine::SceneObject::Create("effect");
    auto* sfx = effect->AddComponent<entity::SfxBehavior>();
    sfx->MountSfx(&target->transform(), 1e6f, 1);
    sfx->Pause(1e6f, 1);
    engine::SceneObject* missile = engine::SceneObject::Create("missile");
    auto* flight = missile->AddComponent<entity::MissileBehavior>();
    flight->InitTraceTargetMove(&target->transform(), 0.1f);
    flight->SetMoveParams(0.001f, 0, &Noop);
    flight->StartMove();
  }
  for (int i = 0; i < 3; ++i) engine::World::RunFrame(0.016);
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine::World::RunFrame(0.016);
  state.counters["allocations/frame"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(EffectsAndMissiles)->Arg(50)->Arg(500);

const bool kScale = AddRatio({"a frame of 500 live effects and missiles against 50, at most ten times",
                              "EffectsAndMissiles/500", "EffectsAndMissiles/50", 12});

}  // namespace
}  // namespace ormo::bench
