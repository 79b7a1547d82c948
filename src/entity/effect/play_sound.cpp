/*
 * Registers the component's class during static initialisation and, on enabling, plays the sound
 * if a path is set, then disables itself.
 */
#include "entity/effect/play_sound.h"

#include "engine/describe/describe.h"
#include "platform/audio/audio_manager.h"

namespace ormo::entity {
namespace {

// Named by content only.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<PlaySound>()), true);

}  // namespace

void PlaySound::OnEnable() {
  (void)kRegistered;
  if (!m_soundPath.empty()) platform::AudioManager::PlaySound2D(m_soundPath);
  SetEnabled(false);
}

}  // namespace ormo::entity
