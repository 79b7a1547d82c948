/*
 * Runs an animation controller for one object: each layer has a playing state whose time moves on,
 * and the layers' clips are mixed into one pose. Requests from outside and automatic transitions
 * go through Start or Fade, which set up a layer's playback and record the states left and
 * entered. For each layer Update moves the times and gathers events, takes root motion from layer
 * 0, then ends finished fades and looks for a transition. EvaluatePose reads the times as they
 * stand and changes none. Parameters are one list of floats shared by the layers.
 */
#include "engine/animation/state_machine.h"

#include <algorithm>
#include <cmath>

namespace ormo::engine {
namespace {

// A state without a clip, or with an empty one, lasts this long.
constexpr float kEmptyStateLength = 1;
// Longer steps are cut: a clock that jumps must not spin a looping clip for ever.
constexpr float kMaxStep = 3600;

// Infinity and NaN give 0, not the cap, so a broken clock stands still for the step.
float SafeStep(float delta) { return std::isfinite(delta) ? Clamp(delta, 0, kMaxStep) : 0; }

// The position and scale lerps do not clamp, so callers must pass a t from 0 to 1.
BonePose Blend(const BonePose& a, const BonePose& b, float t) {
  return {LerpUnclamped(a.position, b.position, t), Slerp(a.rotation, b.rotation, t),
          LerpUnclamped(a.scale, b.scale, t)};
}

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// Also resets the rest pose to plain BonePose values, so the nodes must be bound again afterwards.
// A null controller leaves the lists empty, and Update and the lookups then return early.
void AnimatorStateMachine::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Emptied before the resize below, so that each layer begins with state -1 and Start reports no
  // state of the old controller as left.
  layers_.clear();
  parameters_.clear();
  // Recorded events hold raw pointers into the controller, so they must not outlast it here.
  outputs_.clear();
  const std::size_t bones = controller_ ? controller_->bones().size() : 0;
  rest_.assign(bones, BonePose{});
  // The four poses keep the same size, one entry per bone; the blending loops index them together
  // without a check.
  pose_ = layer_pose_ = fade_pose_ = rest_;
  if (!controller_) return;
  // Values are stored at the controller's own parameter indexes, which conditions use directly. A
  // trigger begins unset whatever its default value says.
  for (const AnimatorParameter& parameter : controller_->parameters)
    parameters_.push_back(parameter.type == AnimatorParameterType::Trigger ? 0 : parameter.default_value);
  layers_.resize(controller_->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& layer = controller_->layers[i];
    // The base layer has full weight whatever the controller says, and SetLayerWeight refuses to
    // change it.
    layers_[i].weight = i == 0 ? 1 : layer.default_weight;
    // A layer without states keeps state -1, which Update and EvaluatePose skip.
    if (!layer.states.empty()) Start(static_cast<int>(i), layer.default_state_index, 0);
  }
}

const AnimatorState& AnimatorStateMachine::StateOf(int layer, int state) const {
  return controller_->layers[layer].states[state];
}

// The result is above zero, so times can be divided by it without a check.
float AnimatorStateMachine::LengthOf(const AnimatorState& state) const {
  return state.clip && state.clip->length > 0 ? state.clip->length : kEmptyStateLength;
}

bool AnimatorStateMachine::HasState(int layer, int hash) const {
  return controller_ && controller_->FindState(layer, hash) >= 0;
}

// With kAnyLayer the lowest layer that has the state wins. The callers look the state up again in
// the layer returned, so that second lookup finds it.
int AnimatorStateMachine::FindLayer(int hash, int layer) const {
  if (!controller_) return -1;
  if (layer != kAnyLayer) return controller_->FindState(layer, hash) >= 0 ? layer : -1;
  for (int i = 0; i < layer_count(); ++i)
    if (controller_->FindState(i, hash) >= 0) return i;
  return -1;
}

// These two only record the change. Leave has to be called while the old index is still in the
// run, before it is overwritten.
void AnimatorStateMachine::Leave(int layer, int state) { outputs_.changes.push_back({layer, state, false}); }
void AnimatorStateMachine::Enter(int layer, int state) { outputs_.changes.push_back({layer, state, true}); }

// Cuts to the state at once, ending a running fade. If 2 is fading into 5 and 7 is started, the
// changes read: 2 left, 5 left, 7 entered. Restarting the current state reports it as left and
// entered too.
void AnimatorStateMachine::Start(int layer, int state, double time) {
  LayerRun& run = layers_[layer];
  if (run.current.state >= 0) Leave(layer, run.current.state);
  if (run.transitioning) Leave(layer, run.next.state);
  run.transitioning = false;
  // With previous equal to time no stretch has been played yet; fresh lets an event exactly at the
  // start time count in the first step that moves.
  run.current = {state, time, time, true};
  Enter(layer, state);
}

void AnimatorStateMachine::Fade(int layer, int state, float seconds, double time) {
  LayerRun& run = layers_[layer];
  // Written as a negation so that NaN also cuts straight over. A running fade therefore has a
  // duration above 0, which the divisions by it rely on.
  if (!(seconds > 0) || run.current.state < 0) return Start(layer, state, time);
  if (run.transitioning) {
    // The state being faded in carries on as the one being left.
    Leave(layer, run.current.state);
    // Copied before next is overwritten, and with its time, so the state plays on without a jump.
    // If 2 is fading into 5 and a fade to 7 begins, 2 is left and 5 becomes the source.
    run.current = run.next;
  }
  run.next = {state, time, time, true};
  run.transitioning = true;
  run.duration = seconds;
  run.elapsed = 0;
  Enter(layer, state);
}

bool AnimatorStateMachine::Play(int hash, int layer, float normalized_time) {
  layer = FindLayer(hash, layer);
  if (layer < 0) return false;
  const int state = controller_->FindState(layer, hash);
  LayerRun& run = layers_[layer];
  // kKeepTime is minus infinity, so it must be handled before the finite check below, which would
  // turn it into 0.
  if (normalized_time == kKeepTime) {
    if (run.current.state == state) {
      // Staying in the current state drops a fade away from it: the incoming state is reported as
      // left, and the current one keeps its time.
      if (run.transitioning) Leave(layer, run.next.state);
      run.transitioning = false;
      return true;
    }
    normalized_time = 0;
  }
  if (!std::isfinite(normalized_time)) normalized_time = 0;
  // A share of the clip becomes seconds: 0.5 of a 2 second clip starts at 1 second.
  Start(layer, state, static_cast<double>(normalized_time) * LengthOf(StateOf(layer, state)));
  return true;
}

bool AnimatorStateMachine::PlayAtSeconds(int hash, int layer, float seconds) {
  layer = FindLayer(hash, layer);
  if (layer < 0) return false;
  Start(layer, controller_->FindState(layer, hash), std::isfinite(seconds) ? std::max(0.0f, seconds) : 0);
  return true;
}

// The duration is a share of the source state's length, the offset a share of the destination's.
// From a 2 second clip to a 4 second one, a duration of 0.25 fades for 0.5 seconds and an offset
// of 0.1 starts at 0.4 seconds.
bool AnimatorStateMachine::CrossFade(int hash, float normalized_duration, int layer,
                                     float normalized_offset) {
  layer = FindLayer(hash, layer);
  if (layer < 0) return false;
  const int state = controller_->FindState(layer, hash);
  const LayerRun& run = layers_[layer];
  // During a fade the incoming state is the source, because Fade makes it the current one.
  const int source = run.transitioning ? run.next.state : run.current.state;
  const float source_length = source >= 0 ? LengthOf(StateOf(layer, source)) : 0;
  const float offset = std::isfinite(normalized_offset) ? std::max(0.0f, normalized_offset) : 0;
  // A duration that is not finite becomes 0, which Fade treats as a cut.
  const float duration = std::isfinite(normalized_duration) ? normalized_duration * source_length : 0;
  Fade(layer, state, duration, static_cast<double>(offset) * LengthOf(StateOf(layer, state)));
  return true;
}

bool AnimatorStateMachine::FixedTimeCrossFade(int hash, float seconds, int layer, float offset_seconds) {
  layer = FindLayer(hash, layer);
  if (layer < 0) return false;
  const float offset = std::isfinite(offset_seconds) ? std::max(0.0f, offset_seconds) : 0;
  Fade(layer, controller_->FindState(layer, hash), std::isfinite(seconds) ? seconds : 0, offset);
  return true;
}

// Every kind of parameter is kept as a float, so the other setters come through here and a bool or
// trigger is 1 or 0.
void AnimatorStateMachine::SetFloat(int hash, float value) {
  const int index = controller_ ? controller_->FindParameter(hash) : -1;
  if (index >= 0) parameters_[index] = value;
}
void AnimatorStateMachine::SetInteger(int hash, int value) { SetFloat(hash, static_cast<float>(value)); }
void AnimatorStateMachine::SetBool(int hash, bool value) { SetFloat(hash, value ? 1 : 0); }
void AnimatorStateMachine::SetTrigger(int hash) { SetFloat(hash, 1); }
void AnimatorStateMachine::ResetTrigger(int hash) { SetFloat(hash, 0); }

float AnimatorStateMachine::GetFloat(int hash) const {
  const int index = controller_ ? controller_->FindParameter(hash) : -1;
  return index >= 0 ? parameters_[index] : 0;
}
int AnimatorStateMachine::GetInteger(int hash) const { return ToInt(GetFloat(hash)); }
bool AnimatorStateMachine::GetBool(int hash) const { return GetFloat(hash) != 0; }

float AnimatorStateMachine::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layer_count() ? layers_[layer].weight : 0;
}
void AnimatorStateMachine::SetLayerWeight(int layer, float weight) {
  // Layer 0 is left out on purpose of the range: it is the base that the others are laid over.
  if (layer > 0 && layer < layer_count()) layers_[layer].weight = Clamp01(weight);
}

