// The sound device under the sound system: clips uploaded once, voices that play them with a gain, a pitch
// and, for spatial voices, a position heard from the listener.
//
// The process has one current device, which the start-up code may replace. Two forms: the silent device
// (the default, and the form of headless runs and machines without sound) plays nothing and keeps nothing;
// OpenAlAudioDevice plays through the machine's sound device, or renders into memory for tests. The sound
// system runs the same logic over either, on the engine's clock. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/math.h"

namespace ormo::engine {

struct VoiceSettings {
  float gain = 1;
  float pitch = 1;
  bool spatial = false;
  Vector3 position{0};  // world space, left-handed, y up
  float min_distance = 1;
  float max_distance = 40;
};

class AudioDevice {
 public:
  using ClipId = uint32_t;   // 0 for none
  using VoiceId = uint32_t;  // 0 for none

  virtual ~AudioDevice() = default;

  // Decodes and uploads an encoded sound file; mono folds its channels into one, which spatial voices need.
  // 0 when it cannot be decoded.
  virtual ClipId LoadClip(std::string_view encoded, bool mono) = 0;
  virtual void FreeClip(ClipId clip) = 0;

  // 0 when the clip is unknown or every voice is busy.
  virtual VoiceId Play(ClipId clip, bool loop, const VoiceSettings& settings) = 0;
  virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;

  virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) = 0;

  // Bytes of sample data held.
  virtual size_t memoryBytes() const = 0;
  virtual bool silent() const = 0;

  // Never null. Until SetCurrent is called, the silent device.
  static std::shared_ptr<AudioDevice> Current();
  // Null puts the silent device back.
  static void SetCurrent(std::shared_ptr<AudioDevice> device);
};

class SilentAudioDevice final : public AudioDevice {
 public:
  ClipId LoadClip(std::string_view encoded, bool mono) override;
  void FreeClip(ClipId) override {}
  VoiceId Play(ClipId clip, bool loop, const VoiceSettings& settings) override;
  void Update(VoiceId, const VoiceSettings&) override {}
  void Stop(VoiceId) override {}
  void SetListener(Vector3, Vector3, Vector3) override {}
  size_t memoryBytes() const override { return 0; }
  bool silent() const override { return true; }

 private:
  uint32_t next_ = 0;
};

}  // namespace ormo::engine
