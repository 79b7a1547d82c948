// Decoding of encoded sound files (WAV, FLAC, Ogg Vorbis) from memory into 32-bit float samples. Any thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace ormo::engine {

struct DecodedSound {
  int channels = 0;
  int rate = 0;                // frames per second
  std::vector<float> samples;  // interleaved, from -1 to 1

  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

// Nothing when the bytes are no sound file that can be read. Sounds longer than ten minutes are refused.
std::optional<DecodedSound> DecodeSound(std::string_view bytes);

// The average of the channels, one sample per frame.
DecodedSound DownmixToMono(const DecodedSound& sound);

// A 16-bit PCM WAV file of those samples, for tools and tests that make sounds.
std::vector<char> EncodeWav(const DecodedSound& sound);

}  // namespace ormo::engine
