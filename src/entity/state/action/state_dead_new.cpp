/*
 * Plays a death and moves the body until it rests, then switches its capsule collider off. Init
 * picks the clip and sets one arrival flag for the ground plane and one for the height; an axis on
 * which the dead type does not move starts as arrived. Update calls Move each frame until both
 * flags are set. Key events only hold the pose of a sliding body and report the clip's end to the
 * scripts; they do not end the state.
 */
#include "entity/state/action/state_dead_new.h"

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

constexpr float kLandingSample = 5;  // sample distance of the ground under a falling body

void LogError(const std::string& text) { core::Logger::LogError(text, true, false); }

}  // namespace

int StateDeadNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  float offset = 0;
  if (!ReadParam(params, 0, m_DeadType)) return RefuseParameter("StateDead", 0, "a dead type");
  if (!ReadParam(params, 1, m_Angle)) return RefuseParameter("StateDead", 1, "an angle");
  if (!ReadParam(params, 2, m_SpeedXZ)) return RefuseParameter("StateDead", 2, "a speed");
  if (!ReadParam(params, 3, m_Distance)) return RefuseParameter("StateDead", 3, "a distance");
  if (!ReadParam(params, 4, m_High)) return RefuseParameter("StateDead", 4, "a height");
  if (!ReadParam(params, 5, offset)) return RefuseParameter("StateDead", 5, "a time offset");
  EntityBehavior& owner = entity();
  m_IsArrived = m_Inited = false;
  // Update disables the capsule once the body rests, so a new death has to start with it enabled.
  if (engine::CapsuleCollider* capsule = owner.cachedCapsuleCollider(); capsule && !capsule->enabled())
    capsule->SetEnabled(true);
  if (m_DeadType == EDeadTypeFly || m_DeadType == EDeadTypeFlyBack)
    m_AnimName = DEAD_ANIM_DIE_FLY;
  else if (m_DeadType == EDeadTypeNormal || m_DeadType == EDeadTypeNormalBack)
    m_AnimName = DEAD_ANIM_DIE;
  else
    LogError(fmt::format("[StateDead](InitAnimName)unknown dead type:[{}][{}]", m_DeadType,
                         owner.GetAvatarName()));
  owner.SetAngle(m_Angle);
  // A positive offset starts the clip part of the way in, and then without a cross-fade.
  if (!Play(m_AnimName, offset > 0 ? 0 : kCrossFade, offset, Bind(&StateDeadNew::OnKey))) {
    EndState();
    return StateRetCode::RT_ER;
  }

  m_IsHitHandled = m_IsArrivedXZ = m_IsArrivedY = false;
  switch (m_DeadType) {
    case EDeadTypeNormal:
      m_IsArrivedXZ = m_IsArrivedY = true;
      break;
    case EDeadTypeNormalBack:
      m_IsArrivedY = true;
      // The body slides opposite to the way it faces: angle 0 and distance 3 put the end point 3
      // units along direction 180, before FixEndPos adjusts it.
      m_EndPos = owner.FixEndPos(owner.GetPosition() +
                                 core::CommonTool::AngleToDirection(m_Angle + 180) * m_Distance);
      break;
    case EDeadTypeFly:
      m_IsArrivedXZ = true;
      if (!InitFlyParams()) return StateRetCode::RT_ER;
      break;
    case EDeadTypeFlyBack:
      // Marked as handled from the start, so that "hit" does not freeze the pose of a body in
      // flight.
      m_IsHitHandled = true;
      if (!InitFlyParams()) return StateRetCode::RT_ER;
      break;
    default:
      LogError(fmt::format("[StateDead](InitDeadTypeParams)unknown dead type:[{}][{}]", m_DeadType,
                           owner.GetAvatarName()));
      EndState();
      return StateRetCode::RT_ER;
  }
  return StateRetCode::RT_OK;
}

// A fly death without a fly time cannot make its arc: the state ends and the request is refused.
bool StateDeadNew::InitFlyParams() {
  const float time = GetFlyBackEndTime();
  if (time <= 0) {
    EndState();
    return false;
  }
  m_FlyTime = time;
  // A height of 2 and a time of 1 s give an acceleration of 16 and a start speed of 8: after 0.5 s
  // the body has risen 8 * 0.5 - 16 * 0.25 / 2 = 2, and after 1 s it is back at its start height.
  m_Acceleration = m_High * 8 / (time * time);
  m_SpeedY = m_Acceleration * time * 0.5f;  // up to the height at T/2, back down at T
  return true;
}

