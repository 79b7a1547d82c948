// Speed figures as ratios within one run: each figure divides the time of one benchmark by another's and is
// printed beside its target after all benchmarks have run.
#pragma once

#include <cstdint>
#include <string>

namespace ormo::bench {

struct Ratio {
  std::string figure;     // what is claimed, in a few words
  std::string candidate;  // the benchmark measured
  std::string baseline;   // the benchmark it is divided by
  double target;          // the bound the ratio must keep
  bool at_most = true;    // candidate / baseline <= target, else >= target
  // When given, the figure divides these counters of the two benchmarks instead of their times.
  std::string candidate_counter = {};
  std::string baseline_counter = {};
};

// Registers a figure; call it from a namespace-scope initialiser.
bool AddRatio(Ratio ratio);

// A figure that is no ratio: one counter of one benchmark against a bound it must keep.
struct Bound {
  std::string figure;
  std::string benchmark;
  std::string counter;
  double target;  // counter <= target
};

// Registers a bound, printed with the ratios; call it from a namespace-scope initialiser.
bool AddBound(Bound bound);

// A benchmark that measures one frame and reports, in its counters, the milliseconds of it spent in the
// framework's own work, in scripts and in drawing ("framework ms", "scripts ms", "drawing ms").
struct Split {
  std::string figure;
  std::string benchmark;
};

// Registers a split, printed after the ratios; call it from a namespace-scope initialiser.
bool AddSplit(Split split);

}  // namespace ormo::bench
