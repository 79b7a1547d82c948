/*
 * Passes its object's position, forward and up to the sound system at every LateUpdate.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/sound_system.h"
#include "engine/scene/transform.h"

namespace ormo::engine {

void AudioListener::LateUpdate() {
  const Transform& at = transform();
  SoundSystem::SetListener(at.position(), at.forward(), at.up());
}

}  // namespace ormo::engine
