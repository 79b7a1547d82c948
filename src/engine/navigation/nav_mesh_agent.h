// NavMeshAgent: walks its scene object over the current navigation mesh. It plans paths to destinations,
// steers and brakes, and crosses off-mesh links; with updatePosition on it moves the transform, otherwise
// it only simulates where the object would go (nextPosition) and the owner moves the object.
//
// A disabled agent, or one off the mesh, reads as stopped and plans nothing; enabling seats it again where
// its transform stands, and disabling drops its path. Agents step in the frame's animation phase, after
// the animators. Main thread only.
#pragma once

#include "engine/navigation/nav_agent.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class NavMeshAgent final : public Component {
 public:
  float speed() const { return agent_.speed; }
  void SetSpeed(float value) { agent_.speed = saved_speed_ = value; }
  float angularSpeed() const { return agent_.angular_speed; }
  void SetAngularSpeed(float value) { agent_.angular_speed = saved_angular_speed_ = value; }
  float acceleration() const { return agent_.acceleration; }
  void SetAcceleration(float value) { agent_.acceleration = saved_acceleration_ = value; }
  float stoppingDistance() const { return agent_.stopping_distance; }
  void SetStoppingDistance(float value) { agent_.stopping_distance = saved_stopping_distance_ = value; }
  bool autoBraking() const { return agent_.auto_braking; }
  void SetAutoBraking(bool value) { agent_.auto_braking = value; }
  bool autoTraverseOffMeshLink() const { return agent_.auto_traverse_off_mesh_link; }
  void SetAutoTraverseOffMeshLink(bool value) {
    agent_.auto_traverse_off_mesh_link = saved_auto_traverse_ = value;
  }
  int areaMask() const { return agent_.area_mask; }
  void SetAreaMask(int value) { agent_.area_mask = saved_area_mask_ = value; }
  float radius() const { return agent_.radius; }
  void SetRadius(float value) { agent_.radius = saved_radius_ = value; }
  float height() const { return agent_.height; }
  void SetHeight(float value) { agent_.height = saved_height_ = value; }
  float baseOffset() const { return agent_.base_offset; }
  void SetBaseOffset(float value) { agent_.base_offset = saved_base_offset_ = value; }

  bool updatePosition = true;
  bool updateRotation = true;

  bool isStopped() const;
  void SetStopped(bool stopped) { agent_.is_stopped = stopped; }

  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return agent_.destination(); }
  void SetDestinationProperty(const Vector3& target) { SetDestination(target); }
  void ResetPath() { agent_.ResetPath(); }
  bool Warp(const Vector3& position);
  void Move(const Vector3& offset);
  void CompleteOffMeshLink() { agent_.CompleteOffMeshLink(); }
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

  Vector3 nextPosition() const;
  void SetNextPosition(const Vector3& position);
  Vector3 velocity() const { return agent_.velocity(); }
  Vector3 desiredVelocity() const { return agent_.desired_velocity(); }
  Vector3 steeringTarget() const { return agent_.steering_target(); }
  float remainingDistance() const { return agent_.remaining_distance(); }
  bool hasPath() const { return agent_.has_path(); }
  bool pathPending() const { return agent_.path_pending(); }
  NavMeshPathStatus pathStatus() const { return agent_.path_status(); }
  bool isOnNavMesh() const { return isActiveAndEnabled() && agent_.is_on_nav_mesh(); }
  bool isOnOffMeshLink() const { return agent_.is_on_off_mesh_link(); }
  OffMeshLinkData currentOffMeshLinkData() const { return agent_.current_off_mesh_link_data(); }
  OffMeshLinkData nextOffMeshLinkData() const { return agent_.next_off_mesh_link_data(); }

  void OnEnable() override;
  void OnDisable() override;

  // The agents' part of the animation phase.
  static void StepAll();

  static void Describe(auto& type) {
    type.Named("NavMeshAgent");
    type.Base(of<Component>);
    type.Saved("updatePosition", &NavMeshAgent::updatePosition);
    type.Saved("updateRotation", &NavMeshAgent::updateRotation);
    type.Saved("speed", &NavMeshAgent::saved_speed_);
    type.Saved("acceleration", &NavMeshAgent::saved_acceleration_);
    type.Saved("angularSpeed", &NavMeshAgent::saved_angular_speed_);
    type.Saved("stoppingDistance", &NavMeshAgent::saved_stopping_distance_);
    type.Saved("radius", &NavMeshAgent::saved_radius_);
    type.Saved("height", &NavMeshAgent::saved_height_);
    type.Saved("baseOffset", &NavMeshAgent::saved_base_offset_);
    type.Saved("autoTraverseOffMeshLink", &NavMeshAgent::saved_auto_traverse_);
    type.Saved("areaMask", &NavMeshAgent::saved_area_mask_);
    type.Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed);
    type.Property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::SetAngularSpeed);
    type.Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration);
    type.Property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::SetStoppingDistance);
    type.Property("autoBraking", &NavMeshAgent::autoBraking, &NavMeshAgent::SetAutoBraking);
    type.Property("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink,
                  &NavMeshAgent::SetAutoTraverseOffMeshLink);
    type.Property("areaMask", &NavMeshAgent::areaMask, &NavMeshAgent::SetAreaMask);
    type.Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius);
    type.Property("height", &NavMeshAgent::height, &NavMeshAgent::SetHeight);
    type.Property("baseOffset", &NavMeshAgent::baseOffset, &NavMeshAgent::SetBaseOffset);
    type.Property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetStopped);
    type.Property("destination", &NavMeshAgent::destination, &NavMeshAgent::SetDestinationProperty);
    type.Property("nextPosition", &NavMeshAgent::nextPosition, &NavMeshAgent::SetNextPosition);
    type.Property("velocity", &NavMeshAgent::velocity);
    type.Property("desiredVelocity", &NavMeshAgent::desiredVelocity);
    type.Property("steeringTarget", &NavMeshAgent::steeringTarget);
    type.Property("remainingDistance", &NavMeshAgent::remainingDistance);
    type.Property("hasPath", &NavMeshAgent::hasPath);
    type.Property("pathPending", &NavMeshAgent::pathPending);
    type.Property("pathStatus", &NavMeshAgent::pathStatus);
    type.Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
    type.Property("isOnOffMeshLink", &NavMeshAgent::isOnOffMeshLink);
    type.Field("updatePosition", &NavMeshAgent::updatePosition);
    type.Field("updateRotation", &NavMeshAgent::updateRotation);
    type.Method("SetDestination", &NavMeshAgent::SetDestination);
    type.Method("ResetPath", &NavMeshAgent::ResetPath);
    type.Method("Warp", &NavMeshAgent::Warp);
    type.Method("Move", &NavMeshAgent::Move);
    type.Method("CompleteOffMeshLink", &NavMeshAgent::CompleteOffMeshLink);
  }

  void Awake() override;

 private:
  void Advance(float seconds);

  NavAgent agent_;
  Vector3 written_{0};  // where the agent last put the transform
  bool wrote_ = false;
  int system_slot_ = -1;
  // As loaded from content, and as last set: Awake hands them to the agent.
  float saved_speed_ = 3.5f, saved_acceleration_ = 8, saved_angular_speed_ = 120,
        saved_stopping_distance_ = 0;
  float saved_radius_ = 0.5f, saved_height_ = 2, saved_base_offset_ = 0;
  bool saved_auto_traverse_ = true;
  int saved_area_mask_ = kAllAreas;

  friend struct AgentSystem;
};

}  // namespace ormo::engine
