// An idle pass over the application core's per-frame managers allocates nothing.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "core/config/config_manager.h"
#include "core/input/input_manager.h"
#include "core/logging/log_manager.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace ormo::bench {
namespace {

// Registers one do-nothing handler of each kind before measuring, so the passes run with a
// listener, an any-key handle and a tick in place, not with empty managers.
void IdleCoreManagerPass(benchmark::State& state) {
  engine::Log::SetEnabled(false);  // the configuration's warning that no file is there
  core::IManager* managers[] = {&core::ConfigManager::Instance(), &core::InputManager::Instance(),
                                &core::TimerManager::Instance(), &core::LogManager::Instance()};
  engine::Log::SetEnabled(true);
  core::InputManager::Instance().AddListener([](engine::KeyCode, int) {});
  core::InputManager::Instance().AddAnyHandle([] {});
  core::TimerManager::AddTick([](float) {});
  // One pass before the count is read keeps whatever a manager allocates only on its first update
  // out of the figure.
  for (core::IManager* manager : managers) manager->NewUpdate();
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    for (core::IManager* manager : managers) manager->NewUpdate();
  }
  // The counter spans every thread of the process, so an allocation made elsewhere during the loop
  // shows up here too.
  state.counters["allocations/pass"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(IdleCoreManagerPass);

}  // namespace
}  // namespace ormo::bench
