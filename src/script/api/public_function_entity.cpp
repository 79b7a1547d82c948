// PublicFunction: what scripts ask of an entity's body, and of the scene's lighting sets.
#include "engine/animation/animator.h"
#include "entity/cutscene/animator_behaviour.h"
#include "entity/facade/entity_behavior.h"
#include "render/effects/light_map_change_effect.h"
#include "script/api/public_function.h"

namespace ormo::script {

// Finds an entity's animator with its first AnimatorBehaviour, and switches light maps through the
// shared effect if one exists. GetAnimatorBehaviour overwrites its reference argument on every
// call, so no earlier value lingers; a null entity gives null for both.
engine::Animator* PublicFunction::GetAnimatorBehaviour(entity::EntityBehavior* entity,
                                                       entity::AnimatorBehaviour*& behaviour) {
  engine::Animator* animator = entity ? entity->cachedAnimator() : nullptr;
  const auto hooks = animator ? animator->GetBehaviours<entity::AnimatorBehaviour>()
                              : std::vector<entity::AnimatorBehaviour*>{};
  // An animator without such behaviours is still returned, so callers have to check the two
  // results separately.
  behaviour = hooks.empty() ? nullptr : hooks.front();
  return animator;
}

void PublicFunction::SetSceneLightMapActiveIndex(int index) {
  if (render::LightMapChangeEffect* effect = render::LightMapChangeEffect::Instance())
    effect->SwitchLightmap(index);
}

}  // namespace ormo::script
