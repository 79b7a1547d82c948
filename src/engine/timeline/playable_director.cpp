/*
 * Steps a timeline's clips along a clock and tells their behaviours when they start, run and
 * pause. Update moves the time and settles what happens at the end, then Apply compares the time
 * with the clips' spans; a flag on each clip remembers whether it was playing, so starts and
 * pauses are sent on a change alone. Clips are built on first use and again after a new asset is
 * set. Behaviours may call back into the player or destroy it, so Apply and PauseAll change a flag
 * before the call and test a handle before going on.
 */
#include "engine/timeline/playable_director.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::engine {

// The clips point into the old asset, so they are paused and dropped along with it. A playing
// director stays playing and starts the new asset from 0 at its next step.
void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
  PauseAll(0);
  asset_ = asset;
  clips_.clear();
  built_ = false;
  time_ = 0;
}

void PlayableDirector::Build() {
  if (built_) return;
  // Set first, so a call back from CreatePlayable does not build again.
  built_ = true;
  clips_.clear();
  if (!asset_) return;
  for (const TimelineTrack& track : asset_->tracks) {
    if (track.muted) continue;
    for (const TimelineClip& clip : track.clips) {
      RunningClip running{&track, &clip, nullptr, false};
      if (track.kind == TrackKind::Playable && clip.playable)
        running.behaviour = clip.playable->CreatePlayable(*this);
      clips_.push_back(std::move(running));
    }
  }
}

void PlayableDirector::Awake() {
  if (playOnStart) Play();
}

void PlayableDirector::SetTime(double seconds) {
  time_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0;
}

void PlayableDirector::Play() {
  if (!asset_) return;  // nothing to play: the state stays as it was
  Build();
  playing_ = true;
  // Clips start within this call; Resume leaves them to the next Update.
  Apply(0);
}

void PlayableDirector::Pause() {
  playing_ = false;
  PauseAll(0);
}

void PlayableDirector::Resume() {
  if (!asset_) return;
  playing_ = true;
}

void PlayableDirector::Stop() {
  playing_ = false;
  // Paused before the reset, so behaviours hear the time at which they stopped.
  PauseAll(0);
  time_ = 0;
}

void PlayableDirector::Evaluate() {
  Build();
  Apply(0);
}

std::vector<PlayableBinding> PlayableDirector::outputs() const {
  return asset_ ? asset_->outputs() : std::vector<PlayableBinding>{};
}

void PlayableDirector::SetBinding(const TimelineTrack* track, Object* object) {
  for (Binding& binding : bindings_)
    if (binding.track == track) {
      binding.object = object;
      return;
    }
  bindings_.push_back({track, object});
}

Object* PlayableDirector::GetBinding(const TimelineTrack* track) const {
  for (const Binding& binding : bindings_)
    if (binding.track == track) return binding.object.get();
  return nullptr;
}

void PlayableDirector::Update() {
  if (!playing_ || !asset_) return;
  const float delta = Time::deltaTime();
  time_ += delta;
  const double end = duration();
  if (time_ >= end) {
    switch (endMode) {
      case DirectorEndMode::Hold:
        time_ = end;
        break;
      case DirectorEndMode::Loop:
        if (end > 0) {
          PauseAll(delta);  // clips start again from the top
          // Keeps the overshoot: 10.2 in a timeline of 10 goes on at 0.2.
          time_ = std::fmod(time_, end);
        } else {
          time_ = 0;
        }
        break;
      case DirectorEndMode::None:
        time_ = end;
        // Applied while still playing, because Apply leaves activation tracks alone otherwise:
        // objects whose last clips end here get hidden before Stop.
        Apply(delta);
        Stop();
        return;
    }
  }
  Apply(delta);
}

void PlayableDirector::Apply(float delta) {
  Build();
  if (!asset_) return;
  const double end = duration();
  // Spans leave out their end, so of clips at 0-2 and 2-5 only the second plays at 2. When holding
  // at 5, clips that reach the timeline's end still count as inside.
  const bool holding = playing_ && time_ >= end && endMode == DirectorEndMode::Hold;
  const Handle<PlayableDirector> alive(this);
  // An activation track shows its object while one of its clips plays, and hides it otherwise.
  if (playing_)
    for (const TimelineTrack& track : asset_->tracks) {
      if (track.kind != TrackKind::Activation || track.muted) continue;
      auto* object = dynamic_cast<SceneObject*>(GetBinding(&track));
      if (!object) continue;
      bool shown = false;
      for (const TimelineClip& clip : track.clips)
        shown |= time_ >= clip.start && (time_ < clip.end() || (holding && clip.end() >= end));
      if (object->activeFlag() != shown) object->SetActive(shown);
      if (!alive) return;
    }
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (!alive) return;
    RunningClip& running = clips_[i];
    const TimelineClip& clip = *running.clip;
    const bool inside =
        playing_ && (time_ >= clip.start && (time_ < clip.end() || (holding && clip.end() >= end)));
    // At 4, a clip that starts at 2 with duration 3 and clip_in 1 is 3 seconds into its content.
    const Playable playable{std::clamp(time_ - clip.start, 0.0, clip.duration) + clip.clip_in, clip.duration};
    const FrameInfo info{delta, 1};
    Object* bound = GetBinding(running.track);

    if (running.track->kind == TrackKind::Activation) {
      running.playing = inside;
      continue;
    }
    if (inside && running.track->kind == TrackKind::Animation && clip.animation) {
      Animator* animator = dynamic_cast<Animator*>(bound);
      // The track may be bound to the animator itself or to the object that carries it.
      if (!animator)
        if (auto* object = dynamic_cast<SceneObject*>(bound)) animator = object->GetComponent<Animator>();
      if (animator) animator->SampleClip(*clip.animation->clip, static_cast<float>(playable.time));
    }
    if (!running.behaviour) {
      running.playing = inside;
      continue;
    }
    PlayableBehaviour& behaviour = *running.behaviour;
    if (inside && !running.playing) {
      // Set before the call, so that if the behaviour pauses the player from here, PauseAll finds
      // the clip playing and tells it.
      running.playing = true;
      Guard("PlayableBehaviour.OnBehaviourPlay", [&] { behaviour.OnBehaviourPlay(playable, info); });
    }
    if (!alive) return;
    if (inside) {
      Guard("PlayableBehaviour.ProcessFrame", [&] { behaviour.ProcessFrame(playable, info, bound); });
    } else if (running.playing) {
      running.playing = false;
      Guard("PlayableBehaviour.OnBehaviourPause", [&] { behaviour.OnBehaviourPause(playable, info); });
    }
  }
}

// Each flag is cleared before its behaviour hears, so a nested or second call tells nobody twice.
void PlayableDirector::PauseAll(float delta) {
  const Handle<PlayableDirector> alive(this);
  for (RunningClip& running : clips_) {
    if (!alive) return;
    if (!running.playing) continue;
    running.playing = false;
    if (!running.behaviour) continue;
    const Playable playable{std::clamp(time_ - running.clip->start, 0.0, running.clip->duration),
                            running.clip->duration};
    Guard("PlayableBehaviour.OnBehaviourPause", [&] {
      running.behaviour->OnBehaviourPause(playable, {delta, 1});
    });
  }
}

void PlayableDirector::OnDisable() {
  playing_ = false;
  PauseAll(0);
}

void PlayableDirector::OnDestroy() {
  // Behaviours must hear the pause before clearing the list destroys them.
  PauseAll(0);
  clips_.clear();
}

}  // namespace ormo::engine
