// The navigation mesh reader against arbitrary bytes. An input whose first byte is even is the stored mesh
// itself; an odd one is a tile, framed with a sound header and checksum, so that the fuzzer reaches the
// checks of the tile and not only those of the frame. Loading must refuse or succeed, and the mesh answer
// queries, but never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_format.h"

namespace {

using namespace ormo::engine;

const bool kQuiet = [] {
  Log::SetEnabled(false);
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> input;
  if (data[0] % 2 == 0) {
    input.assign(data + 1, data + size);
  } else {
    StoredNavMesh stored;
    stored.area_flags[0] = 1;
    stored.tile.assign(data + 1, data + size);
    input = EncodeNavMesh(stored);
  }
  if (auto mesh = NavMesh::Load(input)) {
    NavMeshHit hit;
    NavMeshPath path;
    mesh->SamplePosition(ormo::Vector3(0), 100, kAllAreas, &hit);
    mesh->Raycast(ormo::Vector3(0), ormo::Vector3(10, 0, 10), kAllAreas, &hit);
    mesh->CalculatePath(ormo::Vector3(0), ormo::Vector3(10, 0, 10), kAllAreas, path);
  }
  return 0;
}
