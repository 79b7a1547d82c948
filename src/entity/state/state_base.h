// StateBase: the base of the fourteen state handlers. The state machine makes one handler per state and
// entity, calls Init on entry, Update once a frame while the state runs and Destroy on exit, and routes
// joystick input, move-to-point requests and root motion to the running handlers.
//
// Handlers are shared objects so that a key-event callback bound to one keeps it alive while it runs. A
// script callback raised by a handler may end or restart its state: after one, a handler tests
// StillRunning(entry) before it goes on. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "entity/avatar/key_event_callback.h"
#include "entity/state/state_param.h"

namespace ormo::entity {

class EntityBehavior;
class EntityStateMachine;

class StateBase : public std::enable_shared_from_this<StateBase> {
 public:
  static constexpr float kCrossFade = 0.1f;  // the normalised fade of the handlers' animations

  virtual ~StateBase() = default;

  // Stores the state number and the unscaled time; 1.
  virtual int Init(EntityStateMachine& machine, int index, const StateParams& params);
  virtual void Update() {}
  virtual int Destroy() { return 1; }
  virtual void OnJoystickMove(float angle) { (void)angle; }
  virtual void OnJoystickRelease() {}
  virtual void OnMoveToPoint(const Vector3& targetPos) { (void)targetPos; }
  virtual void VelkAnimatorMove() {}
  // Whether VelkAnimatorMove does anything: the machine relays the root motion only to handlers that take
  // it, so that a crowd of running entities pays nothing for it.
  virtual bool TakesRootMotion() const { return false; }

  void SetEntityBehavior(EntityBehavior* owner);
  void SetMachine(EntityStateMachine* machine);

  int m_StateIndex = 0;
  float m_AniStartTime = 0;

 protected:
  // The owner and the machine; going through them once they are gone throws.
  EntityBehavior& entity() const;
  EntityStateMachine& machine() const;
  bool IsHero() const;
  static float Now();  // game time
  static float DeltaTime();
  bool AnimExists(int hash) const;
  bool RunsState(int state) const;
  const std::string& CurrentAnim() const;

  // Ends this state, as a handler does when its action is over or cannot start.
  void EndState();
  // Whether the entry numbered `entry` still runs: no callback has ended or restarted the state since.
  bool StillRunning(uint32_t entry) const;
  uint32_t entry() const { return m_Entry; }
  // Logs a request whose parameter `index` is missing or not of the `expected` kind, ends the state and
  // answers -1.
  int RefuseParameter(std::string_view handler, int index, std::string_view expected);

  // Plays an animation on layer 0 through the entity's animation.
  bool Play(const std::string& name, float fade = kCrossFade, float offset = 0,
            KeyEventCallback callback = {});
  void Unregister(const std::string& name, const KeyEventCallback& callback);

  template <class Self>
  KeyEventCallback Bind(void (Self::*method)(EntityBehavior*, std::string)) {
    return BindKeyEvent(std::static_pointer_cast<Self>(shared_from_this()), method);
  }

  engine::Handle<EntityBehavior> m_EntityBehavior;
  engine::Handle<EntityStateMachine> m_Machine;

 private:
  uint32_t m_Entry = 0;
};

}  // namespace ormo::entity
