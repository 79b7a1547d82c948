// The frame pass and Stop cost the same per timer with 1,000 and with 10,000 timers.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"

namespace ormo::bench {
namespace {

// Equal work per iteration lets the ratios below compare plain iteration times and still speak of
// the cost per timer.
constexpr long kVisits = 10000;  // timers visited per iteration, whatever the count

// Timers that fire in every pass until stopped.
std::vector<int> AddTimers(long count, long& fired) {
  std::vector<int> ids;
  // Each callback holds a reference to the caller's variable, which must therefore outlive every
  // pass that can fire these timers.
  for (long i = 0; i < count; ++i)
    ids.push_back(core::TimerManager::AddTimer(0, 0, 0, [&fired] { ++fired; }));
  return ids;
}

void TimerPass(benchmark::State& state) {
  long fired = 0;
  AddTimers(state.range(0), fired);
  core::TimerManager& timers = core::TimerManager::Instance();
  timers.Update(0.016f);
  // 1,000 timers get 10 passes and 10,000 get 1, so both make 10,000 visits. A new count has to
  // divide kVisits evenly, and one above it would give 0 passes and a zero divisor in the counter.
  const long passes = kVisits / state.range(0);
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    for (long pass = 0; pass < passes; ++pass) timers.Update(0.016f);
  }
  state.counters["allocations/pass"] = static_cast<double>(AllocationCounter::Count() - before) /
                                       static_cast<double>(state.iterations() * passes);
  benchmark::DoNotOptimize(fired);
  ResetGlobals();
}
BENCHMARK(TimerPass)->Arg(1000)->Arg(10000);

void TimerStop(benchmark::State& state) {
  long fired = 0;
  const std::vector<int> ids = AddTimers(state.range(0), fired);
  core::TimerManager::Instance().Update(0.016f);
  std::size_t next = 0;
  for (auto _ : state) {
    for (long i = 0; i < kVisits; ++i) {
      benchmark::DoNotOptimize(core::TimerManager::Stop(ids[next]));
      // Wraps to the first id after the last: an iteration goes ten times round 1,000 ids or once
      // round 10,000, making 10,000 calls either way.
      next = next + 1 == ids.size() ? 0 : next + 1;
    }
  }
  ResetGlobals();
}
BENCHMARK(TimerStop)->Arg(1000)->Arg(10000);

// The names are the benchmark function and its Arg value, so they change together with the
// registrations above.
const bool kPass =
    AddRatio({"timer pass per timer, 10,000 timers against 1,000", "TimerPass/10000", "TimerPass/1000", 1.3});
const bool kStop =
    AddRatio({"timer Stop, 10,000 timers against 1,000", "TimerStop/10000", "TimerStop/1000", 1.3});

}  // namespace
}  // namespace ormo::bench
