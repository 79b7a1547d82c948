// PlayableDirector: plays a timeline asset against the objects bound to its tracks. Its time runs with game
// time while it plays; at the end it holds the last frame (still playing, its time the duration), starts
// again, or stops, as its wrap mode says. Stopping, pausing, disabling or destroying it pauses every clip
// that was playing, so that what a clip started (a slowed clock) always ends.
//
// Players step in the frame's update. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/timeline/timeline_asset.h"

namespace ormo::engine {

enum class DirectorEndMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Paused = 0, Playing = 1 };

class PlayableDirector final : public Component {
 public:
  TimelineAsset* playableAsset() const { return asset_.get(); }
  void SetPlayableAsset(TimelineAsset* asset);

  DirectorEndMode endMode = DirectorEndMode::Hold;
  bool playOnStart = false;

  double time() const { return time_; }
  void SetTime(double seconds);
  double duration() const { return asset_ ? asset_->duration() : 0; }
  PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
  bool isPlaying() const { return playing_; }

  void Play();
  void Pause();
  void Resume();
  // Back to the start, not playing.
  void Stop();
  // Brings the clips to the present time without moving it.
  void Evaluate();

  std::vector<PlayableBinding> outputs() const;
  void SetBinding(const TimelineTrack* track, Object* object);
  Object* GetBinding(const TimelineTrack* track) const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("PlayableDirector");
    type.Base(of<Component>);
    type.Saved("playableAsset", &PlayableDirector::asset_, Says("the timeline that content gives it"));
    type.Saved("endMode", &PlayableDirector::endMode,
               Says("what happens at the timeline's end, as content stores it"));
    type.Saved("playOnStart", &PlayableDirector::playOnStart,
               Says("whether it plays as soon as it wakes, as content stores it"));
    type.Property("playableAsset", &PlayableDirector::playableAsset, &PlayableDirector::SetPlayableAsset,
                  Says("the timeline it plays"));
    type.Property("time", &PlayableDirector::time, &PlayableDirector::SetTime,
                  Says("seconds into the timeline; setting it moves there (held at 0 or more) and the clips "
                       "follow at the next step or Evaluate"));
    type.Property("duration", &PlayableDirector::duration,
                  Says("the timeline's length in seconds, 0 without one"));
    type.Property("state", &PlayableDirector::state, Says("1 while playing, 0 while paused or stopped"));
    type.Field("endMode", &PlayableDirector::endMode,
               Says("what happens at the end: 0 holds the last frame (still playing, its time the duration), "
                    "1 starts again, 2 stops; 0 unless set"));
    type.Method("Play", &PlayableDirector::Play,
                Says("", "plays the timeline from its present time; without a timeline it does nothing"));
    type.Method("Pause", &PlayableDirector::Pause,
                Says("", "stops time where it is; every clip that was playing hears that it paused"));
    type.Method("Resume", &PlayableDirector::Resume, Says("", "plays on from where it was paused"));
    type.Method(
        "Stop", &PlayableDirector::Stop,
        Says("", "goes back to the start, not playing; every clip that was playing hears that it paused"));
    type.Method("Evaluate", &PlayableDirector::Evaluate,
                Says("", "brings the clips to the present time without moving it"));
  }

 private:
  struct RunningClip {
    const TimelineTrack* track = nullptr;
    const TimelineClip* clip = nullptr;
    std::unique_ptr<PlayableBehaviour> behaviour;
    bool playing = false;
  };
  struct Binding {
    const TimelineTrack* track = nullptr;
    Handle<Object> object;
  };

  void Build();
  void Apply(float delta);
  void PauseAll(float delta);

  AssetRef<TimelineAsset> asset_;
  std::vector<RunningClip> clips_;
  std::vector<Binding> bindings_;
  double time_ = 0;
  bool playing_ = false;
  bool built_ = false;
};

}  // namespace ormo::engine
