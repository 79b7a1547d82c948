// Sounds for the platform tests: tones as WAV files, and what OpenAL's loopback device renders, measured as
// loudness per channel and per frequency.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/openal_device.h"
#include "engine/audio/sound_decoder.h"

namespace ormo::test {

constexpr int kSoundRate = 48000;

inline std::string ToneWav(float seconds, float hertz, float amplitude = 0.5f) {
  engine::DecodedSound sound{1, kSoundRate, {}};
  const int frames = static_cast<int>(seconds * kSoundRate);
  for (int i = 0; i < frames; ++i)
    sound.samples.push_back(amplitude *
                            std::sin(2 * 3.14159265f * hertz * static_cast<float>(i) / kSoundRate));
  const std::vector<char> wav = engine::EncodeWav(sound);
  return {wav.begin(), wav.end()};
}

struct Heard {
  std::vector<float> samples;  // left and right interleaved

  float Rms(int channel) const {
    double sum = 0;
    for (size_t i = channel; i < samples.size(); i += 2) sum += samples[i] * samples[i];
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / (samples.size() / 2.0)));
  }
  float left() const { return Rms(0); }
  float right() const { return Rms(1); }
  float both() const { return left() + right(); }
  // The amplitude of one frequency in the left channel (Goertzel).
  float At(float hertz) const {
    const double w = 2 * 3.14159265358979 * hertz / kSoundRate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t i = 0; i < samples.size(); i += 2, ++n) {
      const double s0 = samples[i] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return n ? static_cast<float>(2 * std::sqrt(std::max(power, 0.0)) / n) : 0;
  }
};

}  // namespace ormo::test
