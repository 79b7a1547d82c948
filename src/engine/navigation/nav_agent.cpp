/*
 * Walks an agent over the current mesh by keeping a Detour path corridor and the agent's own
 * position in step. SetDestination fills the corridor with polygons, and each Update takes the
 * next few corners from it, chooses a speed, moves the corridor and reads the position back. At an
 * off-mesh link the corridor jumps to the far side first, while the position crosses in
 * TraverseLink until CompleteOffMeshLink joins the two again. Polygon references belong to one
 * mesh, so the methods that use the corridor first check for a changed mesh, and those that move
 * or plan for the agent place it anew with Warp, which drops its path.
 */
#include "engine/navigation/nav_agent.h"

#include <DetourPathCorridor.h>

#include <cmath>

#include "engine/navigation/nav_mesh_internals.h"

namespace ormo::engine {
namespace {

constexpr int kMaxPathPolygons = 256;
// Nearer than this, a corner counts as reached.
constexpr float kArrived = 1e-3f;
constexpr float kMaxStep = 10;    // seconds; a longer pause is walked as this
constexpr float kMaxMove = 1e5f;  // units; a longer Move is refused
// Braking never slows an agent below this, so that it arrives in a few frames.
constexpr float kMinBrakingSpeed = 0.1f;

// A setting that is not a number, or below 0, counts as 0.
float Sane(float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0; }

float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Vector2(b.x - a.x, b.z - a.z)); }

}  // namespace

// Defined here so that the header needs no Detour types.
struct NavAgent::Corridor {
  dtPathCorridor path;
  Corridor() { path.init(kMaxPathPolygons); }
};

NavAgent::NavAgent() : corridor_(std::make_unique<Corridor>()) {}
// The destructor must be defined where Corridor is complete, since unique_ptr deletes it.
NavAgent::~NavAgent() = default;

// The agent shares ownership of its mesh, so a new mesh cannot reuse the old address and pass for
// the same one.
bool NavAgent::MeshChanged() const { return mesh_ != Navigation::mesh(); }

bool NavAgent::Warp(const Vector3& position) {
  ResetPath();
  on_link_ = false;
  current_link_ = {};
  velocity_ = Vector3(0);
  mesh_ = Navigation::mesh();
  on_mesh_ = false;
  if (!IsFinite(position)) return false;
  // Kept even when no mesh is near, so that Update can try again from here once the mesh changes.
  position_ = position;
  if (!mesh_) return false;
  NavMesh::Internals& in = mesh_->internals();
  Vector3 nearest;
  // Built from area_mask on each call, so a changed mask counts from the next step.
  const dtQueryFilter filter = in.Filter(area_mask);
  const dtPolyRef polygon = in.Nearest(position, EndSearchExtents(mesh_->settings()), filter, nearest);
  if (!polygon) return false;
  corridor_->path.reset(polygon, &nearest.x);
  position_ = nearest;
  on_mesh_ = true;
  return true;
}

void NavAgent::ResetPath() {
  has_path_ = false;
  path_status_ = NavMeshPathStatus::Invalid;
  remaining_distance_ = 0;
  next_link_ = {};
  steering_target_ = position_;
  desired_velocity_ = Vector3(0);
  // The corridor shrinks to the polygon under the agent, which keeps it placed on the mesh without
  // a path.
  if (on_mesh_) corridor_->path.reset(corridor_->path.getFirstPoly(), &position_.x);
}

bool NavAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
  if (!on_mesh_ || !mesh_ || MeshChanged()) {
    path.Clear();
    return false;
  }
  return mesh_->CalculatePath(position_, target, area_mask, path);
}

