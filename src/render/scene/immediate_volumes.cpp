/*
 * Answers trigger events of the player's character at once, without blend state: music parameters
 * are set on entering and leaving, object lists are switched on entering only.
 */
#include "render/scene/immediate_volumes.h"

#include "engine/scene/scene_object.h"
#include "platform/audio/audio_manager.h"
#include "render/scene/blend_volume.h"

namespace ormo::render {

void AudioParameterEffect::SetOnMusic(const AudioParameterInfo& info) {
  // The instance is fetched at each event, so the parameter goes to the music current at that
  // moment.
  const engine::EventInstance music = platform::AudioManager::CurrentMusicInstance();
  if (!music.isValid() || info.parameterName.empty()) return;
  music.SetParameter(info.parameterName, info.parameterValue);
}

void AudioParameterEffect::OnTriggerEnter(engine::Component& other) {
  if (IsKing(other)) SetOnMusic(enterParameter);
}

void AudioParameterEffect::OnTriggerExit(engine::Component& other) {
  if (IsKing(other)) SetOnMusic(leaveParameter);
}

void ActiveEffect::OnTriggerEnter(engine::Component& other) {
  if (!IsKing(other)) return;
  // A copy: switching an object may run hooks that change the list.
  const auto objects = activeSceneObjects;
  for (const auto& object : objects)
    if (engine::SceneObject* o = object.get()) o->SetActive(enterActive);
}

}  // namespace ormo::render
