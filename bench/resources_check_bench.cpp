// The update check is linear: reading a list and judging an entry cost the same per entry with 2,000 and with
// 20,000 entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "resources/paths/path_util.h"
#include "resources/update/download_manager.h"
#include "resources/update/resource_entry.h"

namespace ormo::bench {
namespace {

namespace fs = std::filesystem;
using resources::DownloadManager;

constexpr long kJudged = 20000;  // entries judged per iteration, whatever the list's length

void RunJob(engine::Routine job) {
  while (job.Step()) {
  }
}

// An update list of `count` entries, every tenth one present in the update tree.
void WriteList(long count) {
  const fs::path bundles = resources::PathUtil::GetABUpdatePath();
  fs::create_directories(bundles / "ui");
  std::ofstream list(bundles / "resource.json");
  list << "{";
  for (long i = 0; i < count; ++i) {
    const std::string path = "ui/bundle_" + std::to_string(i) + "_0123456789abcdef.ab";
    list << (i ? "," : "") << "\"k" << i << "\":{\"path\":\"" << path
         << "\",\"md5\":\"0123456789abcdef0123456789abcdef\",\"size\":1000,\"sort\":" << i % 7 << "}";
    if (i % 10 == 0) std::ofstream(bundles / path) << "x";
  }
  list << "}";
}

void UpdateCheck(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const fs::path root = fs::temp_directory_path() / ("ormo-bench-check-" + std::to_string(state.range(0)));
  fs::remove_all(root);
  engine::Application::SetPaths((root / "package").string(), (root / "data").string());
  WriteList(state.range(0));
  DownloadManager& manager = DownloadManager::Instance();
  RunJob(manager.LoadConfig(nullptr));
  // Forced, so that every check judges every entry again; one thread, so that the cost is the walk's.
  manager.StartCheckFileLua(1, nullptr, false, true);
  const long checks = kJudged / state.range(0);
  // One untimed check first: the first look at each file name fills the system's name cache, and a
  // longer list would otherwise carry a larger share of those cold looks into fewer timed iterations.
  RunJob(manager.StartCheckFile());
  while (manager.IsChecking()) std::this_thread::yield();
  for (auto _ : state) {
    for (long check = 0; check < checks; ++check) {
      RunJob(manager.StartCheckFile());
      while (manager.IsChecking()) std::this_thread::yield();
    }
  }
  benchmark::DoNotOptimize(manager.GetLeftTotal());
  manager.Destroy();
  ResetGlobals();
  fs::remove_all(root);
  engine::Log::SetEnabled(true);
}
BENCHMARK(UpdateCheck)->Arg(2000)->Arg(20000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Reads lists of `count` entries, 20,000 entries per iteration.
void ReadList(benchmark::State& state) {
  std::string list = "{";
  for (long i = 0; i < state.range(0); ++i) {
    list += fmt::format(R"({}"k{}":{{"path":"ui/bundle_{}_0123456789abcdef.ab","md5":"0123456789abcdef0123)"
                        R"(456789abcdef","size":1000,"sort":{},"level":1,"pack":2,"mini":"3#7"}})",
                        i ? "," : "", i, i, i % 7);
  }
  list += "}";
  const long reads = kJudged / state.range(0);
  for (auto _ : state)
    for (long read = 0; read < reads; ++read) benchmark::DoNotOptimize(resources::ParseResourceList(list));
}
BENCHMARK(ReadList)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

const bool kRead = AddRatio({"reading a resource list per entry, 20,000 entries against 2,000",
                             "ReadList/20000", "ReadList/2000", 1.3});
const bool kCheck = AddRatio({"update check per entry, 20,000 entries against 2,000",
                              "UpdateCheck/20000/process_time", "UpdateCheck/2000/process_time", 1.3});

}  // namespace
}  // namespace ormo::bench
