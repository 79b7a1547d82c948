// Figures of the running test process that a leak shows in: resident memory, threads and open descriptors,
// read from the process's own entries in /proc, and the heap in use, from the allocator. Any thread may read
// them.
#pragma once

#include <cstddef>

namespace ormo::test {

// Resident memory in KiB.
long ResidentKiB();
// What the program holds from the allocator now, in KiB; under the sanitisers, from their own allocator,
// where resident memory means nothing.
long HeapInUseKiB();
size_t ThreadCount();
size_t OpenDescriptors();

}  // namespace ormo::test
