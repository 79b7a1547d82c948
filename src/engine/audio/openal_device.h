// The sound device over OpenAL Soft: the machine's default output, or a loopback device that renders into
// memory on request, which lets tests hear exactly what would have been played.
//
// Voices are OpenAL sources from a pool of kVoices; a voice id carries its source's generation, so a stale
// id does nothing. The engine's left-handed world is turned into OpenAL's right-handed one by flipping z.
// Main thread only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

namespace ormo::engine {

class OpenAlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kVoices = 64;

  // Null, with a log line, when the machine has no sound device.
  static std::shared_ptr<OpenAlAudioDevice> OpenDefault();
  // A device that plays only when Render is called: stereo float samples at `rate` frames per second.
  static std::shared_ptr<OpenAlAudioDevice> OpenLoopback(int rate);

  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  ClipId LoadClip(std::string_view encoded, bool mono) override;
  void FreeClip(ClipId clip) override;
  VoiceId Play(ClipId clip, bool loop, const VoiceSettings& settings) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;
  size_t memoryBytes() const override { return memory_; }
  bool silent() const override { return false; }

  // Loopback only: the next `frames` frames, left and right interleaved. Empty on a device that plays.
  std::vector<float> Render(int frames);

 private:
  struct Private;
  explicit OpenAlAudioDevice(std::unique_ptr<Private> state);
  int SourceOf(VoiceId voice) const;
  void Apply(int source, const VoiceSettings& settings);

  struct Voice {
    unsigned source = 0;
    uint32_t generation = 0;
  };
  struct Clip {
    unsigned buffer = 0;
    size_t bytes = 0;
  };

  std::unique_ptr<Private> state_;
  std::vector<Voice> voices_;
  std::unordered_map<ClipId, Clip> clips_;
  ClipId next_clip_ = 0;
  size_t memory_ = 0;
};

}  // namespace ormo::engine
