// The benchmark program: runs every benchmark, then prints each figure as a ratio beside its target. It exits
// with 1 when a figure misses its target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "bench/ratios.h"
#include "engine/device/window.h"

namespace {

std::vector<ormo::bench::Ratio>& ratios() {
  static auto* const all = new std::vector<ormo::bench::Ratio>;
  return *all;
}

std::vector<ormo::bench::Bound>& bounds() {
  static auto* const all = new std::vector<ormo::bench::Bound>;
  return *all;
}

std::vector<ormo::bench::Split>& splits() {
  static auto* const all = new std::vector<ormo::bench::Split>;
  return *all;
}

// Keeps the time per iteration of every run by name, and the counters.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the median stands for the benchmark; without, its one run. A benchmark that
    // measures wall time (it waits on another thread or the network) is taken by its wall time.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double time =
          run.run_name.time_type == "real_time" ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration && !times.contains(run.run_name.str())) {
        times[run.run_name.str()] = time;
        counters[run.run_name.str()] = run.counters;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        times[run.run_name.str()] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // A benchmark's time, or one of its counters when `counter` is given.
  std::optional<double> Figure(const std::string& benchmark, const std::string& counter) const {
    if (counter.empty()) {
      auto time = times.find(benchmark);
      return time == times.end() ? std::nullopt : std::optional<double>(time->second);
    }
    auto found = counters.find(benchmark);
    if (found == counters.end()) return std::nullopt;
    auto value = found->second.find(counter);
    return value == found->second.end() ? std::nullopt : std::optional<double>(value->second);
  }

  std::map<std::string, double> times;
  std::map<std::string, benchmark::UserCounters> counters;
};

// Each split's three parts of a frame, in milliseconds and as shares of the whole.
void PrintSplits(const Collector& collector) {
  for (const ormo::bench::Split& split : splits()) {
    auto found = collector.counters.find(split.benchmark);
    if (found == collector.counters.end()) continue;
    const auto part = [&](const char* name) {
      auto counter = found->second.find(name);
      return counter == found->second.end() ? 0.0 : double(counter->second);
    };
    const double framework = part("framework ms"), scripts = part("scripts ms"), drawing = part("drawing ms");
    const double whole = framework + scripts + drawing;
    if (whole <= 0) continue;
    std::printf("\n%s: %.2f ms a frame\n", split.figure.c_str(), whole);
    std::printf("  framework %6.2f ms %5.1f%%\n  scripts   %6.2f ms %5.1f%%\n  drawing   %6.2f ms %5.1f%%\n",
                framework, 100 * framework / whole, scripts, 100 * scripts / whole, drawing,
                100 * drawing / whole);
    if (const double draws = part("draw calls"); draws > 0)
      std::printf("  a frame: %.0f draw calls, %.0f state changes, %.0f triangles\n", draws,
                  part("state changes"), part("triangles"));
    if (const double fragments = part("fragments"); fragments > 0)
      std::printf(
          "  and %.2f million fragments rasterised (every draw's covered pixels, before the depth "
          "test), %.2f screens\n",
          fragments / 1e6,
          fragments / (ormo::engine::Window::kHeadlessWidth * double(ormo::engine::Window::kHeadlessHeight)));
    if (const double fill = part("fill ms"); fill > 0)
      std::printf("  filling as many fragments alone, in full-screen copies: %.2f ms\n", fill);
  }
}

}  // namespace

namespace ormo::bench {

bool AddRatio(Ratio ratio) {
  ratios().push_back(std::move(ratio));
  return true;
}

bool AddBound(Bound bound) {
  bounds().push_back(std::move(bound));
  return true;
}

bool AddSplit(Split split) {
  splits().push_back(std::move(split));
  return true;
}

}  // namespace ormo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\n%-70s %8s  %s\n", "figure", "ratio", "target");
  int missed = 0;
  for (const ormo::bench::Ratio& ratio : ratios()) {
    const std::optional<double> candidate = collector.Figure(ratio.candidate, ratio.candidate_counter);
    const std::optional<double> baseline = collector.Figure(ratio.baseline, ratio.baseline_counter);
    if (!candidate || !baseline || *baseline <= 0) continue;
    const double value = *candidate / *baseline;
    const bool kept = ratio.at_most ? value <= ratio.target : value >= ratio.target;
    missed += !kept;
    std::printf("%-70s %8.3f  %s %.2f%s\n", ratio.figure.c_str(), value,
                ratio.at_most ? "<=" : ">=", ratio.target, kept ? "" : "  MISSED");
  }
  for (const ormo::bench::Bound& bound : bounds()) {
    auto found = collector.counters.find(bound.benchmark);
    if (found == collector.counters.end()) continue;
    auto counter = found->second.find(bound.counter);
    if (counter == found->second.end()) continue;
    const double value = counter->second;
    const bool kept = value <= bound.target;
    missed += !kept;
    std::printf("%-70s %8.3f  <= %.2f%s\n", bound.figure.c_str(), value, bound.target,
                kept ? "" : "  MISSED");
  }
  PrintSplits(collector);
  benchmark::Shutdown();
  // A missed figure fails the run, so that a script or a build can tell.
  if (missed > 0)
    std::printf("\n%d figure%s missed %s target\n", missed, missed == 1 ? "" : "s",
                missed == 1 ? "its" : "their");
  return missed > 0 ? 1 : 0;
}
