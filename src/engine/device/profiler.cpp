#include "engine/device/profiler.h"

#include <malloc.h>

#include "engine/assets/mesh.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"

namespace ormo::engine {
namespace {

template <class V>
int64_t Bytes(const std::vector<V>& values) {
  return static_cast<int64_t>(values.capacity() * sizeof(V));
}

}  // namespace

// mallinfo2: `arena` is the heap proper, `hblkhd` the large blocks mapped outside it, `fordblks` the heap's
// free chunks, `uordblks` the heap's chunks in use.
int64_t Profiler::GetTotalReservedMemory() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}

int64_t Profiler::GetTotalUnusedReservedMemory() { return static_cast<int64_t>(mallinfo2().fordblks); }

int64_t Profiler::GetHeapSize() { return static_cast<int64_t>(mallinfo2().arena); }

int64_t Profiler::GetHeapUsedSize() { return static_cast<int64_t>(mallinfo2().uordblks); }

int64_t Profiler::GetRuntimeMemorySize(const Object* object) {
  if (auto* texture = dynamic_cast<const Texture*>(object)) return Bytes(texture->pixels);
  if (auto* mesh = dynamic_cast<const Mesh*>(object))
    return Bytes(mesh->positions) + Bytes(mesh->normals) + Bytes(mesh->uvs) + Bytes(mesh->colors) +
           Bytes(mesh->indices) + Bytes(mesh->sub_meshes);
  if (auto* text = dynamic_cast<const TextAsset*>(object))
    return static_cast<int64_t>(text->bytes.capacity());
  return 0;
}

}  // namespace ormo::engine
