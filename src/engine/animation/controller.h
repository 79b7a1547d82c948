// An animator controller: the layers of named states that an animator moves between, each state playing
// one clip, with the parameters and conditions of the transitions that it takes by itself.
//
// An asset, shared read-only by the animators that use it. Edit it, call Prepare, then hand it out; only
// the main thread touches it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"

namespace ormo::engine {

// The hash by which states and parameters are found: the same for the same name, in every run.
int AnimatorHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float default_value = 0;  // also for ints and bools (non-zero is true)
  int hash = 0;
};

enum class ConditionMode { If, IsFalse, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  int parameter_index = -1;  // set by Prepare
};

struct AnimatorTransition {
  std::string destination;
  bool has_exit_time = false;
  float exit_time = 1;  // normalised time of the source
  float duration = 0;   // normalised time of the source, or seconds with fixed_duration
  bool fixed_duration = false;
  float offset = 0;                           // normalised start time of the destination
  std::vector<AnimatorCondition> conditions;  // all must hold
  int destination_index = -1;                 // set by Prepare
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state holds the pose and lasts 1 second
  float speed = 1;
  std::string tag;
  std::vector<AnimatorTransition> transitions;
  std::vector<std::string> behaviours;  // class names of the state's hooks, made for each animator
  int hash = 0;                         // of the name; set by Prepare
  int tag_hash = 0;                     // set by Prepare
  // For each track of the clip, its index in the controller's bone list, or -1 for the root. Set by Prepare.
  std::vector<int> track_bones;
};

struct AnimatorLayer {
  std::string name;
  float default_weight = 1;
  std::string default_state;  // empty: the first state
  std::vector<AnimatorState> states;
  int default_state_index = 0;  // set by Prepare
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // Resolves names into indices and hashes and lists the nodes that the clips move. Throws Error on a
  // transition to a missing state, a condition on a missing parameter or a missing default state.
  void Prepare();

  // -1 when missing.
  int FindState(int layer, int hash) const;
  int FindParameter(int hash) const;

  // The nodes that any clip poses, by path from the animated object, in a fixed order.
  const std::vector<std::string>& bones() const { return bones_; }

 private:
  std::vector<std::string> bones_;
};

}  // namespace ormo::engine
