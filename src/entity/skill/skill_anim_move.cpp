/*
 * Lets the clip's root motion carry the caster and blends in one position correction.
 * VelkAnimatorMove turns the animator's root position into a step, which a collider can veto,
 * while Update adds the correction's share for the frame. A pull suspends both.
 */
#include "entity/skill/skill_anim_move.h"

#include <vector>

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

void SkillAnimMove::Start() {
  Skill::Start();
  if (m_Ended) return;
  if (entity().IsUIModel()) {
    m_CheckAnimMove = 0;
    return;
  }
  // Replaces the default of 1, so an unset slot turns the check off.
  m_CheckAnimMove = Slot(0);
  m_AttackRadius = Slot(1);
}

bool SkillAnimMove::Blocked(const Vector3& at) const {
  static std::vector<engine::Collider*> found;  // scratch, used only within this call
  engine::Physics::OverlapSphere(at, m_AttackRadius, found, entity().CollideLayers());
  const engine::Transform& own = entity().transform();
  // The caster's own colliders and those of its children do not count, or it would block itself.
  for (engine::Collider* collider : found)
    if (&collider->transform() != &own && !collider->transform().IsChildOf(own)) return true;
  return false;
}

void SkillAnimMove::VelkAnimatorMove() {
  if (RunsState(StateDefine::STATE_PULL)) return;
  EntityBehavior& owner = entity();
  const engine::Animator* animator = owner.cachedAnimator();
  if (!animator) {
    core::Logger::LogError("[SkillAnimMove](VelkAnimatorMove) animator is null", true, false);
    return;
  }
  const Vector3 position = owner.GetPosition();
  const Vector3 motion = animator->rootPosition() - position;
  if (RunsState(StateDefine::STATE_ROOT) || SquaredMagnitude(motion) == 0) return;
  // A blocked step is dropped whole, not shortened to the point of contact.
  if (m_CheckAnimMove > 0 && Blocked(position + motion)) return;
  owner.SetPosition(owner.FixEndPos(position + motion), false);
}

void SkillAnimMove::UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) {
  (void)type;
  // Only the first correction of a cast is taken; later ones are ignored.
  if (m_IsCorrected) return;
  m_IsCorrected = true;
  EntityBehavior& owner = entity();
  owner.SetAngle(angle);
  const Vector3 grounded(pos.x, core::CommonTool::GetGroundHeightSafe(pos, EntityBehavior::GROUND_SAMPLE),
                         pos.z);
  // The angle is set at once but the offset is spread out: 1 unit off gives 0.2 per frame for five
  // updates.
  m_CorrectSpeed = (grounded - owner.GetPosition()) / float(POS_CORRECT_STEP);
  m_CorrectStep = POS_CORRECT_STEP;
}

void SkillAnimMove::Update() {
  if (RunsState(StateDefine::STATE_PULL)) {
    // A pull discards what is left of the correction, so it does not resume afterwards.
    m_CorrectStep = 0;
    return;
  }
  if (m_CorrectStep <= 0) return;
  --m_CorrectStep;
  entity().SetPosition(entity().GetPosition() + m_CorrectSpeed, true);
}

}  // namespace ormo::entity
