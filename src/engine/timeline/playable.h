// The parts of a timeline clip that code writes: a PlayableAsset is the clip's content (a described class,
// made by name from content, with its saved fields), and the PlayableBehaviour it makes is what runs while
// the player plays the clip. The player calls the behaviour when the clip starts playing, every frame while
// it plays (with the clip's local time and length) and when it stops, pauses or is left.
//
// Owned by the timeline asset (clips) and by the player (behaviours). Main thread only.
#pragma once

#include <memory>

#include "engine/describe/class_info.h"
#include "engine/object/object.h"

namespace ormo::engine {

class PlayableDirector;
class Object;

// Where a clip stands in a frame.
struct Playable {
  double time = 0;      // seconds into the clip
  double duration = 0;  // the clip's length
};

struct FrameInfo {
  float deltaTime = 0;  // seconds of the timeline since the last frame
  float weight = 1;
};

class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnBehaviourPlay(const Playable& playable, const FrameInfo& info) {
    (void)playable, (void)info;
  }
  virtual void OnBehaviourPause(const Playable& playable, const FrameInfo& info) {
    (void)playable, (void)info;
  }
  // `binding` is the object bound to the clip's track, or null.
  virtual void ProcessFrame(const Playable& playable, const FrameInfo& info, Object* binding) {
    (void)playable, (void)info, (void)binding;
  }

  static void Describe(auto& type) { type.Named("PlayableBehaviour"); }
};

class PlayableAsset : public Object {
 public:
  // Makes the behaviour that plays this clip for `director`; null plays nothing.
  virtual std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) = 0;

  static void Describe(auto& type) { type.Named("PlayableAsset"); }

 protected:
  PlayableAsset() = default;
};

}  // namespace ormo::engine
