// Counts the allocations of the whole process, every thread, through the global operator new. For tests
// and benchmarks that show a warm path allocates nothing.
#pragma once

#include <cstdint>

namespace ormo::bench {

class AllocationCounter {
 public:
  // Allocations since the program started.
  static uint64_t Count();
};

}  // namespace ormo::bench
