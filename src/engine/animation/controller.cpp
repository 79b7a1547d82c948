/*
 * Turns the names in a controller into hashes and indices, so that later lookups need no string
 * comparison. Prepare fills in the parameter hashes, the shared bone list and each layer's states
 * and transitions; FindState and FindParameter then search by the stored hashes. Changing names,
 * states or a clip's tracks afterwards leaves those results stale until Prepare runs again.
 */
#include "engine/animation/controller.h"

#include <algorithm>

#include "engine/base/error.h"

namespace ormo::engine {

int AnimatorHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // 32-bit FNV-1a
  for (const char c : name) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits and
    // make the hash depend on whether char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

void AnimatorController::Prepare() {
  // Must come before the conditions are resolved, since FindParameter compares these hashes.
  for (AnimatorParameter& parameter : parameters) parameter.hash = AnimatorHash(parameter.name);
  bones_.clear();
  // Gives each distinct path one index across all layers and clips. Tracks "", "a" and "a/b" get
  // -1, 0 and 1 in an empty list, and a later clip that moves "a/b" gets 1 again.
  auto bone_of = [this](const std::string& path) {
    if (path.empty()) return -1;
    const auto found = std::find(bones_.begin(), bones_.end(), path);
    if (found != bones_.end()) return static_cast<int>(found - bones_.begin());
    bones_.push_back(path);
    return static_cast<int>(bones_.size()) - 1;
  };

  for (AnimatorLayer& layer : layers) {
    for (AnimatorState& state : layer.states) {
      state.hash = AnimatorHash(state.name);
      state.tag_hash = AnimatorHash(state.tag);
      // Rebuilt with one entry per track, in track order, so entry i belongs to track i of the
      // clip, root included.
      state.track_bones.clear();
      if (state.clip)
        for (const BoneTrack& track : state.clip->tracks) state.track_bones.push_back(bone_of(track.path));
    }
    // Looks only within this layer, so a transition can't lead to another one. Of states with the
    // same name, the first is found.
    auto index_of = [&](const std::string& state_name) {
      const auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                      [&](const AnimatorState& s) { return s.name == state_name; });
      return found == layer.states.end() ? -1 : static_cast<int>(found - layer.states.begin());
    };
    layer.default_state_index = layer.default_state.empty() ? 0 : index_of(layer.default_state);
    if (layer.default_state_index < 0)
      throw Error("controller \"{}\": layer \"{}\" has no default state \"{}\"", name, layer.name,
                  layer.default_state);
    for (AnimatorState& state : layer.states) {
      for (AnimatorTransition& transition : state.transitions) {
        transition.destination_index = index_of(transition.destination);
        if (transition.destination_index < 0)
          throw Error("controller \"{}\": state \"{}\" moves to \"{}\", which layer \"{}\" lacks", name,
                      state.name, transition.destination, layer.name);
        for (AnimatorCondition& condition : transition.conditions) {
          condition.parameter_index = FindParameter(AnimatorHash(condition.parameter));
          if (condition.parameter_index < 0)
            throw Error("controller \"{}\": state \"{}\" tests parameter \"{}\", which is not declared", name,
                        state.name, condition.parameter);
        }
      }
    }
  }
}

int AnimatorController::FindState(int layer, int hash) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[layer].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(int hash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

}  // namespace ormo::engine
