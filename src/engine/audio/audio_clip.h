// AudioClip: a sound file of the content (WAV, FLAC or Ogg Vorbis), decoded once when its bundle record is
// loaded, so that whoever plays it has the samples at hand. The decoding runs on the loading thread; the
// asset itself, like every asset, belongs to the main thread.
#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "engine/audio/sound_decoder.h"

namespace ormo::engine {

class AudioClip : public Asset {
 public:
  // Shared, so that a sound being played keeps its samples after the clip was unloaded.
  std::shared_ptr<const DecodedSound> sound = std::make_shared<DecodedSound>();

  float length() const { return static_cast<float>(sound->seconds()); }  // seconds
  int channels() const { return sound->channels; }
  int frequency() const { return sound->rate; }  // frames per second
  int samples() const { return static_cast<int>(sound->frames()); }

  static void Describe(auto& type) {
    type.Named("AudioClip");
    type.Base(of<Asset>);
    type.Property("length", &AudioClip::length, Says("the sound's length in seconds"));
    type.Property("channels", &AudioClip::channels,
                  Says("how many channels the sound has (1 mono, 2 stereo)"));
    type.Property("frequency", &AudioClip::frequency, Says("sample frames a second"));
    type.Property("samples", &AudioClip::samples, Says("how many sample frames the sound has"));
  }
};

}  // namespace ormo::engine
