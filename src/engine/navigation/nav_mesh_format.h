// The stored form of a navigation mesh: a small header with a checksum, the bake settings, the area names
// and the area-to-flag table, then the query library's own tile. Reading checks every count and index of
// the tile, so that damaged or hostile data never reaches the library.
//
// Used by the bake (any thread) and by NavMesh::Load (main thread).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/nav_mesh_bake.h"

namespace ormo::engine {

struct StoredNavMesh {
  NavMeshBakeSettings settings;
  std::vector<std::pair<int, std::string>> area_names;
  std::array<std::uint16_t, kAreaCount> area_flags{};  // the polygon flag of each area; 0 for unused areas
  std::vector<std::uint8_t> tile;
};

std::vector<std::uint8_t> EncodeNavMesh(const StoredNavMesh& mesh);
// Returns an empty string on success, else what is wrong.
std::string DecodeNavMesh(std::span<const std::uint8_t> data, StoredNavMesh& mesh);
// Checks a tile as the query library lays it out. Returns an empty string when it is sound.
std::string ValidateNavTile(std::span<const std::uint8_t> tile);

}  // namespace ormo::engine
