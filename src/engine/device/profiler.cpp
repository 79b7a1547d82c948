#include "engine/device/profiler.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "engine/assets/mesh.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"

namespace ormo::engine {
namespace {

template <class V>
int64_t Bytes(const std::vector<V>& values) {
  return static_cast<int64_t>(values.capacity() * sizeof(V));
}

struct Figures {
  int64_t reserved = 0, unused = 0, heap = 0, used = 0;
};

// The allocator's own figures where it keeps them. mallinfo2: `arena` is the heap proper, `hblkhd` the large
// blocks mapped outside it, `fordblks` the heap's free chunks, `uordblks` the heap's chunks in use. An
// allocator that keeps none (a sanitiser's) reports zeros: the resident memory then stands for all four.
Figures Read() {
  const struct mallinfo2 info = mallinfo2();
  if (info.arena + info.hblkhd > 0)
    return {static_cast<int64_t>(info.arena + info.hblkhd), static_cast<int64_t>(info.fordblks),
            static_cast<int64_t>(info.arena), static_cast<int64_t>(info.uordblks)};
  long size = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  const int64_t bytes = static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
  return {bytes, 0, bytes, bytes};
}

}  // namespace

int64_t Profiler::GetTotalReservedMemory() { return Read().reserved; }
int64_t Profiler::GetTotalUnusedReservedMemory() { return Read().unused; }
int64_t Profiler::GetHeapSize() { return Read().heap; }
int64_t Profiler::GetHeapUsedSize() { return Read().used; }

int64_t Profiler::GetRuntimeMemorySize(const Object* object) {
  if (auto* texture = dynamic_cast<const Texture*>(object))
    return static_cast<int64_t>(texture->held_bytes());
  if (auto* mesh = dynamic_cast<const Mesh*>(object))
    return Bytes(mesh->positions) + Bytes(mesh->normals) + Bytes(mesh->uvs) + Bytes(mesh->colors) +
           Bytes(mesh->indices) + Bytes(mesh->sub_meshes);
  if (auto* text = dynamic_cast<const TextAsset*>(object))
    return static_cast<int64_t>(text->bytes.capacity());
  return 0;
}

}  // namespace ormo::engine
