/*
 * Starts animator states by name and remembers which name is current. PlayAnimation uses the
 * previous name to look for a transition in a table shared by all entities, and OnAnimationEvent
 * uses the current one to find the callback to run. Speed and freezing are stored separately and
 * meet in ApplySpeed.
 */
#include "entity/avatar/entity_animation.h"

#include "core/logger.h"
#include "core/world/animation_hash.h"
#include "engine/animation/animator.h"
#include "engine/base/global.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

struct AnimationTables {
  // Keyed by the animation being left, then by the one being entered; the order matters, so a pair
  // and its reverse are separate entries.
  std::unordered_map<std::string, std::unordered_map<std::string, AnimTransitionInfo>> transitions;
};

Global<AnimationTables> tables;

}  // namespace

void EntityAnimation::Init(EntityBehavior* entity) { m_EntityBehavior = entity; }

int EntityAnimation::GetAnimationHashID(const std::string& animName) {
  return core::AnimationHash::Of(animName);
}

void EntityAnimation::AddAnimationTransInfo(const std::string& fromAnim, const std::string& toAnim,
                                            float duration, float offset, bool isPercentage) {
  // Creates the entry when it is new; adding the same pair again replaces the earlier values.
  AnimTransitionInfo& info = tables->transitions[fromAnim][toAnim];
  info = {fromAnim, toAnim, duration, offset, isPercentage};
}

bool EntityAnimation::IsAnimExist(int hashId, int layer) const {
  EntityBehavior* owner = m_EntityBehavior.get();
  const engine::Animator* animator = owner ? owner->cachedAnimator() : nullptr;
  // A missing owner, animator or controller counts as a missing state, so PlayAnimation then
  // returns false.
  return animator && animator->controller() && animator->HasState(layer, hashId);
}

bool EntityAnimation::PlayAnimation(const std::string& animName, float normalizedTransitionDuration,
                                    int layer, float normalizedTimeOffset,
                                    const KeyEventCallback& eventCallback) {
  if (animName.empty()) {
    core::Logger::LogError("[EntityAnimation](PlayAnimation)anim name empty !!!", true, false);
    return false;
  }
  const int hash = GetAnimationHashID(animName);
  // Refused before anything is changed: the current name and the callbacks stay as they were.
  if (!IsAnimExist(hash, layer)) return false;

  const AnimTransitionInfo* transition = nullptr;
  // Must run before m_CurrentAnimName is overwritten, because the previous name is half of the
  // key. The first animation has no previous one and uses the caller's values.
  if (!m_CurrentAnimName.empty()) {
    const auto& all = tables->transitions;
    if (auto from = all.find(m_CurrentAnimName); from != all.end())
      if (auto to = from->second.find(animName); to != from->second.end()) transition = &to->second;
  }
  m_CurrentAnimName = animName;
  // A callback without a target leaves an earlier registration for this name in place; one with a
  // target replaces it.
  if (eventCallback.target()) m_KeyEventCallbackMap[animName] = eventCallback;

  engine::Animator* animator = m_EntityBehavior ? m_EntityBehavior->cachedAnimator() : nullptr;
  if (!animator) return true;
  // A table entry overrides the caller's duration and offset. Its unit picks the call: a duration
  // of 0.2 means 0.2 seconds here, but a fifth of the clip in the branch below.
  if (transition && !transition->isPercentage)
    animator->FixedTimeCrossFade(hash, transition->duration, layer, transition->offset);
  else if (transition)
    animator->CrossFade(hash, transition->duration, layer, transition->offset);
  else
    animator->CrossFade(hash, normalizedTransitionDuration, layer, normalizedTimeOffset);
  return true;
}

void EntityAnimation::OnAnimationEvent(const std::string& eventName) {
  // Events are matched to the current animation by name alone, so one that arrives after a switch
  // goes to the new animation's callback, if it has one.
  if (m_CurrentAnimName.empty()) return;
  auto found = m_KeyEventCallbackMap.find(m_CurrentAnimName);
  if (found == m_KeyEventCallbackMap.end()) return;
  const KeyEventCallback callback = found->second;  // the callback may unregister itself
  callback(m_EntityBehavior.get(), eventName);
}

void EntityAnimation::UnregisterAnimationEventCallback(const std::string& animName,
                                                       const KeyEventCallback& eventCallback) {
  auto found = m_KeyEventCallbackMap.find(animName);
  // The comparison keeps a late call with an old callback from removing a newer one registered
  // under the same name.
  if (found != m_KeyEventCallbackMap.end() && found->second == eventCallback)
    m_KeyEventCallbackMap.erase(found);
}

void EntityAnimation::SetAnimatorSpeed(float speed) {
  // Remembered even while frozen, when ApplySpeed still sends 0.
  m_AnimatorSpeed = speed;
  ApplySpeed();
}

void EntityAnimation::FreezeAnimator() {
  m_IsFrozen = true;
  ApplySpeed();
}

void EntityAnimation::UnfreezeAnimator() {
  m_IsFrozen = false;
  ApplySpeed();
}

void EntityAnimation::ApplySpeed() {
  engine::Animator* animator = m_EntityBehavior ? m_EntityBehavior->cachedAnimator() : nullptr;
  // Freezing leaves the stored speed alone: at speed 2 the animator gets 0 while frozen and 2
  // again afterwards.
  if (animator) animator->SetSpeed(m_IsFrozen ? 0 : m_AnimatorSpeed);
}

}  // namespace ormo::entity
