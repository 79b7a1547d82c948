// PublicFunction: what scripts ask of an entity's body.
#include "engine/animation/animator.h"
#include "entity/cutscene/animator_behaviour.h"
#include "entity/facade/entity_behavior.h"
#include "script/api/public_function.h"

namespace ormo::script {

engine::Animator* PublicFunction::GetAnimatorBehaviour(entity::EntityBehavior* entity,
                                                       entity::AnimatorBehaviour*& behaviour) {
  engine::Animator* animator = entity ? entity->cachedAnimator() : nullptr;
  const auto hooks = animator ? animator->GetBehaviours<entity::AnimatorBehaviour>()
                              : std::vector<entity::AnimatorBehaviour*>{};
  behaviour = hooks.empty() ? nullptr : hooks.front();
  return animator;
}

}  // namespace ormo::script
