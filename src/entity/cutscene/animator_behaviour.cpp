/*
 * Forwards state changes to the matching callback when the switch is above 0 and a callback is
 * set.
 */
#include "entity/cutscene/animator_behaviour.h"

#include "engine/describe/describe.h"

namespace ormo::entity {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<AnimatorBehaviour>()), true);

}  // namespace

void AnimatorBehaviour::OnStateEnter(engine::Animator&, const engine::StateProgress& state, int) {
  (void)kRegistered;
  // Calls a copy, so a callback that replaces OnEnter does not replace the one being run.
  const auto hook = OnEnter;
  if (enableCallBack > 0 && hook) hook(state.short_name_hash);
}

void AnimatorBehaviour::OnStateExit(engine::Animator&, const engine::StateProgress& state, int) {
  const auto hook = OnExit;
  if (enableCallBack > 0 && hook) hook(state.short_name_hash);
}

}  // namespace ormo::entity