// The time is not wrapped, so 5 seconds into a 2 second clip reads 2.5: two full turns and a half.
StateProgress AnimatorStateMachine::InfoOf(int layer, const Playback& playback) const {
  if (playback.state < 0) return {};
  const AnimatorState& state = StateOf(layer, playback.state);
  const float length = LengthOf(state);
  return {state.hash, state.tag_hash, static_cast<float>(playback.time / length),
          length,     state.speed,    state.clip && state.clip->looping()};
}

StateProgress AnimatorStateMachine::CurrentState(int layer) const {
  return layer >= 0 && layer < layer_count() ? InfoOf(layer, layers_[layer].current) : StateProgress{};
}

StateProgress AnimatorStateMachine::NextState(int layer) const {
  // After a fade ends, next still holds its old contents; only the transitioning flag tells
  // whether they mean anything.
  if (!IsInTransition(layer)) return {};
  return InfoOf(layer, layers_[layer].next);
}

bool AnimatorStateMachine::IsInTransition(int layer) const {
  return layer >= 0 && layer < layer_count() && layers_[layer].transitioning;
}

// Moves one playback on and records the events it passes. The weight and fading values are merely
// copied into those events.
void AnimatorStateMachine::Advance(int layer, Playback& playback, float delta, float weight, bool fading) {
  const AnimatorState& state = StateOf(layer, playback.state);
  // Set before the early return, so that a halted state shows an empty stretch and cannot seem to
  // cross an exit time again.
  playback.previous = playback.time;
  const double advance = static_cast<double>(delta) * std::max(0.0f, state.speed);
  if (!(advance > 0)) return;  // a halted state meets no events, not even the one at its start
  playback.time += advance;
  const bool fresh = playback.fresh;
  // Cleared only once the state has really moved; while it is halted, the event at its start stays
  // due.
  playback.fresh = false;
  if (!state.clip) return;
  const double span = playback.time - playback.previous;
  state.clip->ForEachEvent(
      playback.previous, playback.time, fresh, [&](const AnimationEvent& event, double at) {
        // The event's place within the step: going from 1 to 2 seconds, an event at 1.25 has
        // moment 0.25. The span can be 0 when a tiny advance is lost in rounding against a large
        // time.
        const float moment = span > 0 ? static_cast<float>((at - playback.previous) / span) : 0;
        outputs_.events.push_back({&event, state.clip.get(), layer, playback.state, weight, fading, moment});
      });
}

