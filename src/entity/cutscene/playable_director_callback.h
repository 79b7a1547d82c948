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
    type.Saved("director", &PlayableDirectorCallback::director);
    type.Field("director", &PlayableDirectorCallback::director);
    type.Field("bindingDict", &PlayableDirectorCallback::bindingDict);
    type.Field("onStopAction", &PlayableDirectorCallback::onStopAction);
    type.Method("BindTrackSceneObject", &PlayableDirectorCallback::BindTrackSceneObject);
    type.Method("Play", &PlayableDirectorCallback::Play);
    type.Method("Stop", &PlayableDirectorCallback::Stop);
    type.Method("Pause", &PlayableDirectorCallback::Pause);
    type.Method("Resume", &PlayableDirectorCallback::Resume);
    type.Method("Skip", &PlayableDirectorCallback::Skip);
    type.Method("CallBackInvoke", &PlayableDirectorCallback::CallBackInvoke);
  }

 private:
  // The first player below this object that takes part, also on a child not yet woken.
  void FindPlayer();
};

}  // namespace ormo::entity
