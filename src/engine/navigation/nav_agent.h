// An agent that walks the current navigation mesh: it plans a path to a destination, steers along its
// corners with a top speed and an acceleration, brakes to stop short by its stopping distance, and crosses
// off-mesh links, waiting at one until told it has been crossed unless it crosses by itself.
//
// The agent keeps its own position (next_position); its owner copies that to the transform when it wants
// the agent to lead, or moves the agent (Move, Warp) when it leads itself. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/navigation/nav_mesh.h"

namespace ormo::engine {

struct OffMeshLinkData {
  Vector3 start_pos{0};
  Vector3 end_pos{0};
  bool valid = false;
};

class NavAgent {
 public:
  NavAgent();
  ~NavAgent();
  NavAgent(const NavAgent&) = delete;
  NavAgent& operator=(const NavAgent&) = delete;

  float speed = 3.5f;         // units a second
  float acceleration = 8;     // units a second, each second
  float angular_speed = 120;  // degrees a second; for the owner's turning
  float stopping_distance = 0;
  float radius = 0.5f;
  float height = 2;
  float base_offset = 0;
  bool auto_braking = true;
  bool auto_traverse_off_mesh_link = true;
  int area_mask = kAllAreas;
  // A stopped agent keeps its path and stands still.
  bool is_stopped = false;

  // Puts the agent on the current mesh's nearest point. False, and off the mesh, when there is none near.
  bool Warp(const Vector3& position);
  // Plans a path from where the agent stands. False, with the path left as it was, when the agent is off
  // the mesh or the destination has no mesh near it. An unreachable destination gives a partial path.
  bool SetDestination(const Vector3& target);
  void ResetPath();
  // Plans without following.
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
  // Steps the walk by `delta` seconds.
  void Update(float delta);
  // Moves the agent by `offset`, held to the mesh.
  void Move(const Vector3& offset);
  // Ends the crossing of the link the agent is on: it stands at the link's end.
  void CompleteOffMeshLink();

  const Vector3& next_position() const { return position_; }
  const Vector3& destination() const { return destination_; }
  const Vector3& velocity() const { return velocity_; }
  const Vector3& desired_velocity() const { return desired_velocity_; }
  const Vector3& steering_target() const { return steering_target_; }
  float remaining_distance() const { return remaining_distance_; }
  bool has_path() const { return has_path_; }
  bool path_pending() const { return false; }  // paths are planned at once
  NavMeshPathStatus path_status() const { return path_status_; }
  bool is_on_nav_mesh() const { return on_mesh_; }
  bool is_on_off_mesh_link() const { return on_link_; }
  const OffMeshLinkData& current_off_mesh_link_data() const { return current_link_; }
  const OffMeshLinkData& next_off_mesh_link_data() const { return next_link_; }

 private:
  struct Corridor;
  static constexpr int kMaxCorners = 4;

  bool MeshChanged() const;
  int FindCorners();
  void TraverseLink(float delta);

  std::unique_ptr<Corridor> corridor_;
  std::shared_ptr<NavMesh> mesh_;
  Vector3 position_{0};
  Vector3 destination_{0};
  Vector3 velocity_{0};
  Vector3 desired_velocity_{0};
  Vector3 steering_target_{0};
  float remaining_distance_ = 0;
  bool has_path_ = false;
  bool on_mesh_ = false;
  bool on_link_ = false;
  float link_progress_ = 0;  // units along the link crossed so far
  NavMeshPathStatus path_status_ = NavMeshPathStatus::Invalid;
  OffMeshLinkData current_link_;
  OffMeshLinkData next_link_;
  std::array<Vector3, kMaxCorners> corners_{};
  std::array<std::uint8_t, kMaxCorners> corner_flags_{};
  std::array<std::uint64_t, kMaxCorners> corner_polygons_{};
};

}  // namespace ormo::engine
