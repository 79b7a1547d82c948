// What a NavMesh holds of the query library, for the navigation classes alone.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <vector>

#include "engine/navigation/nav_mesh.h"

namespace ormo::engine {

struct NavMesh::Internals {
  static constexpr int kMaxNodes = 2048;
  static constexpr int kMaxPolygons = 256;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  std::array<std::uint16_t, kAreaCount> area_flags{};
  std::vector<dtPolyRef> polygons = std::vector<dtPolyRef>(kMaxPolygons);

  ~Internals();

  // A filter that lets through the areas of `area_mask` (bit n for area n).
  dtQueryFilter Filter(int area_mask) const;
  // The polygon nearest to `position` within a box of `half_extents`; 0 when none. Writes the nearest point.
  dtPolyRef Nearest(const Vector3& position, const Vector3& half_extents, const dtQueryFilter& filter,
                    Vector3& nearest) const;
  // The area mask bit of a polygon.
  int MaskOf(dtPolyRef polygon) const;
  struct PolygonPath {
    int count = 0;  // 0 when there is no path
    bool partial = false;
  };
  // The polygons from `start_polygon` to `end_polygon`, into `polygons`. When the path stops short, `end`
  // moves to the nearest point of its last polygon.
  PolygonPath FindPolygons(dtPolyRef start_polygon, dtPolyRef end_polygon, const Vector3& start, Vector3& end,
                           const dtQueryFilter& filter);
};

// Half extents of the box in which the ends of walks and paths are looked for on the mesh.
inline Vector3 EndSearchExtents(const NavMeshBakeSettings& settings) {
  return {std::max(1.0f, settings.agent_radius * 2), std::max(2.0f, settings.agent_height),
          std::max(1.0f, settings.agent_radius * 2)};
}

}  // namespace ormo::engine
