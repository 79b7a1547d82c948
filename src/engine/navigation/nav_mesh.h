// A loaded navigation mesh and the questions asked of it: the nearest point on the mesh, a straight walk
// along it to the first blocking edge, and paths between two points.
//
// A mesh is an asset, loaded from the stored form that BakeNavMesh makes; a damaged one is refused before
// the query library sees it. The engine's current mesh is Navigation's; an empty world (no mesh) gives no
// point, no path, and walks that are not blocked. Main thread only: a mesh keeps one query state.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/navigation/nav_mesh_bake.h"

namespace ormo::engine {

inline constexpr int kAllAreas = -1;

struct NavMeshHit {
  Vector3 position{0};
  Vector3 normal{0};
  float distance = 0;
  int mask = 0;  // the area bit of the polygon found
  bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// A path's corners, in storage made once: queries into it do not allocate.
class NavMeshPath {
 public:
  static constexpr int kMaxCorners = 256;

  NavMeshPath();

  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  // Corner 0 is the start; the last is the end, or the nearest reachable point for a partial path.
  std::span<const Vector3> corners() const { return {corners_.data(), static_cast<std::size_t>(count_)}; }
  // Copies up to `into.size()` corners; returns how many.
  int GetCorners(std::span<Vector3> into) const;
  void Clear();

 private:
  friend class NavMesh;
  std::vector<Vector3> corners_;
  std::vector<std::uint8_t> flags_;
  int count_ = 0;
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Null, with a log line naming the fault, for data that is not a whole, undamaged mesh.
  static std::shared_ptr<NavMesh> Load(std::span<const std::uint8_t> data);

  // The number of an area by name ("Walkable", "Not Walkable", "Jump" and those the source named), or -1.
  int GetAreaFromName(std::string_view name) const;
  const NavMeshBakeSettings& settings() const { return settings_; }

  // The nearest point on the mesh within `max_distance` of `position`, over the areas in `area_mask`.
  bool SamplePosition(const Vector3& position, float max_distance, int area_mask, NavMeshHit* hit);
  // Walks straight along the mesh from `from` toward `to`. True, with the point where the walk is
  // blocked, when an edge or an area outside the mask stops it; false, with `to`, when nothing does. A
  // start off the mesh is blocked at once.
  bool Raycast(const Vector3& from, const Vector3& to, int area_mask, NavMeshHit* hit);
  // False, with an invalid path, when either end is off the mesh.
  bool CalculatePath(const Vector3& from, const Vector3& to, int area_mask, NavMeshPath& path);

  struct Internals;
  Internals& internals() { return *internals_; }

 private:
  NavMesh();

  std::unique_ptr<Internals> internals_;
  NavMeshBakeSettings settings_;
  std::vector<std::pair<int, std::string>> area_names_;
};

// The engine's current navigation mesh, and the queries that scripts and agents make of it.
class Navigation {
 public:
  static void SetMesh(std::shared_ptr<NavMesh> mesh);
  static const std::shared_ptr<NavMesh>& mesh();

  static bool SamplePosition(const Vector3& position, NavMeshHit* hit, float max_distance, int area_mask);
  static bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit* hit, int area_mask);
  static bool CalculatePath(const Vector3& from, const Vector3& to, int area_mask, NavMeshPath& path);
  static int GetAreaFromName(std::string_view name);
};

}  // namespace ormo::engine
