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
};

// Registers a figure; call it from a namespace-scope initialiser.
bool AddRatio(Ratio ratio);

}  // namespace ormo::bench
