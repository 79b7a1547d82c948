// Profiler: the process's memory as the profiling screens and the memory policy read it.
//
// The figures come from the allocator that every native object and buffer goes through: what it has taken
// from the system, how much of that is free for reuse, and how much is handed out; under an allocator that
// keeps no figures (a sanitiser's), the process's resident memory stands for them. The scripts' own heap is
// reported by the script host. Any thread; each figure is a snapshot that may be stale at once.
#pragma once

#include <cstdint>

namespace ormo::engine {

class Object;

class Profiler {
 public:
  // Bytes the process holds from the system for its data: the allocator's heap and its large blocks.
  static int64_t GetTotalReservedMemory();
  // Bytes of that reserve that are free, waiting for reuse.
  static int64_t GetTotalUnusedReservedMemory();
  // The general heap alone (without the large blocks that live outside it), and the part of it in use.
  static int64_t GetHeapSize();
  static int64_t GetHeapUsedSize();
  // Bytes an object's own data takes: a texture's pixels, a mesh's streams, a text's bytes; 0 for objects
  // that hold only settings, and for null.
  static int64_t GetRuntimeMemorySize(const Object* object);
};

}  // namespace ormo::engine
