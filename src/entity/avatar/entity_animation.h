// EntityAnimation: the entity's animation companion. Plays the animator's states by name with a
// cross-fade (which the scripts may override for particular pairs of animations), hands each "key" clip
// event to the callback registered for the animation that is current, and keeps a speed with a freeze flag.
//
// Made and owned by the entity facade; the states and skills play every animation through it. The name
// hashes and the transition table are shared by every entity and never emptied. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "entity/avatar/key_event_callback.h"

namespace ormo::entity {

class EntityBehavior;

struct AnimTransitionInfo {
  std::string fromAnim;
  std::string toAnim;
  float duration = 0;
  float offset = 0;
  bool isPercentage = true;  // fractions of the clip; false: seconds
};

class EntityAnimation final : public engine::Component {
 public:
  static constexpr float TRANSITION_DURATION = 0.1f;
  static constexpr int BASE_LAYER = 0;
  static constexpr int ALL_LAYER = -1;

  void Init(EntityBehavior* entity);

  bool PlayAnimation(const std::string& animName, float normalizedTransitionDuration, int layer,
                     float normalizedTimeOffset, const KeyEventCallback& eventCallback);
  void OnAnimationEvent(const std::string& eventName);
  void UnregisterAnimationEventCallback(const std::string& animName, const KeyEventCallback& eventCallback);

  const std::string& GetCurrentAnimName() const { return m_CurrentAnimName; }
  bool IsCurrentAnimation(std::string_view animName) const { return m_CurrentAnimName == animName; }
  bool IsAnimExist(int hashId, int layer) const;

  void SetAnimatorSpeed(float speed);
  void FreezeAnimator();
  void UnfreezeAnimator();
  bool IsAnimatorFrozen() const { return m_IsFrozen; }
  float GetAnimatorSpeed() const { return m_AnimatorSpeed; }

  static int GetAnimationHashID(const std::string& animName);
  static void AddAnimationTransInfo(const std::string& fromAnim, const std::string& toAnim, float duration,
                                    float offset, bool isPercentage);

  static void Describe(auto& type) {
    type.Named("EntityAnimation");
    type.Base(engine::of<engine::Component>);
  }

 private:
  void ApplySpeed();

  engine::Handle<EntityBehavior> m_EntityBehavior;
  std::unordered_map<std::string, KeyEventCallback> m_KeyEventCallbackMap;
  float m_AnimatorSpeed = 1;
  bool m_IsFrozen = false;
  std::string m_CurrentAnimName;
};

}  // namespace ormo::entity
