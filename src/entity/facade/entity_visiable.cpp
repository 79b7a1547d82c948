#include "entity/facade/entity_visiable.h"

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "entity/facade/entity_behavior.h"
#include "entity/state/entity_state_machine.h"

namespace ormo::entity {

EntityBehavior* EntityVisiable::owner() const { return m_EntityBehavior.get(); }

void EntityVisiable::OnBecameVisible() {
  if (EntityBehavior* entity = m_EntityBehavior.get()) entity->m_isVisiable = true;
}

void EntityVisiable::OnBecameInvisible() {
  if (EntityBehavior* entity = m_EntityBehavior.get()) entity->m_isVisiable = false;
}

void EntityAnimatorCallback::SetStateMachine(EntityStateMachine* machine) { m_EntityStateMachine = machine; }

EntityStateMachine* EntityAnimatorCallback::stateMachine() const { return m_EntityStateMachine.get(); }

void EntityAnimatorCallback::OnEnable() {
  if (auto* animator = sceneObject().GetComponent<engine::Animator>())
    animator->onRootMotion = engine::Callback<void()>::Method(this, &EntityAnimatorCallback::OnAnimatorMove);
}

void EntityAnimatorCallback::OnDisable() {
  auto* animator = sceneObject().GetComponent<engine::Animator>();
  if (animator && animator->onRootMotion ==
                      engine::Callback<void()>::Method(this, &EntityAnimatorCallback::OnAnimatorMove))
    animator->onRootMotion = nullptr;
}

void EntityAnimatorCallback::OnAnimatorMove() {
  // The relay may have been added before the machine, or have outlived it: it then serves whichever
  // machine the entity has now, so the order of the set-up calls does not matter.
  if (!m_EntityStateMachine) m_EntityStateMachine = sceneObject().GetComponent<EntityStateMachine>();
  if (EntityStateMachine* machine = m_EntityStateMachine.get()) machine->VelkAnimatorMove();
}

}  // namespace ormo::entity
