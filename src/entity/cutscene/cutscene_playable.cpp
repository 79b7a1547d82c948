/*
 * Connects timeline clips to script callbacks and to the global time scale. Each clip asset makes
 * a behaviour for the player; a cutscene clip's behaviour calls back into its asset, which hands
 * its kind and text to the callback in a slot shared by all clips. A bullet time clip's behaviour
 * works on its own copy of the two scales: play remembers the current scale, each frame sets a
 * blend, and pause puts the remembered scale back.
 */
#include "entity/cutscene/cutscene_playable.h"

#include "engine/base/global.h"
#include "engine/describe/describe.h"
#include "engine/device/crash_reporter.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<CutscenePlayable>()),
                          engine::ClassInfo::Register(engine::ClassOf<BulletTimePlayable>()), true);

struct ClipCallbacks {
  CutsceneClipCallback onPlayAction;
  CutsceneClipCallback onEndAction;
};

Global<ClipCallbacks> callbacks;

// A callback whose machine or object is gone is dropped, so that nothing keeps a disposed machine's
// function.
CutsceneClipCallback Live(CutsceneClipCallback& slot) {
  // A target that is still set while the callback tests false marks an owner that is gone; a slot
  // that was never filled has no target and stays as it is.
  if (slot.target() && !slot) slot = nullptr;
  return slot;
}

}  // namespace

CutsceneClipCallback CutscenePlayable::onPlayAction() { return Live(callbacks->onPlayAction); }
void CutscenePlayable::SetOnPlayAction(CutsceneClipCallback action) {
  callbacks->onPlayAction = std::move(action);
}
CutsceneClipCallback CutscenePlayable::onEndAction() { return Live(callbacks->onEndAction); }
void CutscenePlayable::SetOnEndAction(CutsceneClipCallback action) {
  callbacks->onEndAction = std::move(action);
}

std::unique_ptr<engine::PlayableBehaviour> CutscenePlayable::CreatePlayable(engine::PlayableDirector&) {
  (void)kRegistered;
  auto behaviour = std::make_unique<CutscenePlayableBehaviour>();
  behaviour->onBehaviourPlayAction =
      engine::Callback<void()>::Method(this, &CutscenePlayable::OnBehaviourPlay);
  behaviour->onBehaviourPauseAction =
      engine::Callback<void()>::Method(this, &CutscenePlayable::OnBehaviourPause);
  return behaviour;
}

void CutscenePlayable::OnBehaviourPlay() {
  isPlaying = true;
  // The getter returns a copy, so the action may replace the shared slot while it runs.
  if (const CutsceneClipCallback action = onPlayAction()) action(static_cast<int>(opeType), extraData);
}

void CutscenePlayable::OnBehaviourPause() {
  const CutsceneClipCallback action = onEndAction();
  if (isPlaying) {
    if (action) {
      // A standard exception ends here as a report, so that the flag is still reset and the slot
      // still cleared below.
      try {
        action(static_cast<int>(opeType), extraData);
      } catch (const std::exception& error) {
        if (auto reporter = engine::CrashReporter::Current())
          reporter->Report("CutscenePlayable.onEndAction", error.what());
      }
    }
    isPlaying = false;
  }
  callbacks->onEndAction = nullptr;
}

std::unique_ptr<engine::PlayableBehaviour> BulletTimePlayable::CreatePlayable(engine::PlayableDirector&) {
  auto behaviour = std::make_unique<BulletTimePlayableBehaviour>();
  // Copied when the behaviour is made: later changes to the asset do not reach it.
  behaviour->timeScaleFrom = timeScaleFrom;
  behaviour->timeScaleTo = timeScaleTo;
  return behaviour;
}

void BulletTimePlayableBehaviour::OnBehaviourPlay(const engine::Playable&, const engine::FrameInfo&) {
  _originalTimeScale = engine::Time::timeScale();
  started_ = true;
}

void BulletTimePlayableBehaviour::ProcessFrame(const engine::Playable& playable, const engine::FrameInfo&,
                                               engine::Object*) {
  // At time zero the scale is left as found; the ramp begins once the clip has advanced.
  if (!started_ || !(playable.time > 0)) return;
  // A clip of no length is at its end at once.
  const float done = playable.duration > 0 ? static_cast<float>(playable.time / playable.duration) : 1;
  // From 0.25 to 1, one second into a two-second clip gives done = 0.5 and a scale of 0.625.
  engine::Time::SetTimeScale(Lerp(timeScaleFrom, timeScaleTo, done));
}

void BulletTimePlayableBehaviour::OnBehaviourPause(const engine::Playable&, const engine::FrameInfo&) {
  if (!started_) return;
  // Reset so that a second pause without a play between them cannot overwrite a scale set since.
  started_ = false;
  engine::Time::SetTimeScale(_originalTimeScale);
}

}  // namespace ormo::entity
