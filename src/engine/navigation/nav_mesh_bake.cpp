/*
 * Turns triangles and off-mesh links into the stored bytes of a navigation mesh. BakeNavMesh first
 * refuses bad input, then converts the agent's sizes to whole cells and runs Recast's chain:
 * height field, compact field, regions, contours, polygons and height detail. Each stage reads
 * what earlier ones made, so their order is fixed. Polygon areas are then mapped to flags, Detour
 * lays everything out as one tile, and EncodeNavMesh makes the final bytes. A step that fails
 * throws an Error, so no partial mesh is returned.
 */
#include "engine/navigation/nav_mesh_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/error.h"
#include "engine/navigation/nav_mesh_format.h"

namespace ormo::engine {
namespace {

// Bigger grids would need more memory than a bake should take.
constexpr long long kMaxCells = 1 << 24;
constexpr int kMaxVertsPerPolygon = 6;
constexpr float kMaxEdgeLength = 12;  // units
// In cells, not units: how far a simplified outline may stray from the traced one. At a cell size
// of 0.25 that is 0.325 units.
constexpr float kMaxSimplificationError = 1.3f;
// Becomes a cell count by dividing by the square of the cell size: at 0.25, 20 / 0.0625 is 320
// cells.
constexpr float kMergeRegionArea = 20;  // square units

// Each Recast type has its own free function. Overloading picks the right one, so a single deleter
// serves every Owned pointer, also when a later step throws.
struct FreeRecast {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, FreeRecast>;

// Turns the false that Recast and Detour return on failure into an exception. The step completes
// the phrase "failed while", so word it as an activity.
void Check(bool ok, const char* step) {
  if (!ok) throw Error("baking the navigation mesh failed while {}; try a larger cell size", step);
}

// Runs before anything reaches Recast, which takes raw pointers and trusts the indices. An empty
// triangle list passes here and is refused by BakeNavMesh.
void CheckSource(const NavMeshSource& source, const NavMeshBakeSettings& settings) {
  if (source.indices.size() % 3 != 0)
    throw Error("navigation source: {} indices make no whole triangles", source.indices.size());
  for (const std::uint32_t index : source.indices)
    if (index >= source.vertices.size())
      throw Error("navigation source: index {} points past its {} vertices", index, source.vertices.size());
  for (const Vector3& v : source.vertices)
    if (!IsFinite(v)) throw Error("navigation source: a vertex is not a number");
  // Leaving areas empty is allowed and gives every triangle kWalkableArea; otherwise there must be
  // exactly one per triangle.
  if (!source.areas.empty() && source.areas.size() != source.indices.size() / 3)
    throw Error("navigation source: {} areas for {} triangles", source.areas.size(),
                source.indices.size() / 3);
  for (const std::uint8_t area : source.areas)
    if (area >= kAreaCount) throw Error("navigation source: area {} is not in 0 to {}", area, kAreaCount - 1);
  for (const OffMeshLinkSource& link : source.links)
    if (!IsFinite(link.start) || !IsFinite(link.end) || !std::isfinite(link.radius) || link.area < 0 ||
        link.area >= kAreaCount)
      throw Error("navigation source: an off-mesh link has a bad end, radius or area");
  for (const auto& [area, name] : source.area_names)
    if (area < 0 || area >= kAreaCount || name.empty())
      throw Error("navigation source: area name \"{}\" for area {}", name, area);
  const float values[] = {settings.agent_radius, settings.agent_height, settings.max_climb,
                          settings.cell_size, settings.cell_height};
  for (const float v : values)
    if (!std::isfinite(v) || v < 0) throw Error("navigation bake settings must be numbers of 0 or more");
  // Both are divisors later on, so the 0 that the loop above accepts for a radius or climb cannot
  // be accepted here.
  if (!(settings.cell_size > 0) || !(settings.cell_height > 0))
    throw Error("navigation cell sizes must be above 0");
}

}  // namespace

std::vector<std::uint8_t> BakeNavMesh(const NavMeshSource& source, const NavMeshBakeSettings& settings) {
  CheckSource(source, settings);
  // Has to come before the vertex pointer is taken: one checked index proves that there is at
  // least one vertex, so vertices[0] exists.
  if (source.indices.empty()) throw Error("navigation source has no triangles: nothing is walkable");
  const int vertex_count = static_cast<int>(source.vertices.size());
  const int triangle_count = static_cast<int>(source.indices.size() / 3);
  const float* verts = &source.vertices[0].x;
  const int* tris = reinterpret_cast<const int*>(source.indices.data());

  rcConfig config{};
  config.cs = settings.cell_size;
  config.ch = settings.cell_height;
  config.walkableSlopeAngle = Clamp(settings.max_slope, 0, 90);
  // Height and radius round up while climb rounds down, so rounding errs toward leaving places
  // out. With cells of 0.3 each way, a height of 2 gives 7, a radius of 0.5 gives 2 and a climb of
  // 0.4 gives 1. Recast needs a height of at least 3 cells.
  config.walkableHeight = std::max(3, CeilToInt(settings.agent_height / config.ch));
  config.walkableClimb = FloorToInt(settings.max_climb / config.ch);
  config.walkableRadius = CeilToInt(settings.agent_radius / config.cs);
  config.maxEdgeLen = ToInt(kMaxEdgeLength / config.cs);
  config.maxSimplificationError = kMaxSimplificationError;
  config.minRegionArea = ToInt(settings.min_region_area / (config.cs * config.cs));
  config.mergeRegionArea = ToInt(kMergeRegionArea / (config.cs * config.cs));
  config.maxVertsPerPoly = kMaxVertsPerPolygon;
  config.detailSampleDist = config.cs * 6;
  config.detailSampleMaxError = config.ch;
  rcCalcBounds(verts, vertex_count, config.bmin, config.bmax);
  config.bmax[1] += settings.agent_height;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  // The product is taken as long long because two int sides can overflow. A grid of 5000 x 4000 is
  // 20,000,000 cells, over the limit of 16,777,216. Each side has its own limit because Recast's
  // polygon mesh keeps cell coordinates in 16 bits.
  if (static_cast<long long>(config.width) * config.height > kMaxCells || config.width > 0xfffe ||
      config.height > 0xfffe)
    throw Error("navigation bake: a grid of {} x {} cells is too large; raise the cell size", config.width,
                config.height);

  // Recast's area 0 means "not walkable": ours move up by one, and ours that mean not walkable go to 0.
  const float walkable_y = std::cos(config.walkableSlopeAngle * kDegToRad);
  std::vector<unsigned char> areas(triangle_count);
  for (int t = 0; t < triangle_count; ++t) {
    const Vector3& a = source.vertices[source.indices[3 * t]];
    const Vector3 normal = Normalize(glm::cross(source.vertices[source.indices[3 * t + 1]] - a,
                                                source.vertices[source.indices[3 * t + 2]] - a));
    const int area = source.areas.empty() ? kWalkableArea : source.areas[t];
    // Only the size of normal.y counts, so a triangle's winding does not matter. With a slope
    // limit of 45 degrees walkable_y is about 0.707: flat ground at 1 passes and a 60 degree ramp
    // at 0.5 does not. A walkable triangle of area 5 is handed over as 6.
    areas[t] = std::abs(normal.y) >= walkable_y && area != kNotWalkableArea
                   ? static_cast<unsigned char>(area + 1)
                   : RC_NULL_AREA;
  }

  rcContext context(false);
  Owned<rcHeightfield> solid(rcAllocHeightfield());
  Check(solid && rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                     config.cs, config.ch),
        "making the height field");
  Check(rcRasterizeTriangles(&context, verts, vertex_count, tris, areas.data(), triangle_count, *solid,
                             config.walkableClimb),
        "rasterising the triangles");
  // This filter makes low steps walkable again, so it runs first; the next two then take away
  // ledges and places too low to stand in.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  Owned<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  Check(compact && rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                                             *compact),
        "compacting the height field");
  // The later stages read only the compact form, so the larger structure is freed early.
  solid.reset();
  // Shrinking the floor by the radius here is what lets path queries treat the agent as a point.
  Check(rcErodeWalkableArea(&context, config.walkableRadius, *compact),
        "keeping the agent's radius off walls");
  Check(rcBuildDistanceField(&context, *compact), "measuring distances");
  // Regions are grown from the distance field just built. The 0 is the border size: the whole mesh
  // is one tile, with no neighbours to overlap.
  Check(rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea),
        "finding regions");
  Owned<rcContourSet> contours(rcAllocContourSet());
  Check(contours &&
            rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours),
        "tracing contours");
  Owned<rcPolyMesh> polys(rcAllocPolyMesh());
  Check(polys && rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys), "making polygons");
  Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  Check(detail && rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail),
        "adding height detail");
  // The steps above can succeed with an empty result, for instance when the agent's radius eats up
  // every floor.
  if (polys->npolys == 0) throw Error("navigation bake: nothing is walkable for an agent of this size");

  // Areas back to ours; each area in use gets one of the 16 polygon flags, by which queries filter.
  StoredNavMesh stored;
  stored.settings = settings;
  stored.area_names = source.area_names;
  std::vector<int> used;
  for (int i = 0; i < polys->npolys; ++i) {
    // Without this skip, 0 - 1 would wrap to 255 in the unsigned char below and be counted as an
    // area in use.
    if (polys->areas[i] == RC_NULL_AREA) continue;
    polys->areas[i] = static_cast<unsigned char>(polys->areas[i] - 1);
    used.push_back(polys->areas[i]);
  }
  // A link's area needs a flag even when no polygon has that area.
  for (const OffMeshLinkSource& link : source.links) used.push_back(link.area);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  if (used.size() > kMaxAreasInMesh)
    throw Error("navigation bake: {} areas are in use and a mesh holds {}", used.size(), kMaxAreasInMesh);
  // The bit comes from the area's place among those in use, not from its number: with areas 0, 2
  // and 5, area 5 has slot 2 and flag 4. The limit checked above keeps the shift inside the 16
  // bits of a flag.
  for (std::size_t slot = 0; slot < used.size(); ++slot)
    stored.area_flags[used[slot]] = static_cast<std::uint16_t>(1u << slot);
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = stored.area_flags[polys->areas[i]];

  // Parallel arrays with one entry per link, except link_verts with six floats per link. params
  // only points into them, as it does into polys and detail, so all of these must live until the
  // tile is made.
  std::vector<float> link_verts;
  std::vector<float> link_radii;
  std::vector<unsigned short> link_flags;
  std::vector<unsigned char> link_areas, link_directions;
  std::vector<unsigned int> link_ids;
  for (std::size_t i = 0; i < source.links.size(); ++i) {
    const OffMeshLinkSource& link = source.links[i];
    link_verts.insert(link_verts.end(),
                      {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
    // CheckSource lets a negative radius through; it becomes 0 here.
    link_radii.push_back(std::max(0.0f, link.radius));
    link_flags.push_back(stored.area_flags[link.area]);
    link_areas.push_back(static_cast<unsigned char>(link.area));
    link_directions.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    link_ids.push_back(static_cast<unsigned int>(i));
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.offMeshConVerts = link_verts.data();
  params.offMeshConRad = link_radii.data();
  params.offMeshConFlags = link_flags.data();
  params.offMeshConAreas = link_areas.data();
  params.offMeshConDir = link_directions.data();
  params.offMeshConUserID = link_ids.data();
  params.offMeshConCount = static_cast<int>(source.links.size());
  // These three are in units, unlike the cell counts of the same names in config.
  params.walkableHeight = settings.agent_height;
  params.walkableRadius = settings.agent_radius;
  params.walkableClimb = settings.max_climb;
  // Polygon vertices are stored as cell numbers counted from bmin, so Detour needs the same origin
  // and cell sizes to get positions back.
  std::copy(polys->bmin, polys->bmin + 3, params.bmin);
  std::copy(polys->bmax, polys->bmax + 3, params.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;

  unsigned char* tile = nullptr;
  int tile_size = 0;
  Check(dtCreateNavMeshData(&params, &tile, &tile_size), "laying out the tile");
  stored.tile.assign(tile, tile + tile_size);
  // Detour allocated the tile with its own allocator, so it is released with dtFree, once its
  // bytes are copied.
  dtFree(tile);
  return EncodeNavMesh(stored);
}

}  // namespace ormo::engine
