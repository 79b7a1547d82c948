// A hook on the states of an animator controller: the controller names the classes for each state, and
// every animator that plays the controller makes its own instances, which hear when the state is entered
// and left. Entered comes when a fade into the state begins; left when the fade out of it ends.
//
// Owned by the animator; main thread only.
#pragma once

#include "engine/animation/state_machine.h"
#include "engine/describe/class_info.h"
#include "engine/object/object.h"

namespace ormo::engine {

class Animator;

class StateHook : public Object {
 public:
  virtual void OnStateEnter(Animator& animator, const StateProgress& state, int layer) {
    (void)animator, (void)state, (void)layer;
  }
  virtual void OnStateExit(Animator& animator, const StateProgress& state, int layer) {
    (void)animator, (void)state, (void)layer;
  }

  // Destroys the behaviour; its memory goes at the end of the frame.
  void Dispose() { MarkDestroyed(); }

  static void Describe(auto& type) { type.Named("StateHook"); }

 protected:
  StateHook() = default;
};

}  // namespace ormo::engine
