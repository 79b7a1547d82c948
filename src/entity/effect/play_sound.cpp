#include "entity/effect/play_sound.h"

#include "platform/audio/audio_manager.h"

namespace ormo::entity {

void PlaySound::OnEnable() {
  if (!m_soundPath.empty()) platform::AudioManager::PlaySound2D(m_soundPath);
  SetEnabled(false);
}

}  // namespace ormo::entity
