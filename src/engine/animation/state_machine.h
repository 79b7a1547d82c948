// The running side of an animator: where each layer of a controller stands, its cross-fades, parameters,
// events met, state changes, root motion and the blended pose of the nodes.
//
// Owned by one animator and used on the main thread. Update, then EvaluatePose when the pose is wanted,
// then take the outputs: the events and state changes of the step, in time order. Play and cross-fades
// act at once; the state changes they cause are reported with the next step's outputs.
#pragma once

#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/animation/controller.h"

namespace ormo::engine {

struct StateProgress {
  int short_name_hash = 0;
  int tag_hash = 0;
  float normalized_time = 0;  // turns played: past 1 once a clip has played through
  float length = 0;           // seconds
  float speed = 1;
  bool loop = false;

  bool IsNamed(std::string_view name) const { return short_name_hash == AnimatorHash(name); }
};

struct FiredAnimationEvent {
  const AnimationEvent* event = nullptr;  // valid while the controller lives
  const AnimationClip* clip = nullptr;
  int layer = 0;
  int state = 0;
  float weight = 1;     // the state's share of the layer when the step ended
  bool fading = false;  // from the state that a cross-fade is leaving
  float moment = 0;     // when within the step, from 0 to 1
};

struct AnimatorStateChange {
  int layer = 0;
  int state = 0;
  bool entered = false;  // else left
};

struct AnimatorOutputs {
  std::vector<FiredAnimationEvent> events;
  std::vector<AnimatorStateChange> changes;

  void clear() {
    events.clear();
    changes.clear();
  }
  bool empty() const { return events.empty() && changes.empty(); }
};

class AnimatorStateMachine {
 public:
  // As the time of Play: carry on when the state is already playing, else start it from the beginning.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  static constexpr int kAnyLayer = -1;

  AnimatorStateMachine() = default;
  explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

  // Every layer goes to its default state and every parameter to its default value.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  bool HasState(int layer, int hash) const;

  // Each answers false, changing nothing, when the layer (or, with kAnyLayer, every layer) lacks the
  // state. A normalised duration or offset is a share of the clip's length.
  bool Play(int hash, int layer = kAnyLayer, float normalized_time = kKeepTime);
  bool PlayAtSeconds(int hash, int layer, float seconds);
  bool CrossFade(int hash, float normalized_duration, int layer = kAnyLayer, float normalized_offset = 0);
  bool FixedTimeCrossFade(int hash, float seconds, int layer = kAnyLayer, float offset_seconds = 0);

  // Parameters by hash; an unknown one reads 0 and ignores writes.
  void SetFloat(int hash, float value);
  void SetInteger(int hash, int value);
  void SetBool(int hash, bool value);
  void SetTrigger(int hash);
  void ResetTrigger(int hash);
  float GetFloat(int hash) const;
  int GetInteger(int hash) const;
  bool GetBool(int hash) const;

  int layer_count() const { return static_cast<int>(layers_.size()); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  StateProgress CurrentState(int layer) const;
  StateProgress NextState(int layer) const;  // all zero outside a transition
  bool IsInTransition(int layer) const;

  // Multiplies every state's own speed. Negative speeds play nothing.
  float speed = 1;

  // Advances every layer by `delta` seconds: times, cross-fades, transitions, events and root motion.
  void Update(float delta);
  // The blended pose of controller().bones(), over the rest pose, for the current times.
  void EvaluatePose();

  // Where a node stands when no clip moves it; set it when binding the nodes.
  std::span<BonePose> rest_pose() { return rest_; }
  std::span<const BonePose> pose() const { return pose_; }
  // The root's movement during the last Update, in the object's own space.
  const Vector3& delta_position() const { return delta_position_; }
  const Quaternion& delta_rotation() const { return delta_rotation_; }

  // What the steps have produced since the last time these were taken. Swap them out with a vector pair of
  // your own to keep both allocations.
  AnimatorOutputs& outputs() { return outputs_; }

 private:
  struct Playback {
    int state = -1;
    double time = 0;  // playing time in clip seconds; runs on past the length
    double previous = 0;
    bool fresh = true;  // not yet stepped: an event at the start still counts
  };
  struct LayerRun {
    Playback current;
    Playback next;
    bool transitioning = false;
    float duration = 0;  // seconds of the source state
    float elapsed = 0;
    float weight = 1;
  };

  const AnimatorState& StateOf(int layer, int state) const;
  float LengthOf(const AnimatorState& state) const;
  int FindLayer(int hash, int layer) const;
  void Start(int layer, int state, double time);
  void Fade(int layer, int state, float seconds, double time);
  void Advance(int layer, Playback& playback, float delta, float weight, bool fading);
  void TakeAutomaticTransition(int layer);
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void Leave(int layer, int state);
  void Enter(int layer, int state);
  void SampleState(int layer, const Playback& playback, std::vector<BonePose>& into) const;
  StateProgress InfoOf(int layer, const Playback& playback) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerRun> layers_;
  std::vector<float> parameters_;
  std::vector<BonePose> rest_, pose_, layer_pose_, fade_pose_;
  Vector3 delta_position_{0};
  Quaternion delta_rotation_{1, 0, 0, 0};
  AnimatorOutputs outputs_;
};

}  // namespace ormo::engine
