/*
 * Holds the process's current voice service and its two forms: one that answers with fixed
 * results, and one that plays the message service out on local files. In the desktop form, Init
 * and then ApplyAuthBuffer must succeed before recording, transfers, playback or speech to text
 * can start. Request ids come from one counter, and finished work is queued in due_ until Poll
 * hands it to the listener. Time is read from clock_, and Poll is also what ends a recording at
 * the length limit and a playback when its sound is over.
 */
#include "engine/device/voice_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_decoder.h"
#include "engine/base/global.h"
#include "engine/crypto/md5.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

namespace fs = std::filesystem;

// Uninit, Pause, Resume and SetMaxMessageLength succeed here, so a caller can run its usual start,
// pause and shutdown steps without a special case. The requests refuse without writing to their
// `request` argument and never produce a completion.
class NoVoiceService final : public VoiceService {
 public:
  int Init(const std::string&, const std::string&) override { return voice::kNotInitialised; }
  int Uninit() override { return voice::kSucc; }
  int Pause() override { return voice::kSucc; }
  int Resume() override { return voice::kSucc; }
  void Poll() override {}
  int SetAdvanceParam(const std::string&, const std::string&) override { return voice::kNotInitialised; }
  bool MicPermissionGranted() override { return false; }
  bool IsRoomEntered() override { return false; }
  std::string GenAuthBuffer(int32_t, const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  int SetMaxMessageLength(int) override { return voice::kSucc; }
  int ApplyAuthBuffer(const std::string&) override { return voice::kNotInitialised; }
  int StartRecording(const std::string&, uint64_t&) override { return voice::kNotInitialised; }
  int StopRecording() override { return voice::kNotInitialised; }
  int CancelRecording() override { return voice::kNotInitialised; }
  int UploadRecordedFile(const std::string&, uint64_t&) override { return voice::kNotInitialised; }
  int DownloadRecordedFile(const std::string&, const std::string&, uint64_t&) override {
    return voice::kNotInitialised;
  }
  int PlayRecordedFile(const std::string&, uint64_t&) override { return voice::kNotInitialised; }
  int StopPlayFile() override { return voice::kNotInitialised; }
  int SpeechToText(const std::string&, const std::string&, uint64_t&) override {
    return voice::kNotInitialised;
  }
  int GetFileSize(const std::string&) override { return 0; }
  float GetVoiceFileDuration(const std::string&) override { return 0; }
  int GetMicLevel() override { return 0; }
  int GetSpeakerLevel() override { return 0; }
  int SetSpeakerVolume(int) override { return voice::kNotInitialised; }
};

struct Current {
  std::mutex mutex;
  std::shared_ptr<VoiceService> service = std::make_shared<NoVoiceService>();
};
Global<Current> current;

std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Only a file that can't be opened gives nullopt; an empty file gives an empty string, which is
  // left to the decoder to judge.
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A file id names one file of the uploads folder, and nothing outside it.
bool SafeFileId(const std::string& id) {
  // Slashes aren't in the accepted set, so refusing a leading dot is enough to keep out "." and
  // "..", while "voice-1.wav" passes.
  if (id.empty() || id.size() > 128 || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

}  // namespace

bool VoiceService::Enabled(Switch which) const {
  const auto found = switches_.find(which);
  // A switch that was never set reads as off.
  return found != switches_.end() && found->second;
}

std::shared_ptr<VoiceService> VoiceService::Current() {
  const std::lock_guard lock(current->mutex);
  return current->service;
}

void VoiceService::SetCurrent(std::shared_ptr<VoiceService> service) {
  const std::lock_guard lock(current->mutex);
  // Null puts the refusing service back, which keeps Current from ever returning null.
  current->service = service ? std::move(service) : std::make_shared<NoVoiceService>();
}

DesktopVoiceService::DesktopVoiceService(fs::path uploads, Clock clock)
    : uploads_(std::move(uploads)), clock_(clock ? std::move(clock) : Clock(&Time::realTimeSinceLaunch)) {
  std::random_device seed;
  // Two 32-bit draws fill a 64-bit starting point. Uploads overwrite a file of the same name, so
  // counting from a fixed number would replace messages left in the folder by an earlier run.
  next_file_ = (static_cast<uint64_t>(seed()) << 32) | seed();
}

// The clip and voice are numbers owned by the audio device, so dropping the Playback alone would
// leave them in use there.
DesktopVoiceService::~DesktopVoiceService() { EndPlayback(); }

int DesktopVoiceService::Init(const std::string& appId, const std::string& openId) {
  if (appId.empty() || openId.empty()) return voice::kError;
  initialised_ = true;
  return voice::kSucc;
}

// Queued completions are dropped, and an active recording or playback ends without one. The length
// limit, volume, advance parameters and request counter survive, so ids stay distinct after
// another Init, but ApplyAuthBuffer has to be called again.
int DesktopVoiceService::Uninit() {
  initialised_ = false;
  authorised_ = false;
  recording_.reset();
  EndPlayback();
  due_.clear();
  return voice::kSucc;
}

int DesktopVoiceService::SetAdvanceParam(const std::string& key, const std::string& value) {
  if (!initialised_) return voice::kNotInitialised;
  advance_[key] = value;
  return voice::kSucc;
}

std::string DesktopVoiceService::advanceParam(const std::string& key) const {
  const auto found = advance_.find(key);
  return found == advance_.end() ? std::string() : found->second;
}

std::string DesktopVoiceService::GenAuthBuffer(int32_t appId, const std::string& room,
                                               const std::string& openId, const std::string& key) {
  // The line breaks keep neighbouring fields apart: room "ab" with id "c" signs differently from
  // room "a" with id "bc".
  const std::string signed_text = fmt::format("{}\n{}\n{}\n{}", appId, room, openId, key);
  return Md5Hex(std::span(reinterpret_cast<const uint8_t*>(signed_text.data()), signed_text.size()));
}

int DesktopVoiceService::SetMaxMessageLength(int milliseconds) {
  if (milliseconds <= 0) return voice::kError;
  // The limit is read when a recording is polled or stopped, so a change also applies to one
  // already running.
  max_length_ms_ = milliseconds;
  return voice::kSucc;
}

int DesktopVoiceService::ApplyAuthBuffer(const std::string& buffer) {
  if (!initialised_) return voice::kNotInitialised;
  if (buffer.empty()) return voice::kError;
  authorised_ = true;
  return voice::kSucc;
}

int DesktopVoiceService::StartRecording(const std::string& path, uint64_t& request) {
  if (!Ready()) return voice::kNotInitialised;
  // One recording at a time. The path is only remembered here; the file is written by
  // StopRecording.
  if (recording_ || path.empty()) return voice::kError;
  request = ++next_request_;
  recording_ = Recording{request, path, clock_()};
  ended_by_limit_ = false;
  return voice::kSucc;
}

int DesktopVoiceService::StopRecording() {
  // After Poll has ended a recording at the limit, the caller's own stop still arrives. The first
  // such call succeeds and clears the flag; a second one is an error.
  if (!recording_) return std::exchange(ended_by_limit_, false) ? voice::kSucc : voice::kError;
  ended_by_limit_ = false;
  const Recording done = *recording_;
  recording_.reset();
  // A late poll must not lengthen the message: with the limit at 60000 ms and 60.4 s on the clock,
  // 60 s are written.
  const double seconds = std::min(clock_() - done.started, max_length_ms_ / 1000.0);
  if (seconds < kShortestRecording) {
    // A short recording is reported twice, by the return value and by a completion, and leaves the
    // file untouched.
    Queue({VoiceEvent::Kind::kRecord, done.request, voice::kRecordTooShort, done.path});
    return voice::kRecordTooShort;
  }
  // Silence of the length recorded: the file is whole before this returns.
  const DecodedSound silence{1, kVoiceRate,
                             std::vector<float>(static_cast<size_t>(seconds * kVoiceRate), 0.f)};
  // At 16000 samples a second, a recording of 1.5 s becomes 24000 zero samples.
  const std::vector<char> wav = EncodeWav(silence);
  std::error_code error;
  // The error is ignored because a bare file name has no parent to create; a folder that is really
  // missing shows up when the file fails to open.
  fs::create_directories(fs::path(done.path).parent_path(), error);
  std::ofstream out(done.path, std::ios::binary | std::ios::trunc);
  out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
  // A failed open leaves the stream bad and turns the write into a no-op, so this one check covers
  // both.
  const int code = out.good() ? voice::kSucc : voice::kError;
  Queue({VoiceEvent::Kind::kRecord, done.request, code, done.path});
  return code;
}

int DesktopVoiceService::CancelRecording() {
  // Clearing the flag means a later StopRecording no longer succeeds for the message that hit the
  // limit. A cancelled recording queues no completion.
  ended_by_limit_ = false;
  if (!recording_) return voice::kError;
  recording_.reset();
  return voice::kSucc;
}

int DesktopVoiceService::UploadRecordedFile(const std::string& path, uint64_t& request) {
  if (!Ready()) return voice::kNotInitialised;
  request = ++next_request_;
  // Padding to 16 hex digits gives names such as voice-000000000000002a, which SafeFileId accepts
  // on download.
  const std::string fileId = fmt::format("voice-{:016x}", ++next_file_);
  std::error_code error;
  fs::create_directories(uploads_, error);
  const bool copied = fs::is_regular_file(path, error) &&
                      fs::copy_file(path, uploads_ / fileId, fs::copy_options::overwrite_existing, error);
  // The copy is already done or failed, yet the call itself succeeds: failure reaches the caller
  // only as the completion's code, with an empty file id.
  Queue({VoiceEvent::Kind::kUpload, request, copied ? voice::kSucc : voice::kUploadFailed, path,
         copied ? fileId : std::string()});
  return voice::kSucc;
}

int DesktopVoiceService::DownloadRecordedFile(const std::string& fileId, const std::string& path,
                                              uint64_t& request) {
  if (!Ready()) return voice::kNotInitialised;
  // Ids may carry a path before the name of the upload.
  const size_t slash = fileId.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? fileId : fileId.substr(slash + 1);
  // Only the last part of the id is checked and used: "a/b/voice-1" becomes "voice-1", while
  // "a/.." and "a/" are refused. A refusal comes before an id is taken, so no completion follows.
  if (!SafeFileId(name) || path.empty()) return voice::kError;
  request = ++next_request_;
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  const bool copied = fs::is_regular_file(uploads_ / name, error) &&
                      fs::copy_file(uploads_ / name, path, fs::copy_options::overwrite_existing, error);
  Queue({VoiceEvent::Kind::kDownload, request, copied ? voice::kSucc : voice::kDownloadFailed, path, fileId});
  return voice::kSucc;
}

int DesktopVoiceService::PlayRecordedFile(const std::string& path, uint64_t& request) {
  if (!Ready()) return voice::kNotInitialised;
  if (playback_) return voice::kError;
  const std::optional<std::string> bytes = ReadAll(path);
  // The whole sound is decoded up front because its length sets the end time. A file that can't be
  // read or decoded fails at once, without a completion.
  const std::optional<DecodedSound> sound = bytes ? DecodeSound(*bytes) : std::nullopt;
  if (!sound) return voice::kPlayFailed;
  request = ++next_request_;
  Playback playback{request, path, clock_() + sound->seconds()};
  const std::shared_ptr<AudioDevice> device = AudioDevice::Current();
  // On a silent device the clip and voice stay 0, but the playback still lasts as long as the
  // sound and completes the same way.
  if (!device->silent()) {
    playback.clip = device->LoadClip(*bytes, false);
    VoiceSettings settings;
    // The volume is read once per playback, so SetSpeakerVolume affects the next one; 80 gives a
    // gain of 0.8.
    settings.gain = static_cast<float>(ptt_volume_) / 100.f;
    playback.voice = device->Play(playback.clip, false, settings);
  }
  playback_ = playback;
  return voice::kSucc;
}

void DesktopVoiceService::EndPlayback() {
  if (!playback_) return;
  const std::shared_ptr<AudioDevice> device = AudioDevice::Current();
  // The voice stops before the clip it plays is freed; 0 means there is nothing to release.
  if (playback_->voice) device->Stop(playback_->voice);
  if (playback_->clip) device->FreeClip(playback_->clip);
  playback_.reset();
}

int DesktopVoiceService::StopPlayFile() {
  if (!playback_) return voice::kError;
  // Copied because EndPlayback clears playback_, and the completion still needs its request and
  // path. Poll also comes here when a sound runs out, so both endings look alike to the listener.
  const Playback stopped = *playback_;
  EndPlayback();
  Queue({VoiceEvent::Kind::kPlay, stopped.request, voice::kSucc, stopped.path});
  return voice::kSucc;
}

int DesktopVoiceService::SpeechToText(const std::string& fileId, const std::string&, uint64_t& request) {
  if (!Ready()) return voice::kNotInitialised;
  if (fileId.empty()) return voice::kError;
  request = ++next_request_;
  Queue({VoiceEvent::Kind::kSpeechToText, request, voice::kSucc, {}, fileId, {}});
  return voice::kSucc;
}

int DesktopVoiceService::GetFileSize(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  // Sizes are capped to fit the int: a 3 GiB file reports 2147483647.
  return error ? 0 : static_cast<int>(std::min<uintmax_t>(size, INT32_MAX));
}

float DesktopVoiceService::GetVoiceFileDuration(const std::string& path) {
  const std::optional<std::string> bytes = ReadAll(path);
  const std::optional<DecodedSound> sound = bytes ? DecodeSound(*bytes) : std::nullopt;
  return sound ? static_cast<float>(sound->seconds() * 1000) : 0.f;
}

int DesktopVoiceService::SetSpeakerVolume(int volume) {
  ptt_volume_ = std::clamp(volume, 0, 100);
  return voice::kSucc;
}

void DesktopVoiceService::Poll() {
  const double now = clock_();
  if (recording_ && now - recording_->started >= max_length_ms_ / 1000.0) {
    StopRecording();
    // Set after StopRecording, which clears the flag itself.
    ended_by_limit_ = true;
  }
  // Both endings are checked before the swap, so their completions go out in this same poll.
  if (playback_ && now >= playback_->ends) StopPlayFile();
  // Completions queued by the listener's own requests wait for the next poll.
  std::vector<VoiceEvent> due;
  // Swapping leaves due_ free for the listener to add to while the loop runs. Even an Uninit from
  // the listener doesn't stop the rest of this batch.
  due.swap(due_);
  for (const VoiceEvent& event : due) Complete(event);
}

}  // namespace ormo::engine