bool NavAgent::SetDestination(const Vector3& target) {
  // This drops the old path, even if the new target is then refused.
  if (MeshChanged()) Warp(position_);
  if (!on_mesh_ || on_link_ || !IsFinite(target)) return false;
  NavMesh::Internals& in = mesh_->internals();
  const dtQueryFilter filter = in.Filter(area_mask);
  Vector3 end;
  const dtPolyRef end_polygon = in.Nearest(target, EndSearchExtents(mesh_->settings()), filter, end);
  if (!end_polygon) return false;
  const auto [count, partial] =
      in.FindPolygons(corridor_->path.getFirstPoly(), end_polygon, position_, end, filter);
  if (count == 0) return false;
  corridor_->path.setCorridor(&end.x, in.polygons.data(), count);
  destination_ = end;
  has_path_ = true;
  path_status_ = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  FindCorners();
  return true;
}

// Refreshes what depends on the corridor: corners, remaining distance, steering target and next
// link. Returns the number of corners, at most kMaxCorners; entries past it are stale.
int NavAgent::FindCorners() {
  NavMesh::Internals& in = mesh_->internals();
  const dtQueryFilter filter = in.Filter(area_mask);
  dtPolyRef polygons[kMaxCorners];
  const int count = corridor_->path.findCorners(&corners_[0].x, corner_flags_.data(), polygons, kMaxCorners,
                                                in.query, &filter);
  for (int i = 0; i < count; ++i) corner_polygons_[i] = polygons[i];

  // Along the corners, then straight on to the destination when the corners stop short of it.
  remaining_distance_ = 0;
  Vector3 from = position_;
  for (int i = 0; i < count; ++i) {
    remaining_distance_ += glm::distance(from, corners_[i]);
    from = corners_[i];
  }
  // With more corners ahead than fit, the straight last piece makes the distance a lower bound.
  if (count == 0 || !(corner_flags_[count - 1] & DT_STRAIGHTPATH_END))
    remaining_distance_ += glm::distance(from, destination_);
  steering_target_ = count > 0 ? corners_[0] : destination_;

  next_link_ = {};
  for (int i = 0; i < count; ++i) {
    if (!(corner_flags_[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) continue;
    const dtOffMeshConnection* link = in.mesh->getOffMeshConnectionByRef(polygons[i]);
    if (!link) break;
    const Vector3 a(link->pos[0], link->pos[1], link->pos[2]);
    const Vector3 b(link->pos[3], link->pos[4], link->pos[5]);
    // A link may be entered from either end; the end nearer the corner is the start.
    const bool forward = glm::distance(a, corners_[i]) <= glm::distance(b, corners_[i]);
    next_link_ = {forward ? a : b, forward ? b : a, true};
    break;
  }
  return count;
}

void NavAgent::TraverseLink(float delta) {
  if (!auto_traverse_off_mesh_link) {
    velocity_ = Vector3(0);
    return;
  }
  const float length = glm::distance(current_link_.start_pos, current_link_.end_pos);
  link_progress_ += Sane(speed) * delta;
  // A link of length 0 ends here at once, so the division below is by a positive length. At speed
  // 3.5 a link of 2 units is 0.875 crossed after half a second.
  if (link_progress_ >= length) return CompleteOffMeshLink();
  position_ = LerpUnclamped(current_link_.start_pos, current_link_.end_pos, link_progress_ / length);
  velocity_ = Normalize(current_link_.end_pos - current_link_.start_pos) * Sane(speed);
}

void NavAgent::CompleteOffMeshLink() {
  if (!on_link_) return;
  on_link_ = false;
  // The corridor has stood at the far end since the crossing began.
  position_ = Vector3(corridor_->path.getPos()[0], corridor_->path.getPos()[1], corridor_->path.getPos()[2]);
  current_link_ = {};
  velocity_ = Vector3(0);
  if (has_path_) FindCorners();
}

void NavAgent::Update(float delta) {
  if (!std::isfinite(delta) || delta <= 0) return;
  delta = std::min(delta, kMaxStep);
  if (MeshChanged()) Warp(position_);
  if (!on_mesh_) return;
  if (on_link_) return TraverseLink(delta);
  desired_velocity_ = Vector3(0);
  if (!has_path_ || is_stopped) {
    velocity_ = Vector3(0);
    return;
  }
  const int count = FindCorners();
  if (count == 0) {
    velocity_ = Vector3(0);
    return;
  }
  const Vector3 corner = corners_[0];
  const bool last = corner_flags_[count - 1] & DT_STRAIGHTPATH_END;
  const bool link_next = corner_flags_[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION;
  const float to_corner = FlatDistance(position_, corner);

  if (link_next && to_corner <= std::max(kArrived, 0.05f)) {
    NavMesh::Internals& in = mesh_->internals();
    dtPolyRef refs[2];
    float start[3], end[3];
    // On success the corridor is already beyond the link and later updates go to TraverseLink. On
    // failure the agent walks on as usual.
    if (corridor_->path.moveOverOffmeshConnection(static_cast<dtPolyRef>(corner_polygons_[0]), refs, start,
                                                  end, in.query)) {
      on_link_ = true;
      link_progress_ = 0;
      current_link_ = {Vector3(start[0], start[1], start[2]), Vector3(end[0], end[1], end[2]), true};
      position_ = current_link_.start_pos;
      velocity_ = Vector3(0);
      FindCorners();
      // The corners now start beyond the link; a further link is reported only after this one is
      // completed.
      next_link_ = {};
      return;
    }
  }
  // The path is kept, so the agent walks on if stopping_distance shrinks.
  if (last && remaining_distance_ <= std::max(Sane(stopping_distance), kArrived)) {
    velocity_ = Vector3(0);
    return;
  }

  // The agent always heads for its steering target; only its speed takes time to change. It brakes so as to
  // stand still where it must stop: at the end, or at a link's start.
  const bool must_stop = (count == 1 && last) || link_next;
  float top = Sane(speed);
  if (auto_braking && must_stop) {
    const float left = link_next ? to_corner : std::max(0.0f, remaining_distance_ - Sane(stopping_distance));
    // From v squared = 2 * acceleration * distance: at acceleration 8 with 0.25 units left, the
    // top speed is 2.
    top = std::min(top, std::max(kMinBrakingSpeed, std::sqrt(2 * Sane(acceleration) * left)));
  }
  Vector3 heading = corner - position_;
  heading.y = 0;
  const Vector3 direction = Normalize(heading);
  desired_velocity_ = direction * top;
  const float current = glm::length(Vector2(velocity_.x, velocity_.z));
  const float now = MoveTowards(current, top, Sane(acceleration) * delta);
  velocity_ = direction * now;
  Vector3 step = velocity_ * delta;
  // A long frame would otherwise carry the agent past its stop.
  if (must_stop && glm::length(step) >= to_corner) step = corner - position_;
  step.y = 0;

  NavMesh::Internals& in = mesh_->internals();
  const dtQueryFilter filter = in.Filter(area_mask);
  const Vector3 wanted = position_ + step;
  // The corridor holds the move to the mesh and may end short of `wanted`, so the position is read
  // back from it.
  corridor_->path.movePosition(&wanted.x, in.query, &filter);
  const float* moved = corridor_->path.getPos();
  position_ = Vector3(moved[0], moved[1], moved[2]);
}

void NavAgent::Move(const Vector3& offset) {
  if (MeshChanged()) Warp(position_);
  // On a link the corridor is already at the far end, so moving it would not match the agent's
  // position.
  if (!on_mesh_ || on_link_ || !IsFinite(offset) || SquaredMagnitude(offset) > kMaxMove * kMaxMove) return;
  NavMesh::Internals& in = mesh_->internals();
  const dtQueryFilter filter = in.Filter(area_mask);
  const Vector3 wanted = position_ + offset;
  corridor_->path.movePosition(&wanted.x, in.query, &filter);
  const float* moved = corridor_->path.getPos();
  position_ = Vector3(moved[0], moved[1], moved[2]);
  if (!has_path_) steering_target_ = position_;
}

}  // namespace ormo::engine
