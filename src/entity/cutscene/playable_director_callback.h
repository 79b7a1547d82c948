// PlayableDirectorCallback: a small player for simple timeline templates. It binds objects to tracks by
// name, plays with a stop callback, and reports the end once, after which it deactivates its object;
// stopping and pausing return it to idle without a report, skipping reports at once. Disabling it reports
// a pending callback too. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/timeline/playable_director.h"

namespace ormo::entity {

class PlayableDirectorCallback final : public engine::Component {
 public:
  engine::Handle<engine::PlayableDirector> director;
  std::map<std::string, engine::PlayableBinding> bindingDict;  // outputs by stream name
  engine::Callback<void()> onStopAction;
  bool stop = true;

  void BindTrackSceneObject(const std::string& trackName, engine::SceneObject* go);
  void Play(engine::Callback<void()> stopCb);
  void Stop();
  void Pause();
  void Resume();
  void Skip();
  void CallBackInvoke();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("PlayableDirectorCallback");
    type.Base(engine::of<engine::Component>);
    type.Saved("director", &PlayableDirectorCallback::director, engine::Says("the timeline player"));
    type.Field("director", &PlayableDirectorCallback::director, engine::Says("the timeline player"));
    type.Field("bindingDict", &PlayableDirectorCallback::bindingDict,
               engine::Says("the timeline's outputs by stream name"));
    type.Field("onStopAction", &PlayableDirectorCallback::onStopAction,
               engine::Says("function() when the timeline ends or stops"));
    type.Method("BindTrackSceneObject", &PlayableDirectorCallback::BindTrackSceneObject,
                engine::Says("trackName, go", "binds an object to the named track"));
    type.Method("Play", &PlayableDirectorCallback::Play,
                engine::Says("stopCb", "plays the timeline; stopCb() when it ends"));
    type.Method("Stop", &PlayableDirectorCallback::Stop,
                engine::Says("", "stops the timeline without the callback"));
    type.Method("Pause", &PlayableDirectorCallback::Pause, engine::Says("", "pauses the timeline"));
    type.Method("Resume", &PlayableDirectorCallback::Resume, engine::Says("", "resumes the timeline"));
    type.Method("Skip", &PlayableDirectorCallback::Skip,
                engine::Says("", "stops the timeline and runs the stop callback"));
    type.Method("CallBackInvoke", &PlayableDirectorCallback::CallBackInvoke,
                engine::Says("", "runs the stop callback once and hides the object"));
  }

 private:
  // The first player below this object that takes part, also on a child not yet woken.
  void FindPlayer();
};

}  // namespace ormo::entity
