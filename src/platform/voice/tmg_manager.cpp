/*
 * Records voice messages, uploads them and turns them into text, and plays messages back by file
 * id, all through one engine voice service. Requests go out through StartAdapter, which notes a
 * request number per kind; NewUpdate polls the service, and OnEvent matches each event with that
 * number and passes it to the step that follows. The shared status says which operation owns the
 * session, and late results are checked against it before they go on. The first record or play
 * request initialises the service itself and is resumed or refused from there. Old voice files are
 * deleted on a separate thread that has to be joined before the manager goes away.
 */
#include "platform/voice/tmg_manager.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/text/json_util.h"
#include "core/timing/coroutine_manager.h"
#include "engine/device/android_plugin.h"
#include "engine/math/math.h"
#include "platform/sdk/game_sdk_manager.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"

namespace ormo::platform {
namespace {

using core::Logger;
namespace voice = engine::voice;

constexpr int kBelowNormalNice = 5;
constexpr auto kDeletePause = std::chrono::milliseconds(1);

// The event kind doubles as the index into pending_, which keeps one waiting request number per
// kind.
size_t Index(engine::VoiceEvent::Kind kind) { return static_cast<size_t>(kind); }

// A deployment setting of the game configuration, or empty.
std::string Setting(const char* key) {
  // No configuration, text that does not parse and an absent key all give the same empty string,
  // so callers need a single check.
  const std::optional<std::string> text = core::ConfigManager::GetConfigStr();
  if (!text) return {};
  try {
    const Json json = core::JsonUtil::Parse(*text);
    const auto found = json.find(key);
    if (found == json.end()) return {};
    // A value that is not a string is returned as its JSON text, so an id written as the number 12
    // arrives as "12", which Int32 can read back.
    return found->is_string() ? found->get<std::string>() : found->dump();
  } catch (const std::exception&) {
    return {};
  }
}

// Accepts the text only if all of it is one number that fits. "12x" stops at the x and is refused,
// "2147483648" overflows and is refused, and so is an empty text.
std::optional<int32_t> Int32(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Handlers run at the manager's boundary: a failure inside one is logged and goes no further.
template <class Handler, class... Args>
void Call(const Handler& handler, Args&&... args) {
  if (const std::optional<std::string> failure = handler.Try(std::forward<Args>(args)...))
    Logger::LogError("[TMGManager] a voice handler failed: " + *failure, false);
}

}  // namespace

// The worker thread holds a pointer to nStartDelete and the listener holds this, so both are let
// go before the members die. service_ is tested directly because Service() would fetch and hook up
// a service just to drop it.
TMGManager::~TMGManager() {
  JoinDeleteThread();
  if (service_) service_->SetListener({});
}

void TMGManager::Init() {
  // Each row pairs a display name with the code given to SpeechToText. languageSelect is an index
  // into this table, so reordering the rows changes what a stored row number means.
  supportLanguages = {{{"한국어 (대한민국)", "ko-KR"},
                       {"普通话 (中国大陆)", "cmn-Hans-CN"},
                       {"普通話 (香港)", "cmn-Hans-HK"},
                       {"廣東話 (香港)", "yue-Hant-HK"},
                       {"國語 (台灣)", "cmn-Hant-TW"},
                       {"English (United States)", "en-US"}}};
  appId = Setting("voiceAppId");
  appKey = Setting("voiceAppKey");
}

engine::VoiceService& TMGManager::Service() {
  // The service is fetched on first use and kept, so the listener is installed once, ahead of any
  // request made through this method.
  if (!service_) {
    service_ = engine::VoiceService::Current();
    service_->SetListener([this](const engine::VoiceEvent& event) { OnEvent(event); });
  }
  return *service_;
}

void TMGManager::NewUpdate() {
  // Events are not polled for until InitSdk has succeeded, nor after Restart.
  if (!isInit) return;
  try {
    Service().Poll();
  } catch (const std::exception& error) {
    Logger::LogError(std::string("[TMGManager](NewUpdate)the voice service failed: ") + error.what(), false);
  }
}

void TMGManager::Restart() {
  Service().Uninit();
  levelTrackFuc = {};
  stopRecordFuc = {};
  playRecordFuc = {};
  startRecordFuc = {};
  status = GCloudStatus::None;
  isInit = false;
  // Nothing will complete what the old context had under way.
  mIsRecording = false;
  mIsPlaying = false;
  recordOpen_ = false;
  DropAdapters();
}

void TMGManager::Destroy() {
  // Playback and recording are stopped before Restart, because Restart uninitialises the service
  // they run on. The final join blocks until a running clean-up has walked its whole folder.
  engine::VoiceService& service = Service();
  service.StopPlayFile();
  service.StopRecording();
  TMGManager::Restart();  // forgets the session as a restart does
  JoinDeleteThread();
}

void TMGManager::SetLanguage(int row) {
  // A row outside the table is ignored and the earlier choice stays, which keeps the unchecked
  // index in OnUploadComplete in range.
  if (row >= 0 && row < kLanguages) languageSelect = row;
}

bool TMGManager::IsGVoiceAvailable() {
  if (engine::AndroidPlugin::HasApi("gvoice") && GameSdkManager::Instance().CheckRecorderPermission())
    return true;
  return Service().MicPermissionGranted();
}

// Initialisation.

bool TMGManager::InitSdk() {
  engine::VoiceService& service = Service();
  std::error_code error;
  // The error_code form reports a failure without throwing, and initialisation carries on whatever
  // the outcome.
  std::filesystem::create_directories(resources::PathUtil::GVoiceFileDir(), error);
  service.SetMaxMessageLength(MAX_MESSAGE_LENGTH);
  if (service.Init(appId, openId) != voice::kSucc) {
    InitFailed();
    return false;
  }
  const std::optional<int32_t> id = Int32(appId);
  // An appId that is not a 32-bit number fails here before a key is generated. The service is
  // already initialised by now, so it is uninitialised first and the next attempt starts from the
  // beginning.
  if (!id || service.ApplyAuthBuffer(service.GenAuthBuffer(*id, "", openId, appKey)) != voice::kSucc) {
    service.Uninit();
    InitFailed();
    return false;
  }
  service.SetAdvanceParam("LowLatencyOption", "1");
  isInit = true;
  // The status tells which request led here. A recording re-enters StartRecord, which now finds
  // BeginRec instead of None and so records rather than initialising again.
  if (status == GCloudStatus::PlayRec) {
    PlayNow();
  } else if (status == GCloudStatus::BeginRec && startRecordFuc) {
    const StartHandler pending = std::move(startRecordFuc);
    startRecordFuc = {};
    StartRecord(pending);
  }
  return true;
}

// The request that asked for the initialisation is answered as refused, and the next one tries again.
void TMGManager::InitFailed() {
  Logger::Log("[Log]voice service initialisation failed");
  const GCloudStatus asked = status;
  // The status is back at None before the handler runs, so a handler that asks again at once goes
  // through InitSdk once more.
  status = GCloudStatus::None;
  if (asked == GCloudStatus::BeginRec) {
    const StartHandler pending = std::move(startRecordFuc);
    startRecordFuc = {};
    Call(pending, false);
  } else if (asked == GCloudStatus::PlayRec) {
    const PlayHandler pending = std::move(playRecordFuc);
    playRecordFuc = {};
    Call(pending);
  }
}

// Adapters.

template <class Start>
int TMGManager::StartAdapter(Kind kind, Start&& start) {
  uint64_t request = 0;
  // Zero means that nothing of this kind is waiting. With request 7 replaced by request 8, a late
  // event for 7 no longer matches and OnEvent drops it.
  pending_[Index(kind)] = 0;  // a later request supersedes an earlier one of its kind
  const int result = start(request);
  if (result == voice::kSucc) {
    pending_[Index(kind)] = request;
    return result;
  }
  // A refused start has no event to wait for, so the completion step runs right here with a
  // failing code. That resets flags such as mIsRecording; the caller still gets the real result
  // and answers its own handler.
  engine::VoiceEvent refused;
  refused.kind = kind;
  refused.code = -1;
  switch (kind) {
    case Kind::kRecord:
      OnRecordComplete(refused.code);
      break;
    case Kind::kPlay:
      OnPlayComplete(refused.code);
      break;
    case Kind::kUpload:
      OnUploadComplete(refused.code, {});
      break;
    case Kind::kSpeechToText:
      OnSpeechComplete(refused.code, {}, {});
      break;
    case Kind::kDownload:
      OnDownloadComplete(refused.code, {});
      break;
  }
  return result;
}

void TMGManager::OnEvent(const engine::VoiceEvent& event) {
  uint64_t& pending = pending_[Index(event.kind)];
  if (pending == 0 || pending != event.request) return;  // another request's, or an abandoned one's
  // Cleared before the dispatch, since the step may run a handler that starts another request of
  // the same kind; clearing afterwards would wipe out the new number.
  pending = 0;
  switch (event.kind) {
    case Kind::kRecord:
      return OnRecordComplete(event.code);
    case Kind::kUpload:
      return OnUploadComplete(event.code, event.fileId);
    case Kind::kSpeechToText:
      return OnSpeechComplete(event.code, event.fileId, event.text);
    case Kind::kDownload:
      return OnDownloadComplete(event.code, event.path);
    case Kind::kPlay:
      return OnPlayComplete(event.code);
  }
}

// Recording.

void TMGManager::StartRecord(StartHandler handler) {
  // The first request parks its handler and lets InitSdk decide: success calls this method again,
  // failure answers the handler with false.
  if (status == GCloudStatus::None) {
    startRecordFuc = std::move(handler);
    status = GCloudStatus::BeginRec;
    InitSdk();
    return;
  }
  int result = voice::kError;
  if (!mIsRecording) {
    // Set before the start, because a refusal runs OnRecordComplete inside StartAdapter and has to
    // find the flag to clear it. The old file is deleted as every recording uses the same path.
    mIsRecording = true;
    const std::string path = resources::PathUtil::GetGVoiceRecPath();
    resources::FileUtil::DeleteFile(path);
    result = StartAdapter(Kind::kRecord,
                          [&](uint64_t& request) { return Service().StartRecording(path, request); });
  }
  // Remembers an open microphone apart from the status. A second request during a recording fails
  // and sets the status to Ready, yet this stays true, so StopRecord still closes the first one.
  recordOpen_ = recordOpen_ || result == voice::kSucc;
  Call(handler, result == voice::kSucc);
  status = result == voice::kSucc ? GCloudStatus::BeginRec : GCloudStatus::Ready;
}

void TMGManager::OnRecordComplete(int code) {
  mIsRecording = false;
  if (code == voice::kSucc) return;
  if (Service().IsRoomEntered()) {
    Logger::Log("[Log]当前正在通话中, 无法录制语音");
  } else if (code == voice::kRecordTooShort) {
    Logger::Log("[Log]录制时长太短");
  } else {
    Logger::Log(fmt::format("[Log]录制失败:{}", code));
  }
}

void TMGManager::StopRecord(StopHandler handler, bool cancel) {
  // A recording left open by a later request is still stopped, so that the microphone closes.
  if (status != GCloudStatus::BeginRec && !recordOpen_) return;
  engine::VoiceService& service = Service();
  levelTrackFuc = {};
  recordOpen_ = false;
  // A recording left open by a message that plays meanwhile only closes: that message keeps its status and
  // its handler, and nothing is uploaded.
  const bool superseded = status == GCloudStatus::PlayRec;
  int result = voice::kError;
  if (cancel || superseded) {
    // With the pending number cleared, OnEvent ignores any later record event, so OnRecordComplete
    // will not run and the flag has to be lowered by hand.
    mIsRecording = false;
    pending_[Index(Kind::kRecord)] = 0;
    result = service.CancelRecording();
  } else {
    result = service.StopRecording();
  }
  if (superseded) {
    Call(handler, std::string(), std::string(), 0);
    return;
  }
  status = GCloudStatus::EndRec;
  if (result == voice::kSucc && !cancel) {
    const std::string path = resources::PathUtil::GetGVoiceRecPath();
    int upload = voice::kError;
    if (path.empty()) {
      Logger::Log("[Log]请先录制再上传");
    } else {
      upload = StartAdapter(Kind::kUpload,
                            [&](uint64_t& request) { return service.UploadRecordedFile(path, request); });
    }
    if (upload == voice::kSucc) {
      // Kept only once the upload has been accepted; the handler is then answered from
      // OnSpeechComplete with file id, text and length. On a cancel or a refused upload it is
      // answered below with empty texts and 0.
      stopRecordFuc = std::move(handler);
      return;
    }
  }
  Call(handler, std::string(), std::string(), 0);
}

void TMGManager::OnUploadComplete(int code, const std::string& fileId) {
  if (code != voice::kSucc) {
    Logger::Log(fmt::format("[Log]上传失败{}", code));
    return;
  }
  // The message goes on to conversion only while EndRec stands and a stop handler waits. A
  // recording or playback begun since then has changed the status, and the result is dropped.
  if (status != GCloudStatus::EndRec || !stopRecordFuc) return;
  if (fileId.empty()) {
    Logger::Log("[Log]请先下载音频再转文本");
    return;
  }
  const std::string language = supportLanguages[static_cast<size_t>(languageSelect)].second;
  StartAdapter(Kind::kSpeechToText,
               [&](uint64_t& request) { return Service().SpeechToText(fileId, language, request); });
}

void TMGManager::OnSpeechComplete(int code, const std::string& fileId, const std::string& text) {
  if (code != voice::kSucc) {
    Logger::Log(fmt::format("[Log]转换失败{}", code));
    return;
  }
  // The same check protects the measurement below: a new recording reuses the path, so the file
  // there might no longer be the message that was converted.
  if (status != GCloudStatus::EndRec || !stopRecordFuc) return;
  GetRecFileParam();
  // Out before the call: a handler that records the next message keeps its own.
  const StopHandler handler = std::move(stopRecordFuc);
  stopRecordFuc = {};
  Call(handler, fileId, text, seconds);
}

int TMGManager::GetRecFileParam() {
  bytes = 0;
  seconds = 0;
  const std::string path = resources::PathUtil::GetGVoiceRecPath();
  engine::VoiceService& service = Service();
  bytes = service.GetFileSize(path);
  // The duration is divided by 1000 and the fraction is cut off: 2900 gives 2, and anything under
  // 1000 gives 0.
  seconds = static_cast<int>(service.GetVoiceFileDuration(path) / 1000);
  return seconds;
}

// Playing.

std::string TMGManager::LocalFileOf(const std::string& fileId) {
  // Keeps only the last part of the id, with either slash as separator: "x\y\b.dat" gives "b.dat".
  // An id that ends in a slash, or whose last part is a dot name or holds a NUL, gives an empty
  // path, which PlayNow refuses.
  std::string name = fileId;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return {};
  return resources::PathUtil::GetGVoiceFilePath(name);
}

void TMGManager::PlayRecordedFile(const std::string& fileId, PlayHandler handler) {
  mFileId = fileId;
  playRecordFuc = std::move(handler);
  const GCloudStatus previous = status;
  // Set before InitSdk, which reads the status to resume this playback, or to answer its handler
  // if initialisation fails.
  status = GCloudStatus::PlayRec;
  if (previous == GCloudStatus::None) {
    InitSdk();
  } else {
    PlayNow();
  }
}

void TMGManager::PlayNow() {
  const std::string path = LocalFileOf(mFileId);
  std::error_code error;
  int result = voice::kError;
  // A file already on disk is played without a download. Otherwise the id is downloaded to that
  // same path and OnDownloadComplete carries on, so a later play of the message finds it locally.
  if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
    result = PlayFile(path);
  } else if (path.empty()) {
    Logger::Log("[Log]请先录制上传获取url");
  } else {
    const std::string fileId = mFileId;
    result = StartAdapter(Kind::kDownload, [&](uint64_t& request) {
      return Service().DownloadRecordedFile(fileId, path, request);
    });
  }
  if (result != voice::kSucc) RefusePlay();
}

int TMGManager::PlayFile(const std::string& path) {
  engine::VoiceService& service = Service();
  // A play request during a playback stops it: tap to stop.
  if (mIsPlaying) return service.StopPlayFile();
  if (service.GetFileSize(path) <= 0) {
    Logger::Log("[Log]请先下载音频再播放");
    return voice::kError;
  }
  // Raised before the start for the same reason as mIsRecording: a refused start lowers it from
  // within StartAdapter.
  mIsPlaying = true;
  return StartAdapter(Kind::kPlay,
                      [&](uint64_t& request) { return service.PlayRecordedFile(path, request); });
}

void TMGManager::RefusePlay() {
  const PlayHandler handler = std::move(playRecordFuc);
  playRecordFuc = {};
  Call(handler);
  status = GCloudStatus::Ready;
}

void TMGManager::OnDownloadComplete(int code, const std::string& path) {
  if (code != voice::kSucc) {
    Logger::Log(fmt::format("[Log]下载失败{}", code));
    return;
  }
  // A download that finishes after a recording has taken over the status is left on disk and not
  // played.
  if (status == GCloudStatus::PlayRec && PlayFile(path) != voice::kSucc) RefusePlay();
}

void TMGManager::OnPlayComplete(int code) {
  mIsPlaying = false;
  if (code != voice::kSucc) {
    Logger::Log(fmt::format("[Log]播放失败{}", code));
    return;
  }
  if (status != GCloudStatus::PlayRec || !playRecordFuc) return;
  // Moved out before the call, so a handler that plays the next message can store its own without
  // losing it.
  const PlayHandler handler = std::move(playRecordFuc);
  playRecordFuc = {};
  Call(handler);
}

void TMGManager::StopPlayRecord() {
  if (status == GCloudStatus::None) return;
  // mIsPlaying is not lowered here; that is left to OnPlayComplete when the playback reports its
  // end.
  if (mIsPlaying) Service().StopPlayFile();
  levelTrackFuc = {};
}

void TMGManager::OnApplicationPause(bool paused) {
  if (paused) {
    Service().Pause();
  } else {
    Service().Resume();
  }
}

// Clean-up.

void TMGManager::StartDeleteVoicesFileLua() {
  core::CoroutineManager::Instance().EnqueueAction(StartDeleteFile());
}

engine::Routine TMGManager::StartDeleteFile() {
  // The exchange returns the old value, so a request made while a clean-up is running does
  // nothing.
  if (!nStartDelete.exchange(true)) {
    // The previous worker has lowered its flag but may still be joinable, and assigning to a
    // joinable std::thread terminates the process.
    JoinDeleteThread();
    deleteThread_ =
        std::thread(&TMGManager::DeleteVoiceFiles, resources::PathUtil::GVoiceFileDir(), &nStartDelete);
  }
  co_return;
}

// Runs on the worker thread. The folder is passed by value so the thread owns its copy, while
// running points into the manager, which therefore joins before it is destroyed.
void TMGManager::DeleteVoiceFiles(std::string folder, std::atomic<bool>* running) {
  // Cleared however the walk ends.
  struct Done {
    std::atomic<bool>* running;
    ~Done() { running->store(false); }
  } done{running};
  // On Linux a thread id given to PRIO_PROCESS changes that one thread, so the rest of the game
  // keeps its priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBelowNormalNice);
  try {
    resources::FileUtil::RecursionFileExecute(folder, "dat", [](const std::string& file) {
      // Caught per file, so one that cannot be removed is logged and the walk moves on to the
      // next.
      try {
        std::filesystem::remove(file);
      } catch (const std::exception& error) {
        Logger::LogError(fmt::format("[LogError] delete thread fun:{}", error.what()));
      }
      // Spreads the disk work out: a thousand files take at least a second.
      std::this_thread::sleep_for(kDeletePause);
    });
  } catch (const std::exception& error) {
    Logger::LogError(fmt::format("[LogError] delete thread fun:{}", error.what()));
  }
}

void TMGManager::JoinDeleteThread() {
  // Joining a thread that was never started, or was already joined, would throw, hence the test;
  // this makes repeated calls harmless.
  if (deleteThread_.joinable()) deleteThread_.join();
}

// The audio controller.

using Switch = engine::VoiceService::Switch;

// The two state getters answer 1 or 0 as an int, while the device and stream getters below return
// the same kind of switch as a bool.
int TMGManager::GetMicState() { return Service().Enabled(Switch::kMic) ? 1 : 0; }
int TMGManager::GetMicLevel() { return Service().GetMicLevel(); }
int TMGManager::GetMicVolume() { return Service().micVolume(); }
int TMGManager::GetSpeakerState() { return Service().Enabled(Switch::kSpeaker) ? 1 : 0; }
int TMGManager::GetSpeakerLevel() { return Service().GetSpeakerLevel(); }
int TMGManager::GetSpeakerVolume() { return Service().speakerVolume(); }
bool TMGManager::IsAudioCaptureDeviceEnabled() { return Service().Enabled(Switch::kAudioCaptureDevice); }
bool TMGManager::IsAudioSendEnabled() { return Service().Enabled(Switch::kAudioSend); }
bool TMGManager::IsAudioPlayDeviceEnabled() { return Service().Enabled(Switch::kAudioPlayDevice); }
bool TMGManager::IsAudioRecvEnabled() { return Service().Enabled(Switch::kAudioRecv); }
void TMGManager::SetEnableMic(bool on) { Service().Enable(Switch::kMic, on); }
void TMGManager::SetEnableAudioCaptureDevice(bool on) { Service().Enable(Switch::kAudioCaptureDevice, on); }
void TMGManager::SetEnableAudioSend(bool on) { Service().Enable(Switch::kAudioSend, on); }
void TMGManager::SetEnableSpeaker(bool on) { Service().Enable(Switch::kSpeaker, on); }
void TMGManager::SetEnableAudioPlayDevice(bool on) { Service().Enable(Switch::kAudioPlayDevice, on); }
void TMGManager::SetEnableAudioRecv(bool on) { Service().Enable(Switch::kAudioRecv, on); }
void TMGManager::SetEnableLoopBack(bool on) { Service().Enable(Switch::kLoopBack, on); }

// Callers give volumes as fractions and the service takes whole percentages: 0.5 becomes 50.
// Nothing is clamped, so 1.5 is passed on as 150.
int TMGManager::Percent(float value) { return ToInt(value * 100.0f); }

void TMGManager::SetMicVolume(float volume) { Service().SetMicVolume(Percent(volume)); }
void TMGManager::SetSpeakerVolume(float volume) { Service().SetControllerSpeakerVolume(Percent(volume)); }
// Sets a different service volume from SetSpeakerVolume above, which goes to the controller's
// speaker volume; the similar names are easy to mix up.
void TMGManager::SetSpeakerVolumePtt(float volume) { Service().SetSpeakerVolume(Percent(volume)); }

}  // namespace ormo::platform
