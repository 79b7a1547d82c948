// The profiling manager's frame pass: it allocates nothing, and a configured sweep that is not due costs
// no more than no sweep at all.
#include <benchmark/benchmark.h>

#include "app/profile/profile_manager.h"
#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::bench {
namespace {

void ProfileUpdate(benchmark::State& state) {
  const bool sweeping = state.range(0) != 0;
  app::ProfileManager& profile = app::ProfileManager::Instance();
  // A step far longer than the run, so that no sweep falls due.
  if (sweeping) profile.SetConfig(0, 1'000'000, 0, 60);
  engine::Time::BeginFrame(0.016);
  profile.NewUpdate();
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    profile.NewUpdate();
    benchmark::DoNotOptimize(profile.fps);
  }
  state.counters["allocations/pass"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(ProfileUpdate)->Arg(0)->Arg(1);

const bool kSweep = AddRatio({"ProfileManager update, sweep configured but not due against none",
                              "ProfileUpdate/1", "ProfileUpdate/0", 1.3});

}  // namespace
}  // namespace ormo::bench
