// The voice-message service under the voice manager: a context (initialise, pause, poll), push-to-talk
// messages (record to a file, upload, download by file id, play, speech to text) and the real-time audio
// controller's switches, levels and volumes.
//
// Requests answer at once with a result code (0 for success) and finish later with a completion event that
// names the request it belongs to; completions are handed to the listener only inside Poll. Stopping a
// recording finishes its file before it returns; stopping a playback completes it with code 0.
//
// The process has one current service, which the start-up code may replace. Two forms: the default refuses
// to initialise; DesktopVoiceService keeps its uploads in a local folder, so that a message goes the whole
// way on one machine, records silence of the length recorded (a desktop has no microphone it may use), plays
// through the sound device, and recognises no speech (the text is empty). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ormo::engine {

namespace voice {
constexpr int kSucc = 0;
constexpr int kError = 1;  // a request refused for a reason of its own
constexpr int kNotInitialised = 2;
constexpr int kRecordTooShort = 4103;  // a recording shorter than the service accepts
constexpr int kUploadFailed = 12292;
constexpr int kDownloadFailed = 12293;
constexpr int kPlayFailed = 12294;
}  // namespace voice

struct VoiceEvent {
  enum class Kind { kRecord, kUpload, kDownload, kPlay, kSpeechToText };
  Kind kind = Kind::kRecord;
  uint64_t request = 0;  // the id the request answered with
  int code = voice::kSucc;
  std::string path;
  std::string fileId;
  std::string text;
};

class VoiceService {
 public:
  using Listener = std::function<void(const VoiceEvent&)>;

  virtual ~VoiceService() = default;

  // Context.
  virtual int Init(const std::string& appId, const std::string& openId) = 0;
  virtual int Uninit() = 0;
  virtual int Pause() = 0;
  virtual int Resume() = 0;
  // Hands the completions that are due to the listener.
  virtual void Poll() = 0;
  virtual int SetAdvanceParam(const std::string& key, const std::string& value) = 0;
  virtual bool MicPermissionGranted() = 0;
  virtual bool IsRoomEntered() = 0;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Authentication.
  virtual std::string GenAuthBuffer(int32_t appId, const std::string& room, const std::string& openId,
                                    const std::string& key) = 0;

  // Push-to-talk. The starts put the request's id in `request`.
  virtual int SetMaxMessageLength(int milliseconds) = 0;
  virtual int ApplyAuthBuffer(const std::string& buffer) = 0;
  virtual int StartRecording(const std::string& path, uint64_t& request) = 0;
  virtual int StopRecording() = 0;
  virtual int CancelRecording() = 0;
  virtual int UploadRecordedFile(const std::string& path, uint64_t& request) = 0;
  virtual int DownloadRecordedFile(const std::string& fileId, const std::string& path, uint64_t& request) = 0;
  virtual int PlayRecordedFile(const std::string& path, uint64_t& request) = 0;
  virtual int StopPlayFile() = 0;
  virtual int SpeechToText(const std::string& fileId, const std::string& language, uint64_t& request) = 0;
  virtual int GetFileSize(const std::string& path) = 0;
  virtual float GetVoiceFileDuration(const std::string& path) = 0;  // milliseconds; 0 for a missing file
  virtual int GetMicLevel() = 0;
  virtual int GetSpeakerLevel() = 0;
  virtual int SetSpeakerVolume(int volume) = 0;

  // The audio controller: its switches and volumes are kept whether or not the context is initialised.
  enum class Switch {
    kMic,
    kAudioCaptureDevice,
    kAudioSend,
    kSpeaker,
    kAudioPlayDevice,
    kAudioRecv,
    kLoopBack
  };
  void Enable(Switch which, bool on) { switches_[which] = on; }
  bool Enabled(Switch which) const;
  void SetMicVolume(int volume) { mic_volume_ = volume; }
  void SetControllerSpeakerVolume(int volume) { speaker_volume_ = volume; }
  int micVolume() const { return mic_volume_; }
  int speakerVolume() const { return speaker_volume_; }

  // Never null. Until SetCurrent is called, a service that refuses to initialise.
  static std::shared_ptr<VoiceService> Current();
  static void SetCurrent(std::shared_ptr<VoiceService> service);

 protected:
  void Complete(const VoiceEvent& event) const {
    if (listener_) listener_(event);
  }

 private:
  Listener listener_;
  std::map<Switch, bool> switches_;
  int mic_volume_ = 100;
  int speaker_volume_ = 100;
};

class DesktopVoiceService : public VoiceService {
 public:
  using Clock = std::function<double()>;  // seconds

  static constexpr double kShortestRecording = 0.1;  // seconds
  static constexpr int kVoiceRate = 16000;

  // Uploads are kept in `uploads`; the clock defaults to the engine's real time since launch, which a fixed
  // step advances by its step each frame, so that a run without sleeping records as long as it plays.
  explicit DesktopVoiceService(std::filesystem::path uploads, Clock clock = {});
  ~DesktopVoiceService() override;

  int Init(const std::string& appId, const std::string& openId) override;
  int Uninit() override;
  int Pause() override { return voice::kSucc; }
  int Resume() override { return voice::kSucc; }
  void Poll() override;
  int SetAdvanceParam(const std::string& key, const std::string& value) override;
  bool MicPermissionGranted() override { return true; }
  bool IsRoomEntered() override { return false; }
  std::string GenAuthBuffer(int32_t appId, const std::string& room, const std::string& openId,
                            const std::string& key) override;
  int SetMaxMessageLength(int milliseconds) override;
  int ApplyAuthBuffer(const std::string& buffer) override;
  int StartRecording(const std::string& path, uint64_t& request) override;
  int StopRecording() override;
  int CancelRecording() override;
  int UploadRecordedFile(const std::string& path, uint64_t& request) override;
  int DownloadRecordedFile(const std::string& fileId, const std::string& path, uint64_t& request) override;
  int PlayRecordedFile(const std::string& path, uint64_t& request) override;
  int StopPlayFile() override;
  int SpeechToText(const std::string& fileId, const std::string& language, uint64_t& request) override;
  int GetFileSize(const std::string& path) override;
  float GetVoiceFileDuration(const std::string& path) override;
  int GetMicLevel() override { return 0; }
  int GetSpeakerLevel() override { return 0; }
  int SetSpeakerVolume(int volume) override;

  const std::filesystem::path& uploads() const { return uploads_; }
  std::string advanceParam(const std::string& key) const;

 private:
  struct Recording {
    uint64_t request = 0;
    std::string path;
    double started = 0;
  };
  struct Playback {
    uint64_t request = 0;
    std::string path;
    double ends = 0;
    uint32_t clip = 0;
    uint32_t voice = 0;
  };

  bool Ready() const { return initialised_ && authorised_; }
  void Queue(VoiceEvent event) { due_.push_back(std::move(event)); }
  void EndPlayback();

  std::filesystem::path uploads_;
  Clock clock_;
  bool initialised_ = false;
  bool authorised_ = false;
  int max_length_ms_ = 60000;
  int ptt_volume_ = 100;
  uint64_t next_request_ = 0;
  uint64_t next_file_ = 0;
  std::optional<Recording> recording_;
  bool ended_by_limit_ = false;  // the longest message ended the recording; its stop still succeeds
  std::optional<Playback> playback_;
  std::vector<VoiceEvent> due_;
  std::map<std::string, std::string> advance_;
};

}  // namespace ormo::engine
