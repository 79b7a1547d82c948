// An idle frame costs the same with few and with many objects that have no per-frame hook.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::bench {
namespace {

// Describes its type and overrides nothing, so its instances add to the number of objects without
// giving the frame a hook to call.
class Idle : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("BenchIdle");
    type.Base(engine::of<engine::Component>);
  }
};

void IdleFrame(benchmark::State& state) {
  for (long i = 0; i < state.range(0); ++i) engine::SceneObject::Create("idle")->AddComponent<Idle>();
  // The first frame after creation runs outside the timing and the count, so work left over from
  // adding the objects is not taken for idle cost.
  engine::World::RunFrame(0.016);
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) engine::World::RunFrame(0.016);
  state.counters["allocations/frame"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(IdleFrame)->Arg(100)->Arg(100000);

// A thousand times the objects may cost at most 1.2 times the time, which a frame that visited
// each object would far exceed.
const bool kIdle =
    AddRatio({"idle frame, 100,000 objects against 100", "IdleFrame/100000", "IdleFrame/100", 1.2});

}  // namespace
}  // namespace ormo::bench
