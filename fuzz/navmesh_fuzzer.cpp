// The navigation mesh reader against arbitrary bytes. By the first byte: the stored mesh itself; a tile,
// framed with a sound header and checksum, so that the fuzzer reaches the checks of the tile and not only
// those of the frame; or a sound baked tile with the input written over part of it, framed soundly, so that
// near-valid data reaches the query library. Loading must refuse or succeed, and the mesh answer queries,
// but never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_bake.h"
#include "engine/navigation/nav_mesh_format.h"

namespace {

using namespace ormo::engine;

const bool kQuiet = [] {
  Log::SetEnabled(false);
  return true;
}();

// A floor with a wall and a link: a tile with polygons, details, a tree and an off-mesh connection.
const StoredNavMesh& Baked() {
  static const StoredNavMesh baked = [] {
    NavMeshSource source;
    auto quad = [&](ormo::Vector3 a, ormo::Vector3 b, ormo::Vector3 c, ormo::Vector3 d) {
      const auto base = static_cast<uint32_t>(source.vertices.size());
      source.vertices.insert(source.vertices.end(), {a, b, c, d});
      source.indices.insert(source.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10});
    quad({-0.5f, 0, -10}, {-0.5f, 3, -10}, {-0.5f, 3, 4}, {-0.5f, 0, 4});
    source.links.push_back({{5, 0, 0}, {8, 0, 5}});
    StoredNavMesh stored;
    DecodeNavMesh(BakeNavMesh(source), stored);
    return stored;
  }();
  return baked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> input;
  if (data[0] % 3 == 0) {
    input.assign(data + 1, data + size);
  } else if (data[0] % 3 == 1) {
    StoredNavMesh stored;
    stored.area_flags[0] = 1;
    stored.tile.assign(data + 1, data + size);
    input = EncodeNavMesh(stored);
  } else {
    StoredNavMesh stored = Baked();
    if (size >= 3 && !stored.tile.empty()) {
      const size_t at = (size_t{data[1]} << 8 | data[2]) % stored.tile.size();
      for (size_t i = 3; i < size && at + i - 3 < stored.tile.size(); ++i) stored.tile[at + i - 3] = data[i];
    }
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
