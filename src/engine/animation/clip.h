// An animation clip: the curves that move a tree of nodes over time, and the named events placed along it.
//
// Clips are assets: made by the content loader or by code, then shared read-only by every animator that
// plays them, on the main thread. Times are in seconds of clip time. A clip's own root node (path "") is
// not posed: its movement is the clip's root motion, which the animator hands to the object's owner.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/math/math.h"

namespace ormo::engine {

struct AnimationEvent {
  float time = 0;
  std::string function_name;  // the receiver's method, such as "key" or "footstep"
  std::string string_parameter;
  float float_parameter = 0;
  int int_parameter = 0;
};

// The local pose of one node.
struct BonePose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
};

// The channels of one node. A channel without keys leaves that part of the pose alone.
struct BoneTrack {
  std::string path;  // from the animated object down, names joined by "/"; "" is the object itself
  std::array<AnimationCurve, 3> position;
  std::array<AnimationCurve, 4> rotation;  // a quaternion: x, y, z, w
  std::array<AnimationCurve, 3> scale;
};

class AnimationClip {
 public:
  // A looping clip with more than this many turns in one step fires the events of the last ones only.
  static constexpr int kMaxTurnsPerStep = 64;

  std::string name;
  float length = 0;  // seconds; a clip plays from 0 to here
  float frame_rate = 30;
  bool loop = false;
  std::vector<BoneTrack> tracks;

  // Kept in time order.
  void SetEvents(std::vector<AnimationEvent> events);
  const std::vector<AnimationEvent>& events() const { return events_; }

  bool looping() const { return loop && length > 0; }

  // Writes the channels that the track has, at `time` clamped into the clip.
  void Sample(const BoneTrack& track, float time, BonePose& pose) const;

  // The track of the clip's root, or null.
  const BoneTrack* root_track() const;

  // Calls `fire(event, moment)` for each event met while playing from `from` to `to` (seconds of playing
  // time, which runs on past the length in a looping clip), in order. An event at `from` counts only with
  // `include_start`, which a freshly started playback passes. `moment` is the playing time of the event.
  template <class Fire>
  void ForEachEvent(double from, double to, bool include_start, Fire&& fire) const;

  // The root's movement from playing time `from` to `to`, in the root's own space at `from`.
  void RootMotion(double from, double to, Vector3& delta_position, Quaternion& delta_rotation) const;

 private:
  void RootPose(float time, Vector3& position, Quaternion& rotation) const;
  float ClipTime(double playing_time) const;

  std::vector<AnimationEvent> events_;
};

template <class Fire>
void AnimationClip::ForEachEvent(double from, double to, bool include_start, Fire&& fire) const {
  if (events_.empty() || !(to > from || (include_start && to == from))) return;
  if (!looping()) {
    const double end = std::min<double>(to, length);
    for (const AnimationEvent& event : events_) {
      const double at = std::max(0.0f, event.time);
      if (at > end) break;
      if (at > from || (include_start && at == from)) fire(event, at);
    }
    return;
  }
  const double turn_length = length;
  double first_turn = std::floor(from / turn_length);
  const double last_turn = std::floor(to / turn_length);
  if (last_turn - first_turn >= kMaxTurnsPerStep) {
    first_turn = last_turn - (kMaxTurnsPerStep - 1);
    include_start = true;
    from = first_turn * turn_length;
  }
  for (double turn = first_turn; turn <= last_turn; ++turn) {
    const double base = turn * turn_length;
    for (const AnimationEvent& event : events_) {
      const double at = base + std::clamp(event.time, 0.0f, length);
      if (at > to) break;
      if (at > from || (include_start && at == from)) fire(event, at);
    }
  }
}

}  // namespace ormo::engine