float StateDeadNew::GetFlyBackEndTime() {
  // The time found in the clip is kept, so later fly deaths of this state skip the search.
  if (m_FlyBackEndTime > 0) return m_FlyBackEndTime;
  EntityBehavior& owner = entity();
  const std::string avatar = owner.GetAvatarName();
  const engine::Animator* animator = owner.cachedAnimator();
  if (!animator) {
    LogError("[StateDead](GetFlyBackEndTime) animator is null");
    return 0;
  }
  const auto clips = animator->animationClips();
  if (clips.empty()) {
    LogError(fmt::format("[StateDead](GetFlyBackEndTime) animationClips is null:[{}]", avatar));
    return 0;
  }
  for (const engine::AnimationClip* clip : clips) {
    if (!clip) {
      LogError(fmt::format("[StateDead](GetFlyBackEndTime) clip is null:[{}]", avatar));
      continue;
    }
    if (clip->name != DEAD_ANIM_DIE_FLY) continue;
    if (clip->events().empty()) {
      LogError(fmt::format("[StateDead](GetFlyBackEndTime) AnimationEvent is null:[{}]", avatar));
      continue;
    }
    for (const engine::AnimationEvent& event : clip->events())
      if (event.function_name == "key" && event.string_parameter == "hit")
        return m_FlyBackEndTime = event.time;
  }
  LogError(fmt::format("[StateDead](GetFlyBackEndTime) Animation do not have hit point:[{}]", avatar));
  return 0;
}

void StateDeadNew::Update() {
  // The frame that sets the second flag still moves the body; the capsule goes off in the next
  // Update, and m_IsArrived keeps that to one time.
  if (!m_IsArrivedXZ || !m_IsArrivedY) {
    Move();
    return;
  }
  if (m_IsArrived) return;
  m_IsArrived = true;
  if (engine::CapsuleCollider* capsule = entity().cachedCapsuleCollider()) capsule->SetEnabled(false);
}

void StateDeadNew::Move() {
  EntityBehavior& owner = entity();
  const Vector3 position = owner.GetPosition();
  // The horizontal step comes first, because the ground is sampled where the body will be after
  // it.
  const Vector3 horizontal = HorizontalStep(position);
  const float vertical = VerticalStep(position, horizontal);
  owner.SetPosition(position + Vector3(horizontal.x, vertical, horizontal.z), false);
  if (m_IsArrivedXZ && m_IsArrivedY) owner.UnfreezeAnimator();
  // The speed drops after the step, so the first frame rises at the full start speed.
  m_SpeedY -= m_Acceleration * DeltaTime();
}

Vector3 StateDeadNew::HorizontalStep(const Vector3& position) {
  if (m_IsArrivedXZ) return Vector3(0);
  const float reach = m_SpeedXZ * DeltaTime();
  if (m_DeadType == EDeadTypeNormalBack) {
    Vector3 to_end = m_EndPos - position;
    to_end.y = 0;
    if (glm::length(to_end) > reach) return Normalize(to_end) * reach;
    entity().UnfreezeAnimator();
    m_IsArrivedXZ = true;
    // The last step is exactly what remains, so the slide neither overshoots nor falls short.
    return to_end;
  }
  // A flung body has no end point: it keeps its speed until VerticalStep finds the ground and sets
  // both flags.
  if (m_DeadType == EDeadTypeFlyBack) return core::CommonTool::AngleToDirection(m_Angle + 180) * reach;
  return Vector3(0);
}

float StateDeadNew::VerticalStep(const Vector3& position, const Vector3& horizontal) {
  if (m_IsArrivedY) return 0;
  const float ground = core::CommonTool::GetGroundHeightSafe(position + horizontal, kLandingSample);
  const float rise = m_SpeedY * DeltaTime();
  // Landing ends both axes. With ground at 0, the body at 0.2 and a step of -0.3, the result is
  // -0.2, which puts it on the ground and not below it.
  if (ground >= position.y + rise) {
    m_IsArrivedXZ = m_IsArrivedY = true;
    return ground - position.y;
  }
  // The rise is capped at m_High above the ground: with ground 0, height 2 and the body at 1.9, a
  // step of 0.3 becomes 0.1.
  return std::min(rise, ground + m_High - position.y);
}

void StateDeadNew::OnKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event == "hit" && !m_IsHitHandled) {
    // Only a body still sliding back gets here with the ground plane unfinished; its pose is held
    // until HorizontalStep reports the arrival.
    if (!m_IsArrivedXZ) entity().FreezeAnimator();
    m_IsHitHandled = true;
  } else if (event == "end") {
    Raise(&EntityCallbacks::onStateDeadEndCallback, entity().Uid);
  }
}

int StateDeadNew::Destroy() {
  EntityBehavior& owner = entity();
  // The state may be removed in the middle of a slide, while the pose is still held.
  owner.UnfreezeAnimator();
  Unregister(m_AnimName, Bind(&StateDeadNew::OnKey));
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
