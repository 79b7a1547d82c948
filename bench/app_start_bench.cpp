// Start-up: the client booted headless, with the sample's content and a Main that quits at once, against the
// bare Lua interpreter's empty start, each a process of its own. The frames of the start-up sequence run
// with a fixed step, so that what is measured is the work of starting and not the frame rate's pacing. The
// peak resident memory of each is a counter ("peak MiB").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratios.h"
#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"

namespace ormo::bench {
namespace {

namespace fs = std::filesystem;

struct Exit {
  bool ok = false;
  long peak_kib = 0;
};

// The peak resident memory of the traced process, read while it stops on its way out: the figure that
// the wait returns would count the memory of this process too, which the child shared until its exec.
long PeakKiB(pid_t pid) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Runs the program with its output thrown away and waits for it.
Exit Spawn(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  Exit exit;
  bool options_set = false;
  for (int status = 0; waitpid(pid, &status, 0) == pid;) {
    if (WIFEXITED(status)) {
      exit.ok = WEXITSTATUS(status) == 0;
      break;
    }
    if (WIFSIGNALED(status)) break;
    int forward = 0;
    if (!options_set) {  // the stop after the exec
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
      options_set = true;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      exit.peak_kib = PeakKiB(pid);
    } else {
      forward = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, pid, nullptr, forward);
  }
  return exit;
}

// The sample's sources with a Main that quits, packed once.
const fs::path* QuittingSample() {
  static const fs::path* const package = []() -> const fs::path* {
    const char* sources = std::getenv("ORMO_SAMPLE_SOURCES");
    if (!sources || !fs::is_directory(sources)) return nullptr;
    const fs::path root = test::FreshFolder("start-up");
    fs::copy(sources, root / "source", fs::copy_options::recursive);
    fs::remove_all(root / "source" / "next");  // the next version, which the content server offers
    test::WriteFile(root / "source" / "lua" / "Main.lua", "Engine.Application.Quit(0)\n");
    if (test::RunPacker(root / "source", root / "package").status != 0) return nullptr;
    fs::create_directories(root / "data");
    return new fs::path(root);
  }();
  return package;
}

void Measure(benchmark::State& state, const std::vector<std::string>& command) {
  if (!Spawn(command).ok) {  // the first run also writes what a first start leaves in the data folder
    state.SkipWithError("the program did not start and quit cleanly");
    return;
  }
  long peak = 0;
  for (auto _ : state) {
    const Exit exit = Spawn(command);
    if (!exit.ok) {
      state.SkipWithError("the program did not start and quit cleanly");
      return;
    }
    peak = std::max(peak, exit.peak_kib);
  }
  state.counters["peak MiB"] = static_cast<double>(peak) / 1024;
}

void StartUp(benchmark::State& state) {
  const fs::path* root = QuittingSample();
  if (!root) {
    state.SkipWithError("no sample sources: run through ./dev bench, which names them");
    return;
  }
  const fs::path ormo = fs::read_symlink("/proc/self/exe").parent_path() / "ormo";
  Measure(state, {ormo.string(), "--package", (*root / "package").string(), "--data",
                  (*root / "data").string(), "--headless", "--fixed-step", "0.033"});
}

void BareLuaJitStart(benchmark::State& state) { Measure(state, {"luajit", "-e", ""}); }

BENCHMARK(StartUp)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareLuaJitStart)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kStart =
    AddRatio({"headless start to Main and out, against luajit -e", "StartUp/iterations:30/real_time",
              "BareLuaJitStart/iterations:30/real_time", 12});
const bool kPeak =
    AddBound({"peak memory of that start, MiB", "StartUp/iterations:30/real_time", "peak MiB", 30});

}  // namespace
}  // namespace ormo::bench
