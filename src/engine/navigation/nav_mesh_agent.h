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

// Most settings live twice: in agent_, which the simulation uses, and in the saved_ fields, which
// content loads into and Awake copies across. Warp, nextPosition and SetNextPosition speak of the
// object's origin, base offset included; destinations and steering targets pass to and from agent_
// unchanged.
class NavMeshAgent final : public Component {
 public:
  float speed() const { return agent_.speed; }
  // Both copies are written so that a value set before Awake is not undone when Awake copies the
  // saved fields over agent_. The other paired setters do the same.
  void SetSpeed(float value) { agent_.speed = saved_speed_ = value; }
  float angularSpeed() const { return agent_.angular_speed; }
  void SetAngularSpeed(float value) { agent_.angular_speed = saved_angular_speed_ = value; }
  float acceleration() const { return agent_.acceleration; }
  void SetAcceleration(float value) { agent_.acceleration = saved_acceleration_ = value; }
  float stoppingDistance() const { return agent_.stopping_distance; }
  void SetStoppingDistance(float value) { agent_.stopping_distance = saved_stopping_distance_ = value; }
  bool autoBraking() const { return agent_.auto_braking; }
  // Braking has no saved field, so Awake leaves it alone.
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
  // Moves no transform by itself. nextPosition includes the new offset at once, and the object
  // rises or sinks at the next step while updatePosition is on and the agent is on the mesh.
  void SetBaseOffset(float value) { agent_.base_offset = saved_base_offset_ = value; }

  // Read anew at each step, so it can be switched while the agent runs. Switching it off leaves
  // wrote_ as it was; once it is on again, a transform that differs from the last write counts as
  // an outside move and the agent goes after it.
  bool updatePosition = true;
  // Independent of updatePosition: an agent whose owner moves the object can still turn it.
  bool updateRotation = true;

