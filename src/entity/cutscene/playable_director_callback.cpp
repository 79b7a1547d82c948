/*
 * Plays a timeline and reports its end through a callback that is used up by the call. Enabling
 * looks for a player if none is set and indexes its outputs by stream name, which binding by track
 * name relies on. Play stores the callback and clears the stop flag; Update then polls the player
 * until it no longer plays. The natural end, skipping and disabling all lead to the same invoke
 * step.
 */
#include "entity/cutscene/playable_director_callback.h"

#include "engine/scene/scene_object.h"

namespace ormo::entity {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<PlayableDirectorCallback>()), true);

// Whether a player below `root` takes part once `root` is active. Children are woken after their parent,
// so while the parent's enable hook runs, a child's own active state is not yet known: its chain of switches
// up to `root` is what counts.
bool WillTakePart(const engine::PlayableDirector& player, const engine::SceneObject& root) {
  if (!player.enabled()) return false;
  // The walk stops before `root`, whose own switch is not tested; for a player on `root` itself it
  // ends at once.
  for (const engine::Transform* at = &player.transform(); at && &at->sceneObject() != &root;
       at = at->parent())
    if (!at->sceneObject().activeFlag()) return false;
  return true;
}

}  // namespace

void PlayableDirectorCallback::FindPlayer() {
  for (auto* found : sceneObject().GetComponentsInChildren<engine::PlayableDirector>(true))
    if (WillTakePart(*found, sceneObject())) {
      director = found;
      return;
    }
}

void PlayableDirectorCallback::OnEnable() {
  (void)kRegistered;
  stop = true;
  if (!director) {
    FindPlayer();
    if (!director) {
      CallBackInvoke();
      return;
    }
  }
  bindingDict.clear();
  // When two outputs share a stream name, the first one is kept.
  for (const engine::PlayableBinding& output : director->outputs())
    bindingDict.try_emplace(output.streamName, output);
}

void PlayableDirectorCallback::BindTrackSceneObject(const std::string& trackName, engine::SceneObject* go) {
  engine::PlayableDirector* player = director.get();
  const auto found = bindingDict.find(trackName);
  if (player && found != bindingDict.end()) player->SetBinding(found->second.sourceObject, go);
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
  // A player that is gone counts as ended, so the callback still runs.
  if (player && player->isPlaying()) return;
  stop = true;
  CallBackInvoke();
}

void PlayableDirectorCallback::CallBackInvoke() {
  // Without a callback the object is not deactivated either.
  if (!onStopAction.target()) return;
  // The slot is emptied before the call, because deactivating the object can lead through
  // OnDisable back to this method, which must then find nothing to run.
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
  // Update no longer polls once this is set, so a stopped player is not taken for a finished one.
  // The callback stays pending until skipping or disabling runs it or Play replaces it.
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
