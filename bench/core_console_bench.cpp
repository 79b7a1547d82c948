// Appending to the in-game console at its cap: the cap bounds the cost, however much was logged before.
#include <benchmark/benchmark.h>

#include <string>

#include "app/debug/debug_console.h"
#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/world.h"

namespace ormo::bench {
namespace {

void ConsoleAppendAtCap(benchmark::State& state) {
  app::DebugConsole::Initialize();
  app::DebugConsole& console = *app::DebugConsole::ms_kSig();
  const std::string line = "[LOG：12:00:00]a record of the usual length, with a number 12345";
  for (int64_t i = 0; i < state.range(0); ++i) console.TextOutNormal(line);
  for (auto _ : state) {
    console.TextOutNormal(line);
    benchmark::DoNotOptimize(console.text().data());
  }
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(ConsoleAppendAtCap)->Arg(1'000)->Arg(100'000);

const bool kCap = AddRatio({"console append at its cap, after 100,000 entries against 1,000",
                            "ConsoleAppendAtCap/100000", "ConsoleAppendAtCap/1000", 1.3});

}  // namespace
}  // namespace ormo::bench
