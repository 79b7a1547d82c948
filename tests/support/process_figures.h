// Figures of the running test process that a leak shows in: resident memory, threads and open descriptors,
// read from the process's own entries in /proc. Any thread may read them.
#pragma once

#include <cstddef>

namespace ormo::test {

// Resident memory in KiB.
long ResidentKiB();
size_t ThreadCount();
size_t OpenDescriptors();

}  // namespace ormo::test
