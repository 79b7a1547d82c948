// A disabled log call builds no text and allocates nothing; an enabled record costs one formatted, flushed
// line; warm pools and the recycling list allocate nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "core/containers/linked_list.h"
#include "core/containers/object_pool.h"
#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"

namespace ormo::bench {
namespace {

template <class Body>
void CountAllocations(benchmark::State& state, Body body) {
  const uint64_t before = AllocationCounter::Count();
  for (auto _ : state) body();
  state.counters["allocations/op"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}

void DisabledLog(benchmark::State& state) {
  const std::string message(200, 'x');
  core::Logger::Log(message);  // makes the logger's state
  CountAllocations(state, [&] { core::Logger::Log(message); });
  ResetGlobals();
}
BENCHMARK(DisabledLog);

void EnabledRecord(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ormo-bench-logger";
  core::Logger::SetDataFolder(folder);
  engine::Log::SetEnabled(false);  // the file record alone, not the terminal
  const std::string message(200, 'x');
  for (auto _ : state) core::Logger::LogSys(message, false);
  engine::Log::SetEnabled(true);
  ResetGlobals();
  std::filesystem::remove_all(folder);
}
BENCHMARK(EnabledRecord);

struct Record {
  int value = 0;
};

void WarmPool(benchmark::State& state) {
  core::ObjectPool<Record> pool(100);
  pool.Delete(pool.New());
  CountAllocations(state, [&] { pool.Delete(pool.New()); });
}
BENCHMARK(WarmPool);

void WarmLinkedList(benchmark::State& state) {
  core::GameFrameworkLinkedList<int> list;
  list.Remove(list.AddLast(1));
  CountAllocations(state, [&] { list.Remove(list.AddLast(2)); });
}
BENCHMARK(WarmLinkedList);

const bool kDisabled =
    AddRatio({"disabled log call against an enabled record", "DisabledLog", "EnabledRecord", 0.05});

}  // namespace
}  // namespace ormo::bench
