/*
 * Reads node poses out of a clip's curves and measures how far its root moves over a step of
 * playing time. RootMotion maps playing time to clip time with ClipTime, cuts the step where a
 * looping clip wraps, and reads both ends of each piece through RootPose, which samples the root
 * track. SetEvents puts the events in the time order that ForEachEvent needs to stop early.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <cmath>

namespace ormo::engine {

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
  events_ = std::move(events);
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationClip::Sample(const BoneTrack& track, float time, BonePose& pose) const {
  time = Clamp(time, 0, length);
  for (int axis = 0; axis < 3; ++axis) {
    if (!track.position[axis].empty()) pose.position[axis] = track.position[axis].Evaluate(time);
    if (!track.scale[axis].empty()) pose.scale[axis] = track.scale[axis].Evaluate(time);
  }
  // The w channel decides for the whole rotation; x, y or z without keys then reads as 0. The four
  // curves are interpolated separately, so the result needs normalising to be a rotation.
  if (!track.rotation[3].empty()) {
    const Quaternion q(track.rotation[3].Evaluate(time), track.rotation[0].Evaluate(time),
                       track.rotation[1].Evaluate(time), track.rotation[2].Evaluate(time));
    pose.rotation = Normalize(q);
  }
}

const BoneTrack* AnimationClip::root_track() const {
  const auto found =
      std::find_if(tracks.begin(), tracks.end(), [](const BoneTrack& track) { return track.path.empty(); });
  return found == tracks.end() ? nullptr : &*found;
}

// Floor also brings negative times into a looping clip: with length 2, both 5.5 and -0.5 give 1.5.
// An exact multiple of the length gives 0, not the end.
float AnimationClip::ClipTime(double playing_time) const {
  if (!looping()) return Clamp(static_cast<float>(playing_time), 0, length);
  return static_cast<float>(playing_time - std::floor(playing_time / length) * length);
}

void AnimationClip::RootPose(float time, Vector3& position, Quaternion& rotation) const {
  BonePose pose;
  if (const BoneTrack* root = root_track()) Sample(*root, time, pose);
  position = pose.position;
  rotation = pose.rotation;
}

void AnimationClip::RootMotion(double from, double to, Vector3& delta_position,
                               Quaternion& delta_rotation) const {
  delta_position = Vector3(0);
  delta_rotation = Quaternion(1, 0, 0, 0);
  if (!root_track() || !(to > from)) return;

  // Walks the pieces of the step that lie within one turn of the clip, each one measured in the root's
  // space at its start and turned by what the pieces before it turned.
  auto add_piece = [&](float a, float b) {
    Vector3 pa, pb;
    Quaternion ra, rb;
    RootPose(a, pa, ra);
    RootPose(b, pb, rb);
    const Quaternion inverse_a = glm::inverse(ra);
    // Needs the rotation gathered before this piece, so it must run before the next line updates
    // it.
    delta_position += delta_rotation * (inverse_a * (pb - pa));
    delta_rotation = Normalize(delta_rotation * (inverse_a * rb));
  };
  if (!looping()) {
    add_piece(ClipTime(from), ClipTime(to));
    return;
  }
  const double first_turn = std::floor(from / length);
  const double last_turn = std::floor(to / length);
  if (first_turn == last_turn) {
    add_piece(ClipTime(from), ClipTime(to));
    return;
  }
  // Passes the length itself, because ClipTime would wrap the end to 0. With length 2, a step from
  // 1.5 to 6.5 adds 1.5 to 2, two whole turns, then 0 to 0.5.
  add_piece(ClipTime(from), length);
  const double whole_turns = std::min<double>(last_turn - first_turn - 1, kMaxTurnsPerStep);
  for (double turn = 0; turn < whole_turns; ++turn) add_piece(0, length);
  add_piece(0, ClipTime(to));
}

}  // namespace ormo::engine
