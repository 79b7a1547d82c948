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
#include "engine/describe/class_info.h"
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
    type.StaticProperty("Instance", &TMGManager::Instance,
                        engine::Says("the one voice-message manager, made on first use"));
    type.Enum("GCloudStatus",
              {{"None", GCloudStatus::None},
               {"Ready", GCloudStatus::Ready},
               {"BeginRec", GCloudStatus::BeginRec},
               {"EndRec", GCloudStatus::EndRec},
               {"PlayRec", GCloudStatus::PlayRec}},
              engine::Says("the voice session's state: None, Ready, BeginRec, EndRec, PlayRec"));
    type.Field("status", &TMGManager::status, engine::Says("the voice session's state"));
    type.Field("appId", &TMGManager::appId,
               engine::Says("the voice service's application id, from the configuration's voiceAppId"));
    type.Field("isInit", &TMGManager::isInit,
               engine::Says("true once the voice service is started and authorised"));
    type.Field("languageSelect", &TMGManager::languageSelect,
               engine::Says("the speech-to-text language's row (0 to 5; default 1)"));
    type.Field("mIsRecording", &TMGManager::mIsRecording, engine::Says("true while a recording runs"));
    type.Field("mIsPlaying", &TMGManager::mIsPlaying, engine::Says("true while a message plays"));
    type.Field("bytes", &TMGManager::bytes, engine::Says("the size of the last measured recording"));
    type.Field("seconds", &TMGManager::seconds,
               engine::Says("the length in seconds of the last measured recording"));
    type.Field("MAX_MESSAGE_LENGTH", &TMGManager::MAX_MESSAGE_LENGTH,
               engine::Says("the longest message in milliseconds (60000), used when the service starts"));
    type.Method("Init", &TMGManager::Init, engine::Says("", "builds the language table"));
    type.Method(
        "NewUpdate", &TMGManager::NewUpdate,
        engine::Says(
            "", "lets the started voice service deliver its events; every voice handler runs from here"));
    type.Method(
        "Restart", &TMGManager::Restart,
        engine::Says(
            "", "closes the voice session and drops its handlers; the next record or play starts it again"));
    type.Method(
        "Destroy", &TMGManager::Destroy,
        engine::Says("", "stops playing and recording, closes the voice session and drops its handlers"));
    type.Method("SetInitInfo", &TMGManager::SetInitInfo,
                engine::Says("openId", "names the player to the voice service"));
    type.Method("SetAppKey", &TMGManager::SetAppKey, engine::Says("key", "replaces the voice service's key"));
    type.Method("SetLanguage", &TMGManager::SetLanguage,
                engine::Says("row",
                             "picks the speech-to-text language: 0 ko-KR, 1 cmn-Hans-CN, 2 cmn-Hans-HK, 3 "
                             "yue-Hant-HK, 4 cmn-Hant-TW, 5 en-US"));
    type.Method("SetMaxLength", &TMGManager::SetMaxLength,
                engine::Says("milliseconds", "the longest message, used at the next start of the service"));
    type.Method("SetLevelTrack", &TMGManager::SetLevelTrack,
                engine::Says("handler", "handler(speakerLevel, micLevel) while recording or playing"));
    type.Method("IsGVoiceAvailable", &TMGManager::IsGVoiceAvailable,
                engine::Says("", "true when the host has voice messages and the game may record"));
    type.Method("StartRecord", &TMGManager::StartRecord,
                engine::Says("handler", "starts recording a message; handler(started)"));
    type.Method("StopRecord", &TMGManager::StopRecord,
                engine::Says("handler, cancel",
                             "ends the recording, or drops it with cancel; a kept one is sent and "
                             "transcribed: handler(fileId, text, seconds)"));
    type.Method(
        "PlayRecordedFile", &TMGManager::PlayRecordedFile,
        engine::Says("fileId, handler",
                     "plays a message, fetching it first when not on the device; handler() when it ends"));
    type.Method("StopPlayRecord", &TMGManager::StopPlayRecord, engine::Says("", "stops the playing message"));
    type.Method("GetRecFileParam", &TMGManager::GetRecFileParam,
                engine::Says("", "measures the recording into bytes and seconds and gives the seconds"));
    type.Method("OnApplicationPause", &TMGManager::OnApplicationPause,
                engine::Says("paused", "pauses or resumes the voice service with the application"));
    type.Method("StartDeleteVoicesFileLua", &TMGManager::StartDeleteVoicesFileLua,
                engine::Says("", "queues the clean-up of old voice files on the job queue"));
    type.Method("StartDeleteFile", &TMGManager::StartDeleteFile, engine::Says("", "the clean-up job"));
    type.Method("GetMicState", &TMGManager::GetMicState, engine::Says("", "the microphone's state"));
    type.Method("GetMicLevel", &TMGManager::GetMicLevel, engine::Says("", "the microphone's level"));
    type.Method("GetMicVolume", &TMGManager::GetMicVolume, engine::Says("", "the microphone's volume"));
    type.Method("GetSpeakerState", &TMGManager::GetSpeakerState, engine::Says("", "the speaker's state"));
    type.Method("GetSpeakerLevel", &TMGManager::GetSpeakerLevel, engine::Says("", "the speaker's level"));
    type.Method("GetSpeakerVolume", &TMGManager::GetSpeakerVolume, engine::Says("", "the speaker's volume"));
    type.Method("IsAudioCaptureDeviceEnabled", &TMGManager::IsAudioCaptureDeviceEnabled,
                engine::Says("", "true when sound capture is on"));
    type.Method("IsAudioSendEnabled", &TMGManager::IsAudioSendEnabled,
                engine::Says("", "true when sending sound is on"));
    type.Method("IsAudioPlayDeviceEnabled", &TMGManager::IsAudioPlayDeviceEnabled,
                engine::Says("", "true when the playing device is on"));
    type.Method("IsAudioRecvEnabled", &TMGManager::IsAudioRecvEnabled,
                engine::Says("", "true when receiving sound is on"));
    type.Method("SetEnableMic", &TMGManager::SetEnableMic, engine::Says("on", "switches the microphone"));
    type.Method("SetEnableAudioCaptureDevice", &TMGManager::SetEnableAudioCaptureDevice,
                engine::Says("on", "switches sound capture"));
    type.Method("SetEnableAudioSend", &TMGManager::SetEnableAudioSend,
                engine::Says("on", "switches sending sound"));
    type.Method("SetEnableSpeaker", &TMGManager::SetEnableSpeaker,
                engine::Says("on", "switches the speaker"));
    type.Method("SetEnableAudioPlayDevice", &TMGManager::SetEnableAudioPlayDevice,
                engine::Says("on", "switches the playing device"));
    type.Method("SetEnableAudioRecv", &TMGManager::SetEnableAudioRecv,
                engine::Says("on", "switches receiving sound"));
    type.Method("SetEnableLoopBack", &TMGManager::SetEnableLoopBack,
                engine::Says("on", "switches hearing oneself"));
    type.Method("SetMicVolume", &TMGManager::SetMicVolume,
                engine::Says("volume", "the microphone's volume, 0 to 1"));
    type.Method("SetSpeakerVolume", &TMGManager::SetSpeakerVolume,
                engine::Says("volume", "the speaker's volume, 0 to 1"));
    type.Method("SetSpeakerVolumePtt", &TMGManager::SetSpeakerVolumePtt,
                engine::Says("volume", "the message player's volume, 0 to 1"));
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
