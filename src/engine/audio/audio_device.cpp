#include "engine/audio/audio_device.h"

#include <mutex>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

struct CurrentDevice {
  std::mutex mutex;
  std::shared_ptr<AudioDevice> device = std::make_shared<SilentAudioDevice>();
};
Global<CurrentDevice> current;

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::Current() {
  const std::lock_guard lock(current->mutex);
  return current->device;
}

void AudioDevice::SetCurrent(std::shared_ptr<AudioDevice> device) {
  const std::lock_guard lock(current->mutex);
  current->device = device ? std::move(device) : std::make_shared<SilentAudioDevice>();
}

// The silent device hands out ids so that the sound system's bookkeeping is the same as with sound.
AudioDevice::ClipId SilentAudioDevice::LoadClip(std::string_view encoded, bool) {
  return encoded.empty() ? 0 : ++next_;
}

AudioDevice::VoiceId SilentAudioDevice::Play(ClipId clip, bool, const VoiceSettings&) {
  return clip ? ++next_ : 0;
}

}  // namespace ormo::engine
