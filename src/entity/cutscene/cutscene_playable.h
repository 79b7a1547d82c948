// Timeline clips of cutscenes. CutscenePlayable reports the start and the end of its clip to the scripts
// through two callbacks shared by every clip of every cutscene; the end callback is cleared after each
// clip, so the scripts set it again for each clip whose end they want. BulletTimePlayable ramps the global
// time scale over its clip (slow motion) and puts back what it found when the clip stops, pauses or its
// player goes away.
//
// The shared callbacks of a script machine that a restart replaced are dropped. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/base/callback.h"
#include "engine/timeline/playable.h"
#include "engine/timeline/playable_director.h"

namespace ormo::entity {

using CutsceneClipCallback = engine::Callback<void(int, std::string)>;

class CutscenePlayableBehaviour final : public engine::PlayableBehaviour {
 public:
  engine::Callback<void()> onBehaviourPlayAction;
  engine::Callback<void()> onBehaviourPauseAction;

  void OnBehaviourPlay(const engine::Playable&, const engine::FrameInfo&) override {
    const auto action = onBehaviourPlayAction;
    action();
  }
  void OnBehaviourPause(const engine::Playable&, const engine::FrameInfo&) override {
    const auto action = onBehaviourPauseAction;
    action();
  }
};

class CutscenePlayable final : public engine::PlayableAsset {
 public:
  unsigned int opeType = 1;
  std::string extraData;
  bool isPlaying = false;

  static CutsceneClipCallback onPlayAction();
  static void SetOnPlayAction(CutsceneClipCallback action);
  static CutsceneClipCallback onEndAction();
  static void SetOnEndAction(CutsceneClipCallback action);
  static void AddPlayAction(CutsceneClipCallback action) { SetOnPlayAction(std::move(action)); }
  static void AddEndAction(CutsceneClipCallback action) { SetOnEndAction(std::move(action)); }

  std::unique_ptr<engine::PlayableBehaviour> CreatePlayable(engine::PlayableDirector& director) override;
  void OnBehaviourPlay();
  void OnBehaviourPause();

  static void Describe(auto& type) {
    type.Named("CutscenePlayable");
    type.Base(engine::of<engine::PlayableAsset>);
    type.Saved("opeType", &CutscenePlayable::opeType,
               engine::Says("the clip's kind, handed to the scripts (1 unless set)"));
    type.Saved("extraData", &CutscenePlayable::extraData,
               engine::Says("the clip's text, handed to the scripts"));
    type.Field("opeType", &CutscenePlayable::opeType,
               engine::Says("the clip's kind, handed to the scripts (1 unless set)"));
    type.Field("extraData", &CutscenePlayable::extraData,
               engine::Says("the clip's text, handed to the scripts"));
    type.Field("isPlaying", &CutscenePlayable::isPlaying, engine::Says("true while the clip plays"));
    type.StaticProperty("onPlayAction", &CutscenePlayable::onPlayAction, &CutscenePlayable::SetOnPlayAction,
                        engine::Says("function(opeType, extraData) when a clip starts"));
    type.StaticProperty(
        "onEndAction", &CutscenePlayable::onEndAction, &CutscenePlayable::SetOnEndAction,
        engine::Says("function(opeType, extraData) when a clip ends; cleared after each end"));
    type.Static("AddPlayAction", &CutscenePlayable::AddPlayAction,
                engine::Says("action", "sets onPlayAction"));
    type.Static("AddEndAction", &CutscenePlayable::AddEndAction, engine::Says("action", "sets onEndAction"));
    type.Method(
        "CreatePlayable",
        +[](CutscenePlayable& clip, engine::PlayableDirector& director) {
          return std::shared_ptr<engine::PlayableBehaviour>(clip.CreatePlayable(director));
        },
        engine::Says("director", "the timeline player's call that makes the clip's behaviour"));
    type.Method("OnBehaviourPlay", &CutscenePlayable::OnBehaviourPlay,
                engine::Says("", "the timeline player's call when the clip starts"));
    type.Method("OnBehaviourPause", &CutscenePlayable::OnBehaviourPause,
                engine::Says("", "the timeline player's call when the clip stops or pauses"));
  }
};

class BulletTimePlayableBehaviour final : public engine::PlayableBehaviour {
 public:
  float timeScaleFrom = 0.25f;
  float timeScaleTo = 1;
  float _originalTimeScale = 1;

  void OnBehaviourPlay(const engine::Playable& playable, const engine::FrameInfo& info) override;
  void ProcessFrame(const engine::Playable& playable, const engine::FrameInfo& info,
                    engine::Object*) override;
  void OnBehaviourPause(const engine::Playable& playable, const engine::FrameInfo& info) override;

 private:
  bool started_ = false;  // a scale was remembered and is to be put back
};

class BulletTimePlayable final : public engine::PlayableAsset {
 public:
  float timeScaleFrom = 0.25f;
  float timeScaleTo = 1;

  std::unique_ptr<engine::PlayableBehaviour> CreatePlayable(engine::PlayableDirector& director) override;

  static void Describe(auto& type) {
    type.Named("BulletTimePlayable");
    type.Base(engine::of<engine::PlayableAsset>);
    type.Saved("timeScaleFrom", &BulletTimePlayable::timeScaleFrom,
               engine::Says("the time scale at the clip's start"));
    type.Saved("timeScaleTo", &BulletTimePlayable::timeScaleTo,
               engine::Says("the time scale at the clip's end"));
  }
};

}  // namespace ormo::entity
