/*
 * Steps the scene's navigation agents once a frame and carries their simulated position and facing
 * to their transforms. Enabling puts an agent into a shared list, StepAll walks that list, and
 * Advance does the work for one agent: take in outside moves, simulate, write the position, then
 * turn. The simulation works with points on the mesh itself, so positions gain the base offset on
 * the way out and lose it on the way in. written_ and wrote_ tell the agent's own writes from
 * somebody else's.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/global.h"
#include "engine/base/member_list.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {

// The agents taking part, stepped after the animators.
struct AgentSystem {
  MemberList<NavMeshAgent, &NavMeshAgent::system_slot_> agents;

  AgentSystem() {
    // The animators' handler has to be in place before this one is added, or agents could step
    // ahead of them.
    Animator::EnsurePhase();
    World::AddPhaseHandler(Phase::kAnimation, [] { NavMeshAgent::StepAll(); });
  }
};

namespace {
Global<AgentSystem> agent_system;
// Below this speed an agent keeps its facing.
constexpr float kTurnSpeed = 0.01f;
}  // namespace

void NavMeshAgent::StepAll() {
  AgentSystem& system = *agent_system;
  const float delta = Time::deltaTime();
  const std::size_t count = system.agents.size();
  for (std::size_t i = 0; i < count; ++i)
    if (NavMeshAgent* agent = system.agents[i]) Guard("NavMeshAgent", [&] { agent->Advance(delta); });
  // Slots can turn null while agents step, so the list is tidied only after the loop has finished
  // with its indices.
  system.agents.Compact();
}

void NavMeshAgent::Awake() {
  agent_.speed = saved_speed_;
  agent_.acceleration = saved_acceleration_;
  agent_.angular_speed = saved_angular_speed_;
  agent_.stopping_distance = saved_stopping_distance_;
  agent_.radius = saved_radius_;
  agent_.height = saved_height_;
  agent_.base_offset = saved_base_offset_;
  agent_.auto_traverse_off_mesh_link = saved_auto_traverse_;
  agent_.area_mask = saved_area_mask_;
}

void NavMeshAgent::OnEnable() {
  agent_system->agents.Join(*this);
  Warp(transform().position());
}

void NavMeshAgent::OnDisable() {
  agent_system->agents.Leave(*this);
  agent_.ResetPath();
}

bool NavMeshAgent::isStopped() const {
  return !isActiveAndEnabled() || !agent_.is_on_nav_mesh() || agent_.is_stopped;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  return isActiveAndEnabled() && agent_.SetDestination(target);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  const bool seated = agent_.Warp(position - Vector3(0, agent_.base_offset, 0));
  // If the transform was changed since the last write, for instance while disabled, Advance would
  // otherwise apply that change as an outside move on top of the warp.
  wrote_ = false;
  return seated;
}

void NavMeshAgent::Move(const Vector3& offset) {
  if (!isActiveAndEnabled()) return;
  agent_.Move(offset);
  if (updatePosition) {
    transform().SetPosition(nextPosition());
    written_ = transform().position();
    wrote_ = true;
  }
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
  if (!isActiveAndEnabled()) {
    path.Clear();
    return false;
  }
  return agent_.CalculatePath(target, path);
}

Vector3 NavMeshAgent::nextPosition() const {
  return agent_.next_position() + Vector3(0, agent_.base_offset, 0);
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
  if (IsFinite(position)) agent_.Move(position - nextPosition());
}

void NavMeshAgent::Advance(float seconds) {
  Transform& self = transform();
  // Someone else moved the object: the agent follows it, held to the mesh.
  if (updatePosition && wrote_ && self.position() != written_) agent_.Move(self.position() - nextPosition());
  agent_.Update(seconds);
  if (updatePosition && agent_.is_on_nav_mesh()) {
    self.SetPosition(nextPosition());
    // Read back rather than taken from nextPosition, so that rounding inside the transform does
    // not look like an outside move next frame.
    written_ = self.position();
    wrote_ = true;
  }
  const Vector3 velocity = agent_.velocity();
  if (updateRotation && Vector2(velocity.x, velocity.z) != Vector2(0) &&
      glm::length(Vector2(velocity.x, velocity.z)) > kTurnSpeed) {
    // Height is left out, so walking up a slope turns the object without tilting it.
    const Quaternion facing = LookRotation(Vector3(velocity.x, 0, velocity.z));
    // At 120 degrees a second, a step of 0.05 seconds turns it by at most 6 degrees.
    self.SetRotation(RotateTowards(self.rotation(), facing, agent_.angular_speed * seconds));
  }
}

}  // namespace ormo::engine
