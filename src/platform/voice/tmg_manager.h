// TMGManager: push-to-talk voice messages for the scripts over the voice service. A message is recorded to
// "recording.dat" in the voice folder, stopped, uploaded (the service answers a file id) and transcribed;
// the stop handler then receives (file id, text, seconds). A message of another player is fetched by its
// file id into the voice folder and played. It also passes the service's audio controls through and deletes
// old voice files on a thread of its own.
//
// The service is initialised by the first record or play request; a failed initialisation answers that
// request as refused and is tried again by the next. Each request's completion is taken only by the adapter
// of that request: one superseded by a later request of its kind is ignored. Completions arrive inside
// NewUpdate, on the main thread. The application id and key are deployment settings ("voiceAppId" and
// "voiceAppKey" of the game configuration) and are never logged.
//
// Main thread only, except the deletion thread, which touches only the voice folder and its atomic flag.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/device/voice_service.h"
#include "engine/routine/routine.h"

namespace ormo::platform {

enum class GCloudStatus { None = 0, Ready = 1, BeginRec = 2, EndRec = 3, PlayRec = 4 };

class TMGManager : public core::BaseManager<TMGManager> {
 public:
  using StartHandler = engine::Callback<void(bool)>;
  using StopHandler = engine::Callback<void(std::string, std::string, int)>;
  using PlayHandler = engine::Callback<void()>;
  using LevelHandler = engine::Callback<void(int, int)>;

  static constexpr int kLanguages = 6;

  TMGManager() = default;
  TMGManager(const TMGManager&) = delete;
  TMGManager& operator=(const TMGManager&) = delete;
  ~TMGManager() override;

  void Init() override;
  void NewUpdate() override;
  void Restart() override;
  void Destroy() override;

  void SetInitInfo(const std::string& openId) { this->openId = openId; }
  void SetAppKey(const std::string& key) { appKey = key; }
  // Rows outside the table are ignored.
  void SetLanguage(int row);
  void SetMaxLength(int milliseconds) { MAX_MESSAGE_LENGTH = milliseconds; }
  void SetLevelTrack(LevelHandler handler) { levelTrackFuc = std::move(handler); }
  bool IsGVoiceAvailable();

  void StartRecord(StartHandler handler);
  void StopRecord(StopHandler handler, bool cancel);
  void PlayRecordedFile(const std::string& fileId, PlayHandler handler);
  void StopPlayRecord();
  int GetRecFileParam();
  void OnApplicationPause(bool paused);

  void StartDeleteVoicesFileLua();
  engine::Routine StartDeleteFile();
  bool IsDeleting() const { return nStartDelete.load(); }

  int GetMicState();
  int GetMicLevel();
  int GetMicVolume();
  int GetSpeakerState();
  int GetSpeakerLevel();
  int GetSpeakerVolume();
  bool IsAudioCaptureDeviceEnabled();
  bool IsAudioSendEnabled();
  bool IsAudioPlayDeviceEnabled();
  bool IsAudioRecvEnabled();
  void SetEnableMic(bool on);
  void SetEnableAudioCaptureDevice(bool on);
  void SetEnableAudioSend(bool on);
  void SetEnableSpeaker(bool on);
  void SetEnableAudioPlayDevice(bool on);
  void SetEnableAudioRecv(bool on);
  void SetEnableLoopBack(bool on);
  void SetMicVolume(float volume);
  void SetSpeakerVolume(float volume);
  void SetSpeakerVolumePtt(float volume);

  // The local file of a message: the voice folder, the id's last path segment, ".dat"; empty for an id that
  // names no file (empty, "." or "..", or holding a NUL).
  static std::string LocalFileOf(const std::string& fileId);
  // A value from 0 to 1 as the service's percent, computed in 32-bit float and truncated (saturating, and 0
  // for NaN).
  static int Percent(float value);

  GCloudStatus status = GCloudStatus::None;
  std::string appId;
  std::string appKey;
  std::string openId;
  bool isInit = false;
  int languageSelect = 1;
  std::array<std::pair<std::string, std::string>, kLanguages> supportLanguages;
  bool mIsRecording = false;
  bool mIsPlaying = false;
  int bytes = 0;
  int seconds = 0;
  int MAX_MESSAGE_LENGTH = 60000;
  static inline std::string mFileId;

