// The update check is linear: judging an entry costs the same with 2,000 and with 20,000 entries.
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

const bool kCheck = AddRatio({"update check per entry, 20,000 entries against 2,000",
                              "UpdateCheck/20000/process_time", "UpdateCheck/2000/process_time", 1.3});

}  // namespace
}  // namespace ormo::bench
