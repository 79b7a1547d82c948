/*
 * Loads a stored navigation mesh into Detour and answers queries on it: nearest point, straight
 * line and path. Load decodes the data, hands its single tile to a Detour mesh and attaches a
 * query object; NavMesh's methods then build an area filter, snap their points to polygons with
 * Nearest and search from there. Searches write their polygons to one buffer in Internals, so a
 * result holds only until the next search, and calls on one mesh must not overlap. Navigation
 * keeps the current mesh and forwards to it, with a defined answer when there is none.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_format.h"
#include "engine/navigation/nav_mesh_internals.h"

namespace ormo::engine {
namespace {

// Coordinates beyond this are refused: the query library works in single floats on a bounded world.
constexpr float kMaxCoordinate = 1e7f;
// An infinite search distance is cut to this.
constexpr float kMaxSearch = 1e6f;

bool Usable(const Vector3& v) {
  return IsFinite(v) && std::abs(v.x) <= kMaxCoordinate && std::abs(v.y) <= kMaxCoordinate &&
         std::abs(v.z) <= kMaxCoordinate;
}

// Fallback names, searched after the mesh's own.
const std::pair<int, std::string_view> kBuiltInAreas[] = {
    {kWalkableArea, "Walkable"}, {kNotWalkableArea, "Not Walkable"}, {kJumpArea, "Jump"}};

}  // namespace

NavMesh::Internals::~Internals() {
  // The query points into the mesh, so it goes first. Either may be null after a failed Load,
  // which Detour's free functions accept.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

// Turns a mask of areas into the polygon flags Detour tests. A mask of 5 selects areas 0 and 2 and
// joins their flags; a mask of 0 lets no polygon through.
dtQueryFilter NavMesh::Internals::Filter(int area_mask) const {
  std::uint16_t include = 0;
  for (int area = 0; area < kAreaCount; ++area)
    if (static_cast<unsigned>(area_mask) >> area & 1u) include |= area_flags[area];
  dtQueryFilter filter;
  filter.setIncludeFlags(include);
  filter.setExcludeFlags(0);
  return filter;
}

// Returns 0 both for a failed query and for nothing found, and writes `nearest` only on success.
dtPolyRef NavMesh::Internals::Nearest(const Vector3& position, const Vector3& half_extents,
                                      const dtQueryFilter& filter, Vector3& nearest) const {
  dtPolyRef polygon = 0;
  float point[3];
  if (dtStatusFailed(query->findNearestPoly(&position.x, &half_extents.x, &filter, &polygon, point)))
    return 0;
  if (!polygon) return 0;
  // The query library clamps the search box into each tile's height range, so a point far above or below
  // a tile still meets its polygons: keep only what lies within the box.
  if (std::abs(point[1] - position.y) > half_extents.y) return 0;
  nearest = Vector3(point[0], point[1], point[2]);
  return polygon;
}

// Leaves the path in `polygons` and returns its length, 0 on failure. `end` is also an output: on
// a partial path it moves to where the path can really finish.
NavMesh::Internals::PolygonPath NavMesh::Internals::FindPolygons(dtPolyRef start_polygon,
                                                                 dtPolyRef end_polygon, const Vector3& start,
                                                                 Vector3& end, const dtQueryFilter& filter) {
  int count = 0;
  const dtStatus status = query->findPath(start_polygon, end_polygon, &start.x, &end.x, &filter,
                                          polygons.data(), &count, kMaxPolygons);
  if (dtStatusFailed(status) || count == 0) return {};
  // The second test also catches a path cut short because the buffer was full.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polygons[count - 1] != end_polygon;
  if (partial) {
    float closest[3];
    if (dtStatusSucceed(query->closestPointOnPoly(polygons[count - 1], &end.x, closest, nullptr)))
      end = Vector3(closest[0], closest[1], closest[2]);
  }
  return {count, partial};
}

int NavMesh::Internals::MaskOf(dtPolyRef polygon) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh->getTileAndPolyByRef(polygon, &tile, &poly))) return 0;
  // A mask with one bit: area 3 gives 8.
  return static_cast<int>(1u << poly->getArea());
}

// Both arrays get their full size once, so path searches write into them directly; count_ tells
// how much is valid.
NavMeshPath::NavMeshPath() : corners_(kMaxCorners), flags_(kMaxCorners) {}

int NavMeshPath::GetCorners(std::span<Vector3> into) const {
  // A span that is too small gets the first corners, and the return value is how many were
  // written.
  const int count = std::min(count_, static_cast<int>(into.size()));
  std::copy_n(corners_.begin(), count, into.begin());
  return count;
}

void NavMeshPath::Clear() {
  status = NavMeshPathStatus::Invalid;
  count_ = 0;
}

NavMesh::NavMesh() : internals_(std::make_unique<Internals>()) {}
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Load(std::span<const std::uint8_t> data) {
  StoredNavMesh stored;
  if (std::string fault = DecodeNavMesh(data, stored); !fault.empty()) {
    Log::Error("navigation mesh refused: {}", fault);
    return nullptr;
  }
  std::shared_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = stored.settings;
  mesh->area_names_ = std::move(stored.area_names);
  Internals& in = *mesh->internals_;
  in.area_flags = stored.area_flags;
  // Detour will release this block with dtFree, so it must come from dtAlloc.
  auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<int>(stored.tile.size()), DT_ALLOC_PERM));
  std::memcpy(tile, stored.tile.data(), stored.tile.size());
  // One tile as wide as the world: a search box of any size then visits that tile alone.
  dtMeshHeader header;
  // Copied out because the bytes need not be aligned for a header; the changed copy goes back into
  // the tile below.
  std::memcpy(&header, stored.tile.data(), sizeof header);
  dtNavMeshParams params{};
  std::copy(header.bmin, header.bmin + 3, params.orig);
  params.tileWidth = params.tileHeight = 4 * kMaxCoordinate;
  // Moves the grid's corner so that the world lies inside cell 0. For a mesh starting at x = 0,
  // the coordinates -1e7 and 1e7 fall 1e7 and 3e7 into a cell 4e7 wide.
  params.orig[0] -= 2 * kMaxCoordinate;
  params.orig[2] -= 2 * kMaxCoordinate;
  params.maxTiles = 1;
  params.maxPolys = std::max(1, header.polyCount);
  // The tile must name the one cell that lookups will visit.
  header.x = header.y = 0;
  std::memcpy(tile, &header, sizeof header);
  in.mesh = dtAllocNavMesh();
  if (!in.mesh || dtStatusFailed(in.mesh->init(&params)) ||
      dtStatusFailed(
          in.mesh->addTile(tile, static_cast<int>(stored.tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(tile);  // the mesh owns its tile only once it has taken it
    Log::Error("navigation mesh refused: its tile could not be set up");
    return nullptr;
  }
  in.query = dtAllocNavMeshQuery();
  // On failure the mesh object goes out of scope, and its Internals free the Detour mesh together
  // with the tile it now owns.
  if (!in.query || dtStatusFailed(in.query->init(in.mesh, Internals::kMaxNodes))) {
    Log::Error("navigation mesh refused: no memory for its queries");
    return nullptr;
  }
  return mesh;
}

// The mesh's own names come first, so they win over a built-in name that is the same. Unknown
// names give -1.
int NavMesh::GetAreaFromName(std::string_view name) const {
  for (const auto& [area, area_name] : area_names_)
    if (area_name == name) return area;
  for (const auto& [area, area_name] : kBuiltInAreas)
    if (area_name == name) return area;
  return -1;
}

bool NavMesh::SamplePosition(const Vector3& position, float max_distance, int area_mask, NavMeshHit* hit) {
  // Cleared before the checks, so a false return leaves no old result behind.
  if (hit) *hit = {};
  // Written as a negation so that a NaN distance is refused too.
  if (!Usable(position) || !(max_distance >= 0)) return false;
  const float reach = std::min(max_distance, kMaxSearch);
  const dtQueryFilter filter = internals_->Filter(area_mask);
  Vector3 nearest;
  const dtPolyRef polygon = internals_->Nearest(position, Vector3(reach), filter, nearest);
  if (!polygon) return false;
  const float distance = glm::distance(position, nearest);
  // The search box reaches further at its corners than the radius: with a reach of 1, a point 0.9
  // away on both x and z is 1.27 away.
  if (distance > reach) return false;
  if (hit) *hit = {nearest, kUp, distance, internals_->MaskOf(polygon), true};
  return true;
}

// True means that the line is blocked. The hit starts out as a clear line ending at `to` and is
// overwritten only when something stops it.
bool NavMesh::Raycast(const Vector3& from, const Vector3& to, int area_mask, NavMeshHit* hit) {
  if (hit) *hit = {to, Vector3(0), glm::distance(from, to), 0, false};
  if (!Usable(from) || !Usable(to)) return false;
  Internals& in = *internals_;
  const dtQueryFilter filter = in.Filter(area_mask);
  Vector3 start;
  const dtPolyRef start_polygon = in.Nearest(from, EndSearchExtents(settings_), filter, start);
  // A start with no mesh near it counts as blocked on the spot, at distance 0.
  if (!start_polygon) {
    if (hit) *hit = {from, Vector3(0), 0, 0, true};
    return true;
  }
  float t = 0;
  float normal[3] = {0, 0, 0};
  int visited = 0;
  if (dtStatusFailed(in.query->raycast(start_polygon, &start.x, &to.x, &filter, &t, normal,
                                       in.polygons.data(), &visited, Internals::kMaxPolygons)))
    return false;
  // Detour reports a ray that met no wall this way; otherwise t is the fraction of the line
  // covered.
  if (t == FLT_MAX) return false;
  Vector3 point = LerpUnclamped(start, to, t);
  if (visited > 0) {
    float height = point.y;
    // The ray runs in the xz plane, so the height comes from the last polygon it entered. If that
    // fails, the height along the line stays.
    if (dtStatusSucceed(in.query->getPolyHeight(in.polygons[visited - 1], &point.x, &height)))
      point.y = height;
  }
  if (hit)
    *hit = {point, Vector3(normal[0], normal[1], normal[2]), glm::distance(from, point),
            visited > 0 ? in.MaskOf(in.polygons[visited - 1]) : 0, true};
  return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int area_mask, NavMeshPath& path) {
  path.Clear();
  if (!Usable(from) || !Usable(to)) return false;
  Internals& in = *internals_;
  const dtQueryFilter filter = in.Filter(area_mask);
  const Vector3 extents = EndSearchExtents(settings_);
  Vector3 start, end;
  const dtPolyRef start_polygon = in.Nearest(from, extents, filter, start);
  const dtPolyRef end_polygon = in.Nearest(to, extents, filter, end);
  if (!start_polygon || !end_polygon) return false;

  const auto [count, partial] = in.FindPolygons(start_polygon, end_polygon, start, end, filter);
  if (count == 0) return false;
  int corners = 0;
  // Pulls the polygon path taut into corners. Count and status are set only after this succeeds,
  // so a failure leaves the path cleared.
  if (dtStatusFailed(in.query->findStraightPath(&start.x, &end.x, in.polygons.data(), count,
                                                &path.corners_[0].x, path.flags_.data(), nullptr, &corners,
                                                NavMeshPath::kMaxCorners)) ||
      corners == 0)
    return false;
  path.count_ = corners;
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

namespace {
Global<std::shared_ptr<NavMesh>> current_mesh;
}

// Agents notice the swap by comparing pointers. The old mesh lives on while something still holds
// it.
void Navigation::SetMesh(std::shared_ptr<NavMesh> mesh) { *current_mesh = std::move(mesh); }
const std::shared_ptr<NavMesh>& Navigation::mesh() { return *current_mesh; }

bool Navigation::SamplePosition(const Vector3& position, NavMeshHit* hit, float max_distance, int area_mask) {
  if (const auto& mesh = *current_mesh) return mesh->SamplePosition(position, max_distance, area_mask, hit);
  if (hit) *hit = {};
  return false;
}

bool Navigation::Raycast(const Vector3& from, const Vector3& to, NavMeshHit* hit, int area_mask) {
  if (const auto& mesh = *current_mesh) return mesh->Raycast(from, to, area_mask, hit);
  // With no mesh nothing blocks the line; the distance is measured only between finite points, so
  // it cannot become NaN from bad input.
  if (hit) *hit = {to, Vector3(0), IsFinite(from) && IsFinite(to) ? glm::distance(from, to) : 0, 0, false};
  return false;
}

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, int area_mask, NavMeshPath& path) {
  if (const auto& mesh = *current_mesh) return mesh->CalculatePath(from, to, area_mask, path);
  path.Clear();
  return false;
}

int Navigation::GetAreaFromName(std::string_view name) {
  if (const auto& mesh = *current_mesh) return mesh->GetAreaFromName(name);
  // The built-in areas can be looked up before a mesh is set.
  for (const auto& [area, area_name] : kBuiltInAreas)
    if (area_name == name) return area;
  return -1;
}

}  // namespace ormo::engine
