/*
 * Turns a cast request into a skill object and forwards the state's frame updates and steering
 * input to it. Init looks up the skill class by module number, builds the skill, stores it in
 * m_Skill and starts it; from then on the skill does the work and this state only holds it.
 * Destroy takes the skill out of the state, destroys it, and then gives the entity its guard time
 * and normal time scale back.
 */
#include "entity/state/action/state_skilling_new.h"

#include <algorithm>
#include <array>

#include "core/logger.h"
#include "engine/animation/animator.h"
#include "engine/device/application.h"
#include "entity/facade/entity_behavior.h"
#include "entity/skill/skill.h"
#include "entity/skill/skill_anim_move.h"
#include "entity/skill/skill_free_move.h"
#include "entity/skill/skill_jump_hit.h"

namespace ormo::entity {
namespace {

using MakeSkill = std::shared_ptr<Skill> (*)(EntityBehavior*, int, const std::string&);

// Gives every skill class a factory of the same signature, so that plain function pointers to them
// fit in one table.
template <class T>
std::shared_ptr<Skill> Make(EntityBehavior* entity, int skillId, const std::string& animName) {
  return std::make_shared<T>(entity, skillId, animName);
}

struct ModuleEntry {
  int module;
  MakeSkill make;
};

// A new skill module needs a row here; a number without one makes Init refuse the cast.
constexpr std::array<ModuleEntry, 6> kModules = {{
    {StateSkillingNew::SKILL_MODULE_SIMPLE, &Make<Skill>},
    {StateSkillingNew::SKILL_MODULE_ANIM_MOVE, &Make<SkillAnimMove>},
    {StateSkillingNew::SKILL_MODULE_JUMP, &Make<SkillJumpHit>},
    {StateSkillingNew::SKILL_MODULE_FREE_MOVE_WHIRLWIND, &Make<SkillFreeMoveWhirlWind>},
    {StateSkillingNew::SKILL_MODULE_RUSH, &Make<SkillRush>},
    {StateSkillingNew::SKILL_MODULE_FREE_MOVE, &Make<SkillFreeMove>},
}};

// Whether the first clip of the entity's animator named `animName` carries the key events that pace every
// cast. Checked on the development desktop only.
bool HasCastEvents(EntityBehavior& owner, const std::string& animName) {
  engine::Animator* animator = owner.cachedAnimator();
  if (!animator) return false;
  for (const engine::AnimationClip* clip : animator->animationClips()) {
    if (!clip || clip->name != animName) continue;
    const auto carries = [clip](const std::string& wanted) {
      return std::any_of(
          clip->events().begin(), clip->events().end(),
          [&wanted](const engine::AnimationEvent& event) { return event.string_parameter == wanted; });
    };
    // The first clip of that name decides, and later clips of the same name are not looked at.
    return carries(Skill::POINT_START) && carries(Skill::POINT_BS) && carries(Skill::POINT_END);
  }
  return false;
}

}  // namespace

std::shared_ptr<Skill> StateSkillingNew::SKILL_MODULE_TO_TYPE(int module, EntityBehavior* entity, int skillId,
                                                              const std::string& animName) {
  for (const ModuleEntry& entry : kModules)
    if (entry.module == module) return entry.make(entity, skillId, animName);
  return nullptr;
}

int StateSkillingNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  int skillId = 0, module = 0;
  std::string animName;
  if (!ReadParam(params, 0, skillId)) return RefuseParameter("StateSkilling", 0, "a skill id");
  if (!ReadParam(params, 1, module)) return RefuseParameter("StateSkilling", 1, "a skill module");
  if (!ReadParam(params, 2, animName)) return RefuseParameter("StateSkilling", 2, "an animation name");
  EntityBehavior& owner = entity();
  std::shared_ptr<Skill> skill = SKILL_MODULE_TO_TYPE(module, &owner, skillId, animName);
  if (!skill) {
    core::Logger::LogError(
        fmt::format("[StateSkilling](Init)skill cfg invalid skillModule:{}, skillID:{}, {}", module, skillId,
                    owner.GetAvatarName()),
        true, false);
    EndState();
    return StateRetCode::RT_ER;
  }
  // A missing key event is only logged, and the cast goes on.
  if (engine::Application::isDevelopmentDesktop() && !HasCastEvents(owner, animName))
    core::Logger::LogError(
        fmt::format("[StateSkilling](Init)event error: skillId:{}, animName:{} || [avatar: {}]", skillId,
                    animName, owner.GetAvatarName()),
        true, false);
  // Stored before Start, so that a cast which ends while starting can already be found and
  // destroyed through the state.
  m_Skill = skill;
  // A remote caster starts where the server says; without a start position it casts where it stands.
  Vector3 start;
  if (!owner.IsHero() && !owner.IsUIModel() && ReadParam(params, 3, start))
    skill->UpdateSyncInfo(start, owner.GetAngle(), Skill::SYNC_TYPE_STOP);
  skill->Start();
  // A skill that could not start has ended by now. The local pointer keeps the object alive for
  // this question even if m_Skill has been emptied.
  return skill->ended() ? StateRetCode::RT_ER : StateRetCode::RT_OK;
}

void StateSkillingNew::Update() {
  // The local copy keeps the skill alive through the call, in case the call ends the state and
  // Destroy empties m_Skill. The forwarding methods below do the same, and without a skill they do
  // nothing.
  if (const std::shared_ptr<Skill> skill = m_Skill) skill->Update();
}

void StateSkillingNew::VelkAnimatorMove() {
  if (const std::shared_ptr<Skill> skill = m_Skill) skill->VelkAnimatorMove();
}

void StateSkillingNew::OnJoystickMove(float angle) {
  if (const std::shared_ptr<Skill> skill = m_Skill) skill->OnJoystickMove(angle);
}

void StateSkillingNew::OnJoystickRelease() {
  if (const std::shared_ptr<Skill> skill = m_Skill) skill->OnJoystickRelease();
}

void StateSkillingNew::OnMoveToPoint(const Vector3& targetPos) {
  if (const std::shared_ptr<Skill> skill = m_Skill) skill->OnMoveToPoint(targetPos);
}

int StateSkillingNew::Destroy() {
  EntityBehavior& owner = entity();
  // m_Skill is emptied before the skill is destroyed, so a call that comes back into this state
  // meanwhile finds no skill to forward to or destroy twice.
  if (const std::shared_ptr<Skill> skill = std::exchange(m_Skill, nullptr)) skill->Destroy();
  // If the state has no entity any more after that, the owner is left untouched.
  if (!m_EntityBehavior) return StateRetCode::RT_OK;
  owner.SetGuardAfterSkill(Now() + EntityBehavior::GUARD_AFTER_SKILL_TIME);
  // A time scale set during the cast must not stay on the entity after it.
  owner.SetTimeScale(1);
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
