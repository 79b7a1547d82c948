// A timeline: tracks of clips laid along time. An animation track plays clips on the animator bound to it,
// an activation track keeps the object bound to it active while one of its clips plays, and a playable
// track runs the behaviours of its clips' assets. Each track is one output, named after the track, to which
// a player binds an object.
//
// An asset; main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_assets.h"
#include "engine/assets/asset.h"
#include "engine/timeline/playable.h"

namespace ormo::engine {

enum class TrackKind { Animation, Activation, Playable };

struct TimelineClip {
  std::string name;
  double start = 0;                         // seconds on the timeline
  double duration = 0;                      // seconds
  double clip_in = 0;                       // seconds into the content where the clip starts
  AssetRef<AnimationClipAsset> animation;   // animation tracks
  std::unique_ptr<PlayableAsset> playable;  // playable tracks

  double end() const { return start + duration; }
};

struct TimelineTrack {
  std::string name;
  TrackKind kind = TrackKind::Playable;
  bool muted = false;
  std::vector<TimelineClip> clips;
};

// What a player binds an object to: a track, by its name.
struct PlayableBinding {
  std::string streamName;
  const TimelineTrack* sourceObject = nullptr;

  static void Describe(auto& type) {
    type.Named("PlayableBinding");
    type.Field("streamName", &PlayableBinding::streamName,
               Says("the name of the track this output stands for"));
  }
};

class TimelineAsset final : public Asset {
 public:
  std::vector<TimelineTrack> tracks;
  // Seconds; 0 means the end of the last clip.
  double fixed_duration = 0;

  double duration() const;
  std::vector<PlayableBinding> outputs() const;

  void DropReferences() override { tracks.clear(); }

  static void Describe(auto& type) {
    type.Named("TimelineAsset");
    type.Base(of<Asset>);
    type.Property("duration", &TimelineAsset::duration,
                  Says("the timeline's length in seconds: its own, or the end of its last clip"));
  }
};

}  // namespace ormo::engine
