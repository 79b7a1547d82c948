// A verified download of 40 files through the downloader's four workers (fetched from a loopback server,
// hashed, flushed, moved into place, completed on the main thread) against the same files fetched by four
// parallel transfers of the curl tool, hashed by md5sum and flushed by sync. Files of 1 MiB beside files of
// 8 MiB show that the heap the downloader holds does not grow with the file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "bench/ratios.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/crypto/md5.h"
#include "engine/device/application.h"
#include "resources/paths/path_util.h"
#include "resources/update/download_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/http_server.h"

namespace ormo::bench {
namespace {

namespace fs = std::filesystem;
using resources::DownloadManager;

constexpr int kFiles = 40;
constexpr int kWorkers = 4;

// The content server, one per file size, made once: 40 distinct files and their list.
struct Content {
  test::HttpServer server;
  std::vector<std::string> paths;
  std::string list;
};

Content& ContentOf(std::size_t mebibytes) {
  static auto* const made = new std::map<std::size_t, std::unique_ptr<Content>>;
  std::unique_ptr<Content>& content = (*made)[mebibytes];
  if (content) return *content;
  content = std::make_unique<Content>();
  content->list = "{";
  for (int i = 0; i < kFiles; ++i) {
    std::string bytes(mebibytes << 20, '\0');
    for (std::size_t b = 0; b < bytes.size(); ++b)
      bytes[b] = static_cast<char>((b * 131 + (b >> 11) + i) & 0xff);
    const std::string md5 =
        engine::Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const std::string path = "files/file" + std::to_string(i) + "_" + md5 + ".ab";
    content->list += fmt::format(R"({}"{}":{{"path":"{}","md5":"{}","size":{}}})", i ? "," : "", path, path,
                                 md5, bytes.size());
    content->server.Serve("/res/" + path, std::move(bytes));
    content->paths.push_back(path);
  }
  content->list += "}";
  return *content;
}

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void RunJob(engine::Routine job) {
  while (job.Step()) {
  }
}

void Downloader(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  Content& content = ContentOf(static_cast<std::size_t>(state.range(0)));
  const fs::path root = fs::temp_directory_path() / "ormo-bench-download";
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(root);
    engine::Application::SetPaths((root / "package").string(), (root / "data").string());
    test::WriteFile(fs::path(resources::PathUtil::GetABUpdatePath()) / "resource.json", content.list);
    DownloadManager& manager = DownloadManager::Instance();
    manager.SetResUrl(content.server.BaseUrl() + "/res");
    RunJob(manager.LoadConfig(nullptr));
    for (const std::string& path : content.paths)
      manager.SetFileStatus(path, static_cast<int>(resources::FileStatus::OLD));
    int done = 0;
    manager.RegistCompleteCallback([&](const std::string&, bool ok, int) {
      if (!ok) state.SkipWithError("a transfer failed");
      ++done;
    });
    const std::size_t before = HeapInUse();
    state.ResumeTiming();

    RunJob(manager.StartDownload(kWorkers));
    manager.DownloadBySort();
    // The client's frames: the completion timer hands one finished file to the main thread each.
    while (done < kFiles) {
      core::TimerManager::Instance().Update(1.f / 30);
      manager.NewUpdate();
      const std::size_t used = HeapInUse();
      if (used > before) peak = std::max(peak, used - before);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    state.PauseTiming();
    manager.Destroy();
    ResetGlobals();
    state.ResumeTiming();
  }
  state.counters["heap MiB at peak"] = static_cast<double>(peak) / (1 << 20);
  fs::remove_all(root);
  engine::Log::SetEnabled(true);
}
BENCHMARK(Downloader)->Arg(1)->Arg(8)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void CurlMd5sumSync(benchmark::State& state) {
  Content& content = ContentOf(static_cast<std::size_t>(state.range(0)));
  const fs::path folder = fs::temp_directory_path() / "ormo-bench-curl";
  std::string fetch =
      "curl -s -S -f --no-progress-meter --parallel --parallel-max " + std::to_string(kWorkers);
  for (int i = 0; i < kFiles; ++i)
    fetch += fmt::format(" -o f{} {}/res/{}", i, content.server.BaseUrl(), content.paths[i]);
  const std::string command =
      fmt::format("cd '{}' && {} && md5sum f* > /dev/null && sync", folder.string(), fetch);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl, md5sum or sync failed");
  }
  fs::remove_all(folder);
}
BENCHMARK(CurlMd5sumSync)->Arg(8)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool kDownload =
    AddRatio({"verified download of 40 files of 8 MiB, time against curl, md5sum and sync (speed >= 0.8)",
              "Downloader/8/iterations:3/real_time", "CurlMd5sumSync/8/iterations:3/real_time", 1.25});

}  // namespace
}  // namespace ormo::bench