// All conditions must hold, and an empty list does. This only reads the parameters; triggers are
// reset by the caller once the transition is certain.
bool AnimatorStateMachine::ConditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& condition : transition.conditions) {
    const float value = parameters_[condition.parameter_index];
    bool holds = false;
    switch (condition.mode) {
      case ConditionMode::If:
        holds = value != 0;
        break;
      case ConditionMode::IsFalse:
        holds = value == 0;
        break;
      case ConditionMode::Greater:
        holds = value > condition.threshold;
        break;
      case ConditionMode::Less:
        holds = value < condition.threshold;
        break;
      case ConditionMode::Equals:
        holds = value == condition.threshold;
        break;
      case ConditionMode::NotEqual:
        holds = value != condition.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Takes at most one transition, the first in the list that qualifies. It looks at the stretch from
// previous to time, so it must run after Advance.
void AnimatorStateMachine::TakeAutomaticTransition(int layer) {
  LayerRun& run = layers_[layer];
  const AnimatorState& state = StateOf(layer, run.current.state);
  const float length = LengthOf(state);
  const double before = run.current.previous / length;
  const double now = run.current.time / length;
  for (const AnimatorTransition& transition : state.transitions) {
    if (!transition.has_exit_time && transition.conditions.empty()) continue;  // would never leave
    if (transition.has_exit_time) {
      const double exit = transition.exit_time;
      const bool looping = state.clip && state.clip->looping() && exit < 1;
      // A looping clip passes its exit point once per turn, and the conditions must hold in that
      // very step. With exit 0.75, going from 1.7 to 1.8 turns gives floor(0.95) = 0 and
      // floor(1.05) = 1, so it is reached; from 1.8 to 1.9 both give 1. Otherwise the exit stays
      // open once passed, and the conditions may come true later.
      const bool reached = looping ? std::floor(before - exit) < std::floor(now - exit) : now >= exit;
      if (!reached) continue;
    }
    if (!ConditionsHold(transition)) continue;
    // Taking the transition uses up its triggers. Layers are handled in order and share the
    // parameters, so a later layer already reads 0 in the same step.
    for (const AnimatorCondition& condition : transition.conditions)
      if (controller_->parameters[condition.parameter_index].type == AnimatorParameterType::Trigger)
        parameters_[condition.parameter_index] = 0;
    const AnimatorState& destination = StateOf(layer, transition.destination_index);
    // Without a fixed duration the value is a share of the length of the state being left.
    const float seconds = transition.fixed_duration ? transition.duration : transition.duration * length;
    Fade(layer, transition.destination_index, seconds,
         static_cast<double>(std::max(0.0f, transition.offset)) * LengthOf(destination));
    return;
  }
}

void AnimatorStateMachine::Update(float delta) {
  // Cleared first, so a step without a controller reports no root movement.
  delta_position_ = Vector3(0);
  delta_rotation_ = Quaternion(1, 0, 0, 0);
  if (!controller_) return;
  const float step = SafeStep(delta) * (std::isfinite(speed) ? std::max(0.0f, speed) : 0);
  // Outputs may still hold events of earlier steps, which the sort at the end must not touch.
  const std::size_t first_event = outputs_.events.size();

  for (int layer = 0; layer < layer_count(); ++layer) {
    LayerRun& run = layers_[layer];
    if (run.current.state < 0) continue;
    // Root motion needs the times from before Advance, so both playbacks are copied here.
    const Playback current_before = run.current;
    const Playback next_before = run.next;
    const bool fading = run.transitioning;
    if (fading) run.elapsed += step;
    // Taken after elapsed has moved, so it is the share at the end of the step: 0.1 of 0.4 seconds
    // gives the incoming state 0.25 and the outgoing one 0.75.
    const float blend = fading ? Clamp01(run.elapsed / run.duration) : 0;
    Advance(layer, run.current, step, 1 - blend, fading);
    if (fading) Advance(layer, run.next, step, blend, false);

    if (layer == 0) {
      Vector3 position;
      Quaternion rotation;
      const AnimatorState& state = StateOf(0, run.current.state);
      // The movement covers the stretch just played, in unwrapped times.
      if (state.clip) state.clip->RootMotion(current_before.time, run.current.time, position, rotation);
      if (fading) {
        Vector3 next_position;
        Quaternion next_rotation;
        const AnimatorState& next_state = StateOf(0, run.next.state);
        if (next_state.clip)
          next_state.clip->RootMotion(next_before.time, run.next.time, next_position, next_rotation);
        position = LerpUnclamped(position, next_position, blend);
        rotation = Slerp(rotation, next_rotation, blend);
      }
      delta_position_ = position;
      delta_rotation_ = rotation;
    }

    // Ended only now, because the events and root motion above need both states. The incoming
    // state brings its previous time along, so an exit time passed in this step still counts
    // below.
    if (fading && run.elapsed >= run.duration) {
      Leave(layer, run.current.state);
      run.current = run.next;
      run.transitioning = false;
    }
    if (!run.transitioning) TakeAutomaticTransition(layer);
  }

  // A step meets few events: an insertion sort keeps equal moments in order and, unlike a stable sort,
  // needs no buffer.
  auto& events = outputs_.events;
  // Layers add their events one after another, so they are put in order of moment here. The strict
  // comparison keeps events of equal moment in layer order.
  for (std::size_t i = first_event + 1; i < events.size(); ++i)
    for (std::size_t j = i; j > first_event && events[j].moment < events[j - 1].moment; --j)
      std::swap(events[j], events[j - 1]);
}

// Writes only the bones that the clip's tracks drive; the others keep what the caller put there.
void AnimatorStateMachine::SampleState(int layer, const Playback& playback,
                                       std::vector<BonePose>& into) const {
  const AnimatorState& state = StateOf(layer, playback.state);
  if (!state.clip) return;
  const AnimationClip& clip = *state.clip;
  const float length = clip.length;
  float time = static_cast<float>(playback.time);
  // Wrapped in double before narrowing, so long play keeps its precision. At 7.5 seconds a 2
  // second clip has 3 full turns behind it and is sampled at 1.5.
  if (clip.looping()) time = static_cast<float>(playback.time - std::floor(playback.time / length) * length);
  for (std::size_t track = 0; track < clip.tracks.size(); ++track) {
    // track_bones runs parallel to the clip's tracks; a negative entry is a track without a bone
    // here.
    const int bone = state.track_bones[track];
    if (bone >= 0) clip.Sample(clip.tracks[track], time, into[bone]);
  }
}

// Builds the pose from layer 0 upwards, each layer working on the result of those below it.
void AnimatorStateMachine::EvaluatePose() {
  if (!controller_) return;
  pose_ = rest_;
  for (int layer = 0; layer < layer_count(); ++layer) {
    const LayerRun& run = layers_[layer];
    if (run.current.state < 0 || !(run.weight > 0)) continue;
    // Sampling starts from the pose so far, so bones this layer does not animate show the layers
    // below.
    layer_pose_ = pose_;
    SampleState(layer, run.current, layer_pose_);
    if (run.transitioning) {
      // Both sides of a fade start from the same lower pose, so a bone driven by neither stays
      // unchanged by the blend.
      fade_pose_ = pose_;
      SampleState(layer, run.next, fade_pose_);
      const float blend = Clamp01(run.elapsed / run.duration);
      for (std::size_t bone = 0; bone < pose_.size(); ++bone)
        layer_pose_[bone] = Blend(layer_pose_[bone], fade_pose_[bone], blend);
    }
    if (run.weight >= 1) {
      // A swap saves a copy; what layer_pose_ then holds is overwritten before it is next read.
      pose_.swap(layer_pose_);
    } else {
      for (std::size_t bone = 0; bone < pose_.size(); ++bone)
        pose_[bone] = Blend(pose_[bone], layer_pose_[bone], run.weight);
    }
  }
}

}  // namespace ormo::engine
