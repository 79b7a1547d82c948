#include "entity/cutscene/playable_director_callback.h"

#include "engine/scene/scene_object.h"

namespace ormo::entity {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<PlayableDirectorCallback>()), true);

}  // namespace

void PlayableDirectorCallback::OnEnable() {
  (void)kRegistered;
  stop = true;
  if (!director) {
    for (auto* found : sceneObject().GetComponentsInChildren<engine::PlayableDirector>(false))
      if (found->isActiveAndEnabled()) {
        director = found;
        break;
      }
    if (!director) {
      CallBackInvoke();
      return;
    }
  }
  bindingDict.clear();
  for (const engine::PlayableBinding& output : director->outputs())
    bindingDict.try_emplace(output.streamName, output);
}

void PlayableDirectorCallback::BindTrackSceneObject(const std::string& trackName, engine::SceneObject* go) {
  engine::PlayableDirector* player = director.get();
  const auto found = bindingDict.find(trackName);
  if (player && found != bindingDict.end()) player->SetGenericBinding(found->second.sourceObject, go);
}

void PlayableDirectorCallback::Play(engine::Callback<void()> stopCb) {
  onStopAction = std::move(stopCb);
  engine::PlayableDirector* player = director.get();
  if (!player || !player->playableAsset()) {
    CallBackInvoke();  // nothing to play: over at once
    return;
  }
  stop = false;
  player->Play();
}

void PlayableDirectorCallback::Update() {
  if (stop) return;
  engine::PlayableDirector* player = director.get();
  if (player && player->isPlaying()) return;
  stop = true;
  CallBackInvoke();
}

void PlayableDirectorCallback::CallBackInvoke() {
  if (!onStopAction.target()) return;
  const engine::Callback<void()> action = std::move(onStopAction);
  onStopAction = nullptr;
  action();
  sceneObject().SetActive(false);
}

void PlayableDirectorCallback::OnDisable() {
  stop = true;
  CallBackInvoke();
}

void PlayableDirectorCallback::Stop() {
  stop = true;
  if (engine::PlayableDirector* player = director.get()) player->Stop();
}

void PlayableDirectorCallback::Pause() {
  stop = true;
  if (engine::PlayableDirector* player = director.get()) player->Pause();
}

void PlayableDirectorCallback::Resume() {
  stop = false;
  if (engine::PlayableDirector* player = director.get()) player->Resume();
}

void PlayableDirectorCallback::Skip() {
  Stop();
  CallBackInvoke();
}

}  // namespace ormo::entity