  static void Describe(auto& type) {
    type.Named("TMGManager");
    type.StaticProperty("Instance", &TMGManager::Instance);
    type.Enum("GCloudStatus", {{"None", GCloudStatus::None},
                               {"Ready", GCloudStatus::Ready},
                               {"BeginRec", GCloudStatus::BeginRec},
                               {"EndRec", GCloudStatus::EndRec},
                               {"PlayRec", GCloudStatus::PlayRec}});
    type.Field("status", &TMGManager::status);
    type.Field("appId", &TMGManager::appId);
    type.Field("isInit", &TMGManager::isInit);
    type.Field("languageSelect", &TMGManager::languageSelect);
    type.Field("mIsRecording", &TMGManager::mIsRecording);
    type.Field("mIsPlaying", &TMGManager::mIsPlaying);
    type.Field("bytes", &TMGManager::bytes);
    type.Field("seconds", &TMGManager::seconds);
    type.Field("MAX_MESSAGE_LENGTH", &TMGManager::MAX_MESSAGE_LENGTH);
    type.Method("Init", &TMGManager::Init);
    type.Method("NewUpdate", &TMGManager::NewUpdate);
    type.Method("Restart", &TMGManager::Restart);
    type.Method("Destroy", &TMGManager::Destroy);
    type.Method("SetInitInfo", &TMGManager::SetInitInfo);
    type.Method("SetAppKey", &TMGManager::SetAppKey);
    type.Method("SetLanguage", &TMGManager::SetLanguage);
    type.Method("SetMaxLength", &TMGManager::SetMaxLength);
    type.Method("SetLevelTrack", &TMGManager::SetLevelTrack);
    type.Method("IsGVoiceAvailable", &TMGManager::IsGVoiceAvailable);
    type.Method("StartRecord", &TMGManager::StartRecord);
    type.Method("StopRecord", &TMGManager::StopRecord);
    type.Method("PlayRecordedFile", &TMGManager::PlayRecordedFile);
    type.Method("StopPlayRecord", &TMGManager::StopPlayRecord);
    type.Method("GetRecFileParam", &TMGManager::GetRecFileParam);
    type.Method("OnApplicationPause", &TMGManager::OnApplicationPause);
    type.Method("StartDeleteVoicesFileLua", &TMGManager::StartDeleteVoicesFileLua);
    type.Method("StartDeleteFile", &TMGManager::StartDeleteFile);
    type.Method("GetMicState", &TMGManager::GetMicState);
    type.Method("GetMicLevel", &TMGManager::GetMicLevel);
    type.Method("GetMicVolume", &TMGManager::GetMicVolume);
    type.Method("GetSpeakerState", &TMGManager::GetSpeakerState);
    type.Method("GetSpeakerLevel", &TMGManager::GetSpeakerLevel);
    type.Method("GetSpeakerVolume", &TMGManager::GetSpeakerVolume);
    type.Method("IsAudioCaptureDeviceEnabled", &TMGManager::IsAudioCaptureDeviceEnabled);
    type.Method("IsAudioSendEnabled", &TMGManager::IsAudioSendEnabled);
    type.Method("IsAudioPlayDeviceEnabled", &TMGManager::IsAudioPlayDeviceEnabled);
    type.Method("IsAudioRecvEnabled", &TMGManager::IsAudioRecvEnabled);
    type.Method("SetEnableMic", &TMGManager::SetEnableMic);
    type.Method("SetEnableAudioCaptureDevice", &TMGManager::SetEnableAudioCaptureDevice);
    type.Method("SetEnableAudioSend", &TMGManager::SetEnableAudioSend);
    type.Method("SetEnableSpeaker", &TMGManager::SetEnableSpeaker);
    type.Method("SetEnableAudioPlayDevice", &TMGManager::SetEnableAudioPlayDevice);
    type.Method("SetEnableAudioRecv", &TMGManager::SetEnableAudioRecv);
    type.Method("SetEnableLoopBack", &TMGManager::SetEnableLoopBack);
    type.Method("SetMicVolume", &TMGManager::SetMicVolume);
    type.Method("SetSpeakerVolume", &TMGManager::SetSpeakerVolume);
    type.Method("SetSpeakerVolumePtt", &TMGManager::SetSpeakerVolumePtt);
  }

 private:
  using Kind = engine::VoiceEvent::Kind;
  static constexpr size_t kKinds = 5;

  engine::VoiceService& Service();
  bool InitSdk();
  void InitFailed();
  // Starts a request whose completion only its own adapter takes; a refusal completes it at once with -1.
  template <class Start>
  int StartAdapter(Kind kind, Start&& start);
  void OnEvent(const engine::VoiceEvent& event);
  void OnRecordComplete(int code);
  void OnUploadComplete(int code, const std::string& fileId);
  void OnSpeechComplete(int code, const std::string& fileId, const std::string& text);
  void OnDownloadComplete(int code, const std::string& path);
  void OnPlayComplete(int code);
  void PlayNow();
  int PlayFile(const std::string& path);
  void RefusePlay();
  void DropAdapters() { pending_.fill(0); }
  void JoinDeleteThread();
  static void DeleteVoiceFiles(std::string folder, std::atomic<bool>* running);

  StartHandler startRecordFuc;
  StopHandler stopRecordFuc;
  PlayHandler playRecordFuc;
  LevelHandler levelTrackFuc;
  bool recordOpen_ = false;  // a started recording that has not been stopped or cancelled
  std::array<uint64_t, kKinds> pending_{};
  std::shared_ptr<engine::VoiceService> service_;
  std::atomic<bool> nStartDelete = false;
  std::thread deleteThread_;
};

}  // namespace ormo::platform
