/*
 * Reads the process's memory, thread and descriptor figures afresh on each call, keeping no state
 * between calls. Threads and descriptors are counted as entries of a /proc folder.
 */
#include "tests/support/process_figures.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ormo::test {
namespace {

size_t Entries(const char* folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

}  // namespace

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  // A line such as "VmRSS:    2048 kB" gives 2048: stol skips the blanks after the label and stops
  // before the unit. Without such a line the answer is 0.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

long HeapInUseKiB() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

size_t ThreadCount() { return Entries("/proc/self/task"); }

// The iterator's own descriptor is counted too, the same each time.
size_t OpenDescriptors() { return Entries("/proc/self/fd"); }

}  // namespace ormo::test
