/*
 * Decodes a sound held in memory through libsndfile, and packs samples into WAV bytes. DecodeSound
 * gives the library a set of callbacks over one MemoryFile, whose read position is the state they
 * share during a decode. The result is interleaved floats, which DownmixToMono folds into one
 * channel and EncodeWav turns into 16-bit integers.
 */
#include "engine/audio/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/audio_libraries.h"

namespace ormo::engine {
namespace {

constexpr double kLongestSeconds = 600;
constexpr int kMostChannels = 8;

// libsndfile's reader over a block of memory.
struct MemoryFile {
  // Not owned: the caller's bytes must stay in place until the handle is closed.
  std::string_view bytes;
  sf_count_t at = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// An offset from the start is the case left when neither test matches. A target outside the bytes
// is refused and leaves the position alone, which keeps it between 0 and the size, as Read needs.
// The exact end is allowed.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto& file = *static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file.bytes.size());
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to = file.at + offset;
  if (whence == SEEK_END) to = size + offset;
  if (to < 0 || to > size) return -1;
  file.at = to;
  return file.at;
}

// Gives fewer bytes than asked near the end: at 96 of 100 bytes, a request for 16 yields 4 and the
// next one 0.
sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto& file = *static_cast<MemoryFile*>(user);
  const sf_count_t left = static_cast<sf_count_t>(file.bytes.size()) - file.at;
  const sf_count_t take = std::clamp<sf_count_t>(count, 0, left);
  std::memcpy(out, file.bytes.data() + file.at, static_cast<size_t>(take));
  file.at += take;
  return take;
}

// Only fills the slot in the callback table, as the handle is opened for reading.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

std::optional<DecodedSound> DecodeSound(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  MemoryFile file{bytes};
  SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
  SF_INFO info{};
  SNDFILE* handle = SoundFile().sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!handle) return std::nullopt;
  std::optional<DecodedSound> result;
  // The rate is tested before the division that uses it.
  if (info.channels > 0 && info.channels <= kMostChannels && info.samplerate > 0 && info.frames >= 0 &&
      static_cast<double>(info.frames) / info.samplerate <= kLongestSeconds) {
    DecodedSound sound;
    sound.channels = info.channels;
    sound.rate = info.samplerate;
    sound.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t read = SoundFile().sf_readf_float(handle, sound.samples.data(), info.frames);
    // The frame count came from the file's own description, so the buffer is cut to what was
    // really decoded: 900 of 1000 stereo frames leave 1800 samples.
    sound.samples.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0)) * info.channels);
    result = std::move(sound);
  }
  // Reached for refused sounds too, so the handle is closed either way.
  SoundFile().sf_close(handle);
  return result;
}

// Dividing by the channel count keeps the range: a stereo frame of 0.5 and -0.1 becomes 0.2. Sound
// with one channel or none is returned as a copy.
DecodedSound DownmixToMono(const DecodedSound& sound) {
  if (sound.channels <= 1) return sound;
  DecodedSound mono{1, sound.rate, std::vector<float>(sound.frames())};
  for (size_t frame = 0; frame < mono.samples.size(); ++frame) {
    float sum = 0;
    for (int c = 0; c < sound.channels; ++c) sum += sound.samples[frame * sound.channels + c];
    mono.samples[frame] = sum / static_cast<float>(sound.channels);
  }
  return mono;
}

std::vector<char> EncodeWav(const DecodedSound& sound) {
  std::vector<char> out;
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
  };
  const auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
  const auto data_size = static_cast<uint32_t>(sound.samples.size() * 2);
  tag("RIFF");
  // The 36 counts what follows this field apart from the samples: 4 for the WAVE tag, 24 for the
  // format chunk and 8 for the data chunk's head.
  put(36 + data_size, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(static_cast<uint32_t>(sound.channels), 2);
  put(static_cast<uint32_t>(sound.rate), 4);
  put(static_cast<uint32_t>(sound.rate * sound.channels * 2), 4);
  put(static_cast<uint32_t>(sound.channels * 2), 2);
  put(16, 2);
  tag("data");
  put(data_size, 4);
  for (float sample : sound.samples) {
    // Clamping first keeps loud samples from wrapping around in 16 bits. 0.5 becomes 16384, and -1
    // becomes -32767.
    const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.f, 1.f) * 32767));
    put(static_cast<uint16_t>(value), 2);
  }
  return out;
}

}  // namespace ormo::engine
