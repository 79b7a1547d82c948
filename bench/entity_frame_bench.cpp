// Frames of many entities, each with its companions and an animator whose clips carry key events: standing
// ones and ones running to a synchronised target. Neither allocates once warm, beyond the one small
// parameter array of each state request (a new target, and the stand that follows an arrival); each entity
// should cost about the same among 2,000 as among 200.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/animation/animator.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::bench {
namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kTurnAround = 300;  // frames between changes of a runner's target

engine::AnimatorControllerAsset* Controller() {
  const auto clip = [](std::string name, std::vector<engine::AnimationEvent> events) {
    auto made = std::make_shared<engine::AnimationClip>();
    made->name = std::move(name);
    made->length = 1;
    made->loop = true;
    made->SetEvents(std::move(events));
    return made;
  };
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer layer;
  layer.states = {{"idle", clip("idle", {{0.5f, "key", "breath"}})},
                  {"run", clip("run", {{0.25f, "footstep", "left"}, {0.75f, "footstep", "right"}})}};
  controller->layers = {layer};
  controller->Prepare();
  auto* asset = engine::Asset::Make<engine::AnimatorControllerAsset>("crowd");
  asset->controller = controller;
  return asset;
}

// Each entity has a place of its own on a grid two units apart; runners go back and forth from it along z,
// all the same way at once, so that no two ever touch.
Vector3 Target(long entity, long leg) {
  const float z = static_cast<float>(entity / 100) * 5 + (leg % 2 ? 30.0f : 0.0f);
  return Vector3(static_cast<float>(entity % 100) * 5, 0, z);
}

void EntityFrame(benchmark::State& state, bool running) {
  engine::Time::SetFixedStep(kFrame);
  engine::AnimatorControllerAsset* controller = Controller();
  const long count = state.range(0);
  std::vector<entity::EntityBehavior*> crowd;
  for (long i = 0; i < count; ++i) {
    engine::SceneObject* object = engine::SceneObject::Create("entity");
    object->AddComponent<engine::Animator>()->SetController(controller);
    auto* entity = object->AddComponent<entity::EntityBehavior>();
    entity->Uid = static_cast<double>(i);
    entity->SetIsMonster(true);
    entity->InitAllComponent();
    entity->AddAnimatorCallbackComponent();
    entity->SetPosition(Target(i, 0), false);
    crowd.push_back(entity);
  }
  long frame = 0;
  const auto step = [&] {
    if (running && frame % kTurnAround == 0) {
      for (long i = 0; i < count; ++i) {
        entity::EntityBehavior* entity = crowd[static_cast<size_t>(i)];
        const Vector3 target = Target(i, frame / kTurnAround + 1);
        if (entity->IsState(entity::StateDefine::STATE_MOVE_GROUND))
          entity->UpdateMoveGroundSyncInfo(0, target, 0);
        else
          entity->StateMoveGround3rd(target, 0);
      }
    }
    engine::World::RunFrame(kFrame);
    ++frame;
  };
  for (int warm = 0; warm < kTurnAround + 2; ++warm) step();
  const uint64_t before = AllocationCounter::Count();
  // Allocations of the frames that hand out new targets and of the frames after them, which take in the
  // requests: a small parameter array each.
  uint64_t turning = 0;
  for (auto _ : state) {
    const bool turns = running && frame % kTurnAround <= 1;
    const uint64_t at = AllocationCounter::Count();
    step();
    if (turns) turning += AllocationCounter::Count() - at;
  }
  state.counters["allocations/frame"] = static_cast<double>(AllocationCounter::Count() - before - turning) /
                                        static_cast<double>(state.iterations());
  state.counters["ns/entity"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::World::Clear();
  ResetGlobals();
}

void StandingEntities(benchmark::State& state) { EntityFrame(state, false); }
void RunningEntities(benchmark::State& state) { EntityFrame(state, true); }
BENCHMARK(StandingEntities)->Arg(200)->Arg(2000);
BENCHMARK(RunningEntities)->Arg(200)->Arg(2000);

// Ten times the entities: at most 1.3 times the cost of each.
const bool kStanding = AddRatio({"a frame of 2,000 standing entities against 200 (10 x 1.3)",
                                 "StandingEntities/2000", "StandingEntities/200", 13});
const bool kRunning = AddRatio({"a frame of 2,000 running entities against 200 (10 x 1.3)",
                                "RunningEntities/2000", "RunningEntities/200", 13});

}  // namespace
}  // namespace ormo::bench
