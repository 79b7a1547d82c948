// AnimatorBehaviour: a hook on animator states that tells the scripts when a state is entered and left,
// with the state's short-name hash, while its callback switch is on. The animator controller names it for
// its states. Main thread only.
#pragma once

#include "engine/animation/state_hook.h"
#include "engine/base/callback.h"

namespace ormo::entity {

class AnimatorBehaviour final : public engine::StateHook {
 public:
  int enableCallBack = 0;
  engine::Callback<void(int)> OnEnter;
  engine::Callback<void(int)> OnExit;

  void EnableCallBack(int flag) { enableCallBack = flag; }
  int GetEnableCallBack() const { return enableCallBack; }

  void OnStateEnter(engine::Animator& animator, const engine::StateProgress& state, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::StateProgress& state, int layer) override;

  static void Describe(auto& type) {
    type.Named("AnimatorBehaviour");
    type.Base(engine::of<engine::StateHook>);
    type.Field("OnEnter", &AnimatorBehaviour::OnEnter,
               engine::Says(
                   "function(stateHash) when the animator enters the state, while the callback is enabled"));
    type.Field("OnExit", &AnimatorBehaviour::OnExit,
               engine::Says("function(stateHash) when the animator leaves the state"));
    type.Method("EnableCallBack", &AnimatorBehaviour::EnableCallBack,
                engine::Says("flag", "switches the two callbacks (above 0: on)"));
    type.Method("GetEnableCallBack", &AnimatorBehaviour::GetEnableCallBack, engine::Says("", "the switch"));
  }
};

}  // namespace ormo::entity
