// EntityVisiable: tells the entity whether a camera renders it. It sits on the object of the entity's first
// renderer and sets the owner's m_isVisiable as that renderer comes into and goes out of every camera's
// view; the world-to-UI followers read the flag. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::entity {

class EntityBehavior;

class EntityVisiable final : public engine::Component {
 public:
  void Init(EntityBehavior* entity) { m_EntityBehavior = entity; }
  EntityBehavior* owner() const;

  void OnBecameVisible();
  void OnBecameInvisible();

  static void Describe(auto& type) {
    type.Named("EntityVisiable");
    type.Base(engine::of<engine::Component>);
    type.Method("OnBecameVisible", &EntityVisiable::OnBecameVisible,
                engine::Says("", "marks the entity seen by a camera"));
    type.Method("OnBecameInvisible", &EntityVisiable::OnBecameInvisible,
                engine::Says("", "marks the entity seen by no camera"));
  }

 private:
  engine::Handle<EntityBehavior> m_EntityBehavior;
};

// EntityAnimatorCallback: takes the animator's root motion over. Each time the animator has worked out the
// frame's root motion it calls the state machine's VelkAnimatorMove, and the running states decide how the
// entity moves. It serves the machine it was given, else the one on its object; with none it does nothing,
// and the entity stays where it is.
class EntityAnimatorCallback final : public engine::Component {
 public:
  void SetStateMachine(class EntityStateMachine* machine);
  class EntityStateMachine* stateMachine() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnAnimatorMove();

  static void Describe(auto& type) {
    type.Named("EntityAnimatorCallback");
    type.Base(engine::of<engine::Component>);
  }

 private:
  engine::Handle<class EntityStateMachine> m_EntityStateMachine;
};

}  // namespace ormo::entity