  // Tells more than the flag that SetStopped writes: it is also true while disabled or off the
  // mesh, so SetStopped(false) does not always make it read false.
  bool isStopped() const;
  void SetStopped(bool stopped) { agent_.is_stopped = stopped; }

  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return agent_.destination(); }
  // Drops the result, as a property setter has nobody to give it to; callers that must know
  // whether a path was planned use SetDestination.
  void SetDestinationProperty(const Vector3& target) { SetDestination(target); }
  void ResetPath() { agent_.ResetPath(); }
  // Lowers the given position by the base offset before asking the mesh: with an offset of 0.5, a
  // warp to height 2.5 asks at height 2. The transform is left alone until the next step writes
  // it.
  bool Warp(const Vector3& position);
  // Unlike Warp, this writes the transform at once while updatePosition is on, and does nothing
  // while the agent is disabled.
  void Move(const Vector3& offset);
  void CompleteOffMeshLink() { agent_.CompleteOffMeshLink(); }
  // The result goes to the caller's path, not into the agent's own walk. While disabled, path is
  // cleared so that no corners of an earlier query are left to be read.
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

  Vector3 nextPosition() const;
  // A position that is not finite is ignored. Otherwise the agent moves by the difference from
  // nextPosition, in which the base offset cancels out: at height 2.5 with an offset of 0.5,
  // setting 3.5 moves it by 1.
  void SetNextPosition(const Vector3& position);
  Vector3 velocity() const { return agent_.velocity(); }
  Vector3 desiredVelocity() const { return agent_.desired_velocity(); }
  Vector3 steeringTarget() const { return agent_.steering_target(); }
  float remainingDistance() const { return agent_.remaining_distance(); }
  bool hasPath() const { return agent_.has_path(); }
  bool pathPending() const { return agent_.path_pending(); }
  NavMeshPathStatus pathStatus() const { return agent_.path_status(); }
  // Asks for enabled as well, because OnDisable does no more than leave the list and drop the
  // path.
  bool isOnNavMesh() const { return isActiveAndEnabled() && agent_.is_on_nav_mesh(); }
  bool isOnOffMeshLink() const { return agent_.is_on_off_mesh_link(); }
  OffMeshLinkData currentOffMeshLinkData() const { return agent_.current_off_mesh_link_data(); }
  OffMeshLinkData nextOffMeshLinkData() const { return agent_.next_off_mesh_link_data(); }

  // Joins the step list and then warps to the transform, so an object moved while disabled starts
  // from its new place. The warp uses the base offset, which Awake must have copied in by then.
  void OnEnable() override;
  void OnDisable() override;

  // The agents' part of the animation phase.
  static void StepAll();

  // Saved entries bind fields directly and bypass the setters, so a loaded speed or radius reaches
  // agent_ only through Awake. Property entries go through the getters and setters and act at
  // once.
  static void Describe(auto& type) {
    type.Named("NavMeshAgent");
    type.Base(of<Component>);
    // This flag has no second copy: the Saved entry here and the Field entry further down bind the
    // same member, as they do for updateRotation.
    type.Saved("updatePosition", &NavMeshAgent::updatePosition,
               Says("whether the agent moves its object, as content stores it"));
    type.Saved("updateRotation", &NavMeshAgent::updateRotation,
               Says("whether the agent turns its object, as content stores it"));
    type.Saved("speed", &NavMeshAgent::saved_speed_,
               Says("top speed in units a second, as content stores it"));
    type.Saved("acceleration", &NavMeshAgent::saved_acceleration_,
               Says("how fast it gathers speed, as content stores it"));
    type.Saved("angularSpeed", &NavMeshAgent::saved_angular_speed_,
               Says("how fast it turns, as content stores it"));
    type.Saved("stoppingDistance", &NavMeshAgent::saved_stopping_distance_,
               Says("how far short of the destination it stops, as content stores it"));
    type.Saved("radius", &NavMeshAgent::saved_radius_, Says("the agent's radius, as content stores it"));
    type.Saved("height", &NavMeshAgent::saved_height_, Says("the agent's height, as content stores it"));
    type.Saved("baseOffset", &NavMeshAgent::saved_base_offset_,
               Says("how far the object stands above the mesh, as content stores it"));
    type.Saved("autoTraverseOffMeshLink", &NavMeshAgent::saved_auto_traverse_,
               Says("whether it crosses off-mesh links by itself, as content stores it"));
    type.Saved("areaMask", &NavMeshAgent::saved_area_mask_,
               Says("which areas of the mesh it may walk, as content stores it"));
    type.Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed,
                  Says("top speed in units a second, 3.5 unless set"));
    type.Property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::SetAngularSpeed,
                  Says("how fast the object turns toward its way, in degrees a second, 120 unless set"));
    type.Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration,
                  Says("how fast it gathers speed, in units a second each second, 8 unless set"));
    type.Property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::SetStoppingDistance,
                  Says("how far short of the destination it stops, 0 unless set"));
    type.Property(
        "autoBraking", &NavMeshAgent::autoBraking, &NavMeshAgent::SetAutoBraking,
        Says("whether it slows down before the destination so as not to overshoot; true unless set"));
    type.Property("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink,
                  &NavMeshAgent::SetAutoTraverseOffMeshLink,
                  Says("whether it crosses off-mesh links by itself; when false it waits on a link until "
                       "CompleteOffMeshLink; true unless set"));
    type.Property("areaMask", &NavMeshAgent::areaMask, &NavMeshAgent::SetAreaMask,
                  Says("which areas of the mesh it may walk, one bit per area; all unless set"));
    type.Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius,
                  Says("the agent's radius, 0.5 unless set"));
    type.Property("height", &NavMeshAgent::height, &NavMeshAgent::SetHeight,
                  Says("the agent's height, 2 unless set"));
    type.Property("baseOffset", &NavMeshAgent::baseOffset, &NavMeshAgent::SetBaseOffset,
                  Says("how far the object's origin stands above the mesh"));
    type.Property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetStopped,
                  Says("while true the agent keeps its path and stands still; a disabled or unseated agent "
                       "reads as stopped"));
    type.Property("destination", &NavMeshAgent::destination, &NavMeshAgent::SetDestinationProperty,
                  Says("where the agent is heading; setting it plans a path, as SetDestination does"));
    type.Property("nextPosition", &NavMeshAgent::nextPosition, &NavMeshAgent::SetNextPosition,
                  Says("where the agent stands in its own walk; with updatePosition off the owner copies it "
                       "to the object, and setting it moves the agent there"));
    type.Property("velocity", &NavMeshAgent::velocity, Says("the agent's current velocity"));
    type.Property("desiredVelocity", &NavMeshAgent::desiredVelocity,
                  Says("the velocity it would like, toward its next corner"));
    type.Property("steeringTarget", &NavMeshAgent::steeringTarget,
                  Says("the next corner of its path it heads for"));
    type.Property("remainingDistance", &NavMeshAgent::remainingDistance,
                  Says("how far along its path it still has to go"));
    type.Property("hasPath", &NavMeshAgent::hasPath, Says("true while the agent has a path"));
    type.Property("pathPending", &NavMeshAgent::pathPending, Says("always false: paths are planned at once"));
    // The numbers follow the order of NavMeshPathStatus, so reordering that enum would change what
    // readers of this property get.
    type.Property("pathStatus", &NavMeshAgent::pathStatus,
                  Says("how the last path turned out: 0 complete, 1 partial (the destination cannot be "
                       "reached, so it goes as near as it can), 2 invalid"));
    type.Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh,
                  Says("true when the agent is enabled and seated on the mesh"));
    type.Property("isOnOffMeshLink", &NavMeshAgent::isOnOffMeshLink,
                  Says("true while the agent is on an off-mesh link"));
    type.Field("updatePosition", &NavMeshAgent::updatePosition,
               Says("whether the agent moves its object; when false it only works out nextPosition and the "
                    "owner moves the object; true unless set"));
    type.Field("updateRotation", &NavMeshAgent::updateRotation,
               Says("whether the agent turns its object toward its way; true unless set"));
    type.Method("SetDestination", &NavMeshAgent::SetDestination,
                Says("target",
                     "plans a path from where the agent stands to target and starts along it; false, with "
                     "the path left as it was, when the agent is disabled or off the mesh or no mesh is near "
                     "target; an unreachable target gives a partial path"));
    type.Method("ResetPath", &NavMeshAgent::ResetPath,
                Says("", "drops the path: the agent stops where it is"));
    type.Method("Warp", &NavMeshAgent::Warp,
                Says("position",
                     "puts the agent, and its object, at the mesh's nearest point to position; false, and "
                     "off the mesh, when no mesh is near"));
    type.Method(
        "Move", &NavMeshAgent::Move,
        Says("offset",
             "moves the agent by offset, held to the mesh, and its object too while updatePosition is on"));
    type.Method("CompleteOffMeshLink", &NavMeshAgent::CompleteOffMeshLink,
                Says("", "ends the crossing of the link the agent is on: it stands at the link's end"));
  }

  void Awake() override;

 private:
  // The order inside matters: outside moves are taken in first so that the simulation starts from
  // the right place, and the transform is written only after it.
  void Advance(float seconds);

  NavAgent agent_;
  Vector3 written_{0};  // where the agent last put the transform
  // While false, written_ means nothing and the transform is not compared with it. That holds
  // until the first write and again after each Warp.
  bool wrote_ = false;
  // Belongs to the member list in AgentSystem, which reaches it through a member pointer; nothing
  // else here touches it.
  int system_slot_ = -1;
  // As loaded from content, and as last set: Awake hands them to the agent.
  float saved_speed_ = 3.5f, saved_acceleration_ = 8, saved_angular_speed_ = 120,
        saved_stopping_distance_ = 0;
  float saved_radius_ = 0.5f, saved_height_ = 2, saved_base_offset_ = 0;
  bool saved_auto_traverse_ = true;
  // kAllAreas is -1, which has every bit set. Shutting out one area clears its bit: ~(1 << 3) is
  // -9 and leaves the others open.
  int saved_area_mask_ = kAllAreas;

  // AgentSystem has to name the private system_slot_ as a template argument.
  friend struct AgentSystem;
};

}  // namespace ormo::engine
