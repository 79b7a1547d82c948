/*
 * Plays the reaction to a hit and, for the two knock-back types, slides the entity to an end
 * point. The clip and the slide run side by side: "hit" freezes the pose if the slide is
 * unfinished, and Update unfreezes it on arrival, which lets the clip run on to the "end" that
 * closes the state.
 */
#include "entity/state/action/state_hit_new.h"

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

int StateHitNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  if (!ReadParam(params, 0, m_HitType)) return RefuseParameter("StateHit", 0, "a hit type");
  if (!ReadParam(params, 1, m_EndPos)) return RefuseParameter("StateHit", 1, "a position");
  if (!ReadParam(params, 2, m_Speed)) return RefuseParameter("StateHit", 2, "a speed");
  if (!ReadParam(params, 3, m_Angle)) return RefuseParameter("StateHit", 3, "an angle");
  // Update measures the remaining way in all three axes, so the end point of a sliding type needs
  // the height of the ground there.
  const auto ground = [this] {
    m_EndPos.y = core::CommonTool::GetGroundHeightSafe(m_EndPos, EntityBehavior::GROUND_SAMPLE);
  };
  switch (m_HitType) {
    case HTYPE_HIT:
      m_AnimName = HIT_ANIM, m_IsArrived = true;
      break;
    case HTYPE_HIT_BACK:
      m_AnimName = HIT_BACK_ANIM, m_IsArrived = false, ground();
      break;
    case HTYPE_HIT_FLY:
      m_AnimName = HIT_DOWN_ANIM, m_IsArrived = true;
      break;
    case HTYPE_HIT_BACK_FLY:
      m_AnimName = HIT_FLY_ANIM, m_IsArrived = false, ground();
      break;
    default:
      break;
  }
  m_IsHitHandled = false;
  EntityBehavior& owner = entity();
  owner.SetAngle(m_Angle);
  if (!Play(m_AnimName, kCrossFade, 0, Bind(&StateHitNew::OnKey))) {
    core::Logger::LogError(
        fmt::format("[StateHit](Start)anim not exist:[{}][{}]", m_AnimName, owner.GetAvatarName()), true,
        false);
    EndState();
    return StateRetCode::RT_ER;
  }
  return StateRetCode::RT_OK;
}

void StateHitNew::Update() {
  if (m_IsArrived) return;
  EntityBehavior& owner = entity();
  const Vector3 position = owner.GetPosition();
  const Vector3 to_end = m_EndPos - position;
  const float step = m_Speed * DeltaTime();
  // At speed 10 and a frame of 0.02 s the step is 0.2; with 0.2 or less to go, the entity is put
  // on the end point itself.
  if (glm::length(to_end) > step) {
    owner.SetPosition(position + Normalize(to_end) * step, false);
    return;
  }
  owner.SetPosition(m_EndPos, false);
  owner.UnfreezeAnimator();
  m_IsArrived = true;
}

void StateHitNew::OnKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event == "hit") {
    if (!m_IsArrived) entity().FreezeAnimator();
    // Set even when nothing is frozen, since an "end" that comes before any "hit" does not close
    // the state.
    m_IsHitHandled = true;
  } else if (event == "end" && m_IsHitHandled) {
    EndState();
  }
}

int StateHitNew::Destroy() {
  EntityBehavior& owner = entity();
  // Another state may cut the slide short while the pose is still held.
  owner.UnfreezeAnimator();
  Unregister(m_AnimName, Bind(&StateHitNew::OnKey));
  owner.SetGuardAfterSkill(Now() + EntityBehavior::GUARD_AFTER_SKILL_TIME);
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
