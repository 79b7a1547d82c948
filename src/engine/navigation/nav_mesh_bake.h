// Baking a navigation mesh from a level's walkable triangles: where agents may stand and walk, the area
// each part belongs to, and the off-mesh links that join parts an agent must jump between.
//
// The content packer bakes each scene's mesh once; tests bake their own. Any thread may bake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace ormo::engine {

// Area numbers run from 0 to 31; a mesh may use at most 16 different ones.
inline constexpr int kWalkableArea = 0;
inline constexpr int kNotWalkableArea = 1;  // triangles of this area are left out of the mesh
inline constexpr int kJumpArea = 2;
inline constexpr int kAreaCount = 32;
inline constexpr int kMaxAreasInMesh = 16;

struct OffMeshLinkSource {
  Vector3 start{0};
  Vector3 end{0};
  float radius = 0.5f;  // how near an agent's path must pass its ends
  bool bidirectional = true;
  int area = kJumpArea;
};

struct NavMeshSource {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle, counter-clockwise seen from above is not needed
  std::vector<std::uint8_t> areas;     // one a triangle; empty: all walkable
  std::vector<OffMeshLinkSource> links;
  // Names of the areas beyond the three built in, by number.
  std::vector<std::pair<int, std::string>> area_names;
};

struct NavMeshBakeSettings {
  float agent_radius = 0.5f;
  float agent_height = 2;
  float max_climb = 0.4f;  // the highest step an agent walks up
  float max_slope = 45;    // degrees
  float cell_size = 0.2f;
  float cell_height = 0.1f;
  float min_region_area = 2;  // square units; smaller islands are dropped
};

// The mesh in the engine's own stored form, ready for NavMesh::Load. Throws Error when the source is
// damaged (an index past the vertices, an area out of range, too many areas) or nothing is walkable.
std::vector<std::uint8_t> BakeNavMesh(const NavMeshSource& source, const NavMeshBakeSettings& settings = {});

}  // namespace ormo::engine
