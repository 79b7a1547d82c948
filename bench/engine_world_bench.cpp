// The world's queries and animators: a ray costs little more among many colliders than among few, an
// animator costs the same among many as among few, and neither they nor path queries allocate once warm.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/animation/state_machine.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collision_world.h"

namespace ormo::bench {
namespace {

using engine::CollisionWorld;

void CountAllocations(benchmark::State& state, uint64_t before) {
  state.counters["allocations/op"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}

// Still boxes on a grid one unit apart, a ray cast down onto one of them in turn.
void RayAmongColliders(benchmark::State& state) {
  CollisionWorld world;
  const long count = state.range(0);
  const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (long i = 0; i < count; ++i) {
    const Vector3 at(static_cast<float>(i % side) * 2, 0, static_cast<float>(i / side) * 2);
    world.Add({.type = engine::ColliderShapeType::Box, .size = Vector3(1)}, {at}, static_cast<int>(i % 8),
              false, 0);
  }
  engine::BodyHit hit;
  long i = 0;
  world.Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), 100, CollisionWorld::kAllLayers,
                engine::TriggerQuery::UseWorldSetting, &hit);
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    const long target = (i++ * 7919) % count;
    const Vector3 origin(static_cast<float>(target % side) * 2, 10, static_cast<float>(target / side) * 2);
    benchmark::DoNotOptimize(world.Raycast(origin, Vector3(0, -1, 0), 100, CollisionWorld::kAllLayers,
                                           engine::TriggerQuery::UseWorldSetting, &hit));
  }
  CountAllocations(state, before);
}
BENCHMARK(RayAmongColliders)->Arg(100)->Arg(10000);

std::shared_ptr<engine::AnimatorController> WalkController() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->length = 1;
  clip->loop = true;
  clip->SetEvents({{0.5f, "footstep"}});
  for (int bone = 0; bone < 20; ++bone) {
    engine::BoneTrack track;
    track.path = "Bone" + std::to_string(bone);
    track.rotation[1] = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
    track.rotation[3] = engine::AnimationCurve::Linear(0, 1, 1, 0.8f);
    clip->tracks.push_back(track);
  }
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer layer;
  layer.states = {{"walk", clip}, {"run", clip}};
  controller->layers = {layer};
  controller->Prepare();
  return controller;
}

// One step of every animator, with cross-fades now and then; the time is per animator.
void AnimatorStep(benchmark::State& state) {
  const auto controller = WalkController();
  std::vector<engine::AnimatorStateMachine> machines(static_cast<size_t>(state.range(0)));
  for (auto& machine : machines) machine.SetController(controller);
  // Each animator keeps the buffers that it swaps its outputs into, as the component does.
  std::vector<engine::AnimatorOutputs> taken(machines.size());
  long frame = 0;
  const auto step = [&] {
    for (size_t i = 0; i < machines.size(); ++i) {
      engine::AnimatorStateMachine& machine = machines[i];
      if (frame % 30 == 0) machine.CrossFade(engine::AnimatorHash(frame % 60 ? "run" : "walk"), 0.2f);
      machine.Update(1.0f / 30);
      machine.EvaluatePose();
      std::swap(taken[i], machine.outputs());
      taken[i].clear();
    }
    ++frame;
  };
  for (int warm = 0; warm < 60; ++warm) step();
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) step();
  CountAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns/animator"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AnimatorStep)->Arg(100)->Arg(1000);

// A path round a wall of a baked level, into a path made once.
void PathQuery(benchmark::State& state) {
  engine::NavMeshSource source;
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const auto base = static_cast<uint32_t>(source.vertices.size());
    source.vertices.insert(source.vertices.end(), {a, b, c, d});
    source.indices.insert(source.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  quad({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20});
  for (float x : {-0.5f, 0.5f}) quad({x, 0, -20}, {x, 3, -20}, {x, 3, 10}, {x, 0, 10});
  quad({-0.5f, 3, -20}, {-0.5f, 3, 10}, {0.5f, 3, 10}, {0.5f, 3, -20});
  auto mesh = engine::NavMesh::Load(engine::BakeNavMesh(source));
  engine::NavMeshPath path;
  mesh->CalculatePath(Vector3(-10, 0, 0), Vector3(10, 0, 0), engine::kAllAreas, path);
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        mesh->CalculatePath(Vector3(-10, 0, 0), Vector3(10, 0, 0), engine::kAllAreas, path));
  CountAllocations(state, before);
}
BENCHMARK(PathQuery);

const bool kRay = AddRatio({"a ray among 10,000 still colliders against 100", "RayAmongColliders/10000",
                            "RayAmongColliders/100", 3});
// Ten times the animators: at most 1.3 times the cost of each.
const bool kAnimator =
    AddRatio({"1,000 animators' step against 100's (10 x 1.3)", "AnimatorStep/1000", "AnimatorStep/100", 13});

}  // namespace
}  // namespace ormo::bench
