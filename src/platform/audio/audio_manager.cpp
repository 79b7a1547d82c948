/*
 * Loads sound banks, plays events and snapshots, and runs one music at a time, all through
 * SoundSystem and the single State below. Bank loads go through LoadBankAsset, whose callback then
 * plays the sound or music. CreateInstanceAndPlay puts each instance on the tracked list, and
 * NewUpdate, which has to run regularly, takes stopped ones off. A music owns one load of its
 * bank; when it stops, that load goes to a delayed unload routine, which a following music of the
 * same bank cancels, settling the load itself.
 */
#include "platform/audio/audio_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "core/logger.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/global.h"
#include "engine/scene/find_objects.h"
#include "resources/cache/resource_manager.h"

namespace ormo::platform {
namespace {

using core::Logger;
using engine::EventInstance;
using engine::EventNotFound;
using engine::SoundSystem;

constexpr float kMusicChangeUnloadDelay = 3;  // seconds before a replaced music's bank is unloaded
constexpr const char* kAppObject = "App";

// Delayed unloads by bank. The routines erase their own entry however they end, through a weak pointer, so
// nothing stays pending; one stopped from outside before its time (a restart stops every routine of the app
// object) unloads its bank as it goes, since nobody else will. A cancelled one has lost its entry first and
// unloads nothing.
struct PendingUnload {
  // Tells successive entries for the same bank apart, so that a routine that ends late cannot
  // erase the entry of a newer one.
  uint64_t token = 0;
  engine::RoutineId routine;
  engine::Handle<engine::Component> host;
};
using UnloadTable = std::map<std::string, PendingUnload, std::less<>>;

struct PendingGuard {
  std::weak_ptr<UnloadTable> table;
  std::string bank;
  uint64_t token;
  bool done = false;
  // An entry that is present while done is false means the routine was stopped early, so the bank
  // is unloaded here. No entry, or one with another token, means the unload was cancelled or
  // replaced. If the table is gone, or none was given, nothing happens.
  ~PendingGuard() {
    const std::shared_ptr<UnloadTable> entries = table.lock();
    if (!entries) return;
    const auto found = entries->find(bank);
    if (found == entries->end() || found->second.token != token) return;
    entries->erase(found);
    if (!done) SoundSystem::UnloadBank(bank);
  }
};

struct State {
  std::vector<EventInstance> instances;  // m_EventInstanceList
  AudioManager::MusicInfo music;         // m_CurrentMusic
  uint64_t musicRequest = 0;             // the number of the music request that may still play; 0 for none
  // Kept apart from musicRequest, which falls back to 0 on a stop, so that a number is not used
  // twice.
  uint64_t lastRequest = 0;
  bool musicLoading = false;             // the current request waits for its bank
  bool musicHoldsBank = false;           // the current music's bank load has not been handed to an unload
  AudioManager::SnapshotsInfo snapshot;  // m_CurrentSnapshot
  std::unordered_map<std::string, engine::EventId> ids;                    // m_EventName2GUIDDic
  std::unordered_map<std::string, std::string> bankPaths;                  // m_BankName2BankPathDict
  std::shared_ptr<UnloadTable> unloads = std::make_shared<UnloadTable>();  // m_UnloadBankCoroutine
  uint64_t nextToken = 0;
  AudioManager::HostSource hostSource;
};
Global<State> state;

const std::string& BankPath(const std::string& bank) {
  auto& paths = state->bankPaths;
  auto found = paths.find(bank);
  if (found == paths.end())
    found = paths
                .emplace(bank, fmt::format("{}{}{}", AudioManager::BANK_BASE_PATH, bank,
                                           AudioManager::FILE_EXT_NAME))
                .first;
  return found->second;
}

// Raises EventNotFound.
engine::EventId IdOf(const std::string& eventName) {
  // A failed lookup throws before the emplace, so it is not remembered and a later play tries
  // again.
  auto& ids = state->ids;
  if (const auto found = ids.find(eventName); found != ids.end()) return found->second;
  const engine::EventId id = SoundSystem::LookupId("event:/" + eventName);
  ids.emplace(eventName, id);
  return id;
}

// The id of an event that has been played, without a lookup.
const engine::EventId* KnownId(const std::string& eventName) {
  // Null means that no instance of the event can be on the tracked list, because
  // CreateInstanceAndPlay goes through IdOf first.
  const auto found = state->ids.find(eventName);
  return found == state->ids.end() ? nullptr : &found->second;
}

// Asks the host source first, then falls back to the App object, which is created when absent and
// kept across scene loads so that a waiting unload outlives its scene.
engine::Component* RoutineHost() {
  State& s = *state;
  if (s.hostSource)
    if (engine::Component* host = s.hostSource()) return host;
  engine::SceneObject* app = engine::SceneObject::Find(kAppObject);
  if (!app) {
    app = engine::SceneObject::Create(kAppObject);
    engine::SurviveSceneLoads(app);
  }
  return &app->transform();
}

engine::Routine RunDelayedUnload(std::string bank, float delay, std::weak_ptr<UnloadTable> table,
                                 uint64_t token) {
  PendingGuard guard{std::move(table), bank, token};
  co_await engine::Seconds(delay);
  SoundSystem::UnloadBank(bank);
  guard.done = true;
}

// A fading instance counts as not playing, so PlayMusic can start the same music again during its
// fade.
bool Playing(const EventInstance& instance) {
  const engine::PlaybackState playback = instance.playbackState();
  return instance.isValid() && playback != engine::PlaybackState::kStopped &&
         playback != engine::PlaybackState::kStopping;
}

engine::StopMode StopModeOf(bool force) {
  return force ? engine::StopMode::kImmediate : engine::StopMode::kAllowFadeOut;
}

}  // namespace

const std::vector<std::string>& AudioManager::GLOBAL_BANKS() {
  static const std::vector<std::string> banks = {"master.strings", "master", "ui",  "battle",
                                                 "scene",          "boss",   "role"};
  return banks;
}

void AudioManager::SetRoutineHost(HostSource source) { state->hostSource = std::move(source); }

void AudioManager::Init() {
  try {
    SoundSystem::Start();
  } catch (const std::exception& error) {
    Logger::LogError(
        fmt::format("[AudioManager](Init)the audio middleware failed to initialise: {}", error.what()));
  }
}

void AudioManager::NewUpdate() {
  // A stale handle reads as stopped too.
  std::erase_if(state->instances, [](const EventInstance& instance) {
    return instance.playbackState() == engine::PlaybackState::kStopped;
  });
}

void AudioManager::Destroy() { StopAllEvents(false); }

size_t AudioManager::TrackedCount() { return state->instances.size(); }

// Loading.

void AudioManager::LoadBankAsset(const std::string& bankName, const std::string& key, Caller caller,
                                 engine::Callback<void(bool)> loaded) {
  // Indexed by the number of the Caller value, so the order must match the enum.
  static constexpr const char* kCallers[] = {"Init", "PlaySound", "PlayMusic", "LoadBank"};
  const std::string path = BankPath(bankName);
  resources::ResourceManager::Instance().LoadTextAssetAsync(
      path, [path, key, caller, loaded](engine::TextAsset* asset) {
        const auto failed = [&] {
          Logger::LogError(fmt::format("[AudioManager]({})load bank: {} failed",
                                       kCallers[static_cast<int>(caller)], path));
          loaded(false);
        };
        if (!asset) return failed();
        // The bytes and the name are copied before ReleaseAsset, after which asset must not be
        // used.
        const std::string bytes = asset->bytes;
        const std::string name = key.empty() ? asset->name() : key;
        // The sound system keeps its own copy; the asset goes at once.
        resources::ResourceManager::Instance().ReleaseAsset(path);
        try {
          SoundSystem::LoadBank(bytes, name);
        } catch (const engine::BankError& error) {
          Logger::LogError(error.what());
          return failed();
        }
        // Outside the try, so that a BankError raised by the callback is not taken for a failed
        // load.
        loaded(true);
      });
}

void AudioManager::LoadGlobalBanks() {
  for (const std::string& bank : GLOBAL_BANKS()) {
    // A game may leave a global bank out; it is then silent, which one record says, not an error.
    if (!resources::ResourceManager::Instance().HasOptional(BankPath(bank), "its sounds are silent"))
      continue;
    LoadBankAsset(bank, "", Caller::kInit, [](bool) {});
  }
}

void AudioManager::LoadBank(const std::string& bankName, engine::Callback<void(std::string, bool)> done) {
  LoadBankAsset(bankName, bankName, Caller::kLoadBank, [bankName, done](bool loaded) {
    if (done) done(bankName, loaded);
  });
}

void AudioManager::UnloadBank(const std::string& bankName) { SoundSystem::UnloadBank(bankName); }

// With no table the guard has nothing to look up: IsUnloadPending and CancelDelayedUnload do not
// know this routine, and stopping it early leaves the bank loaded.
engine::Routine AudioManager::UnloadBankCoroutine(std::string bankName, float delay) {
  return RunDelayedUnload(std::move(bankName), delay, {}, 0);
}

bool AudioManager::IsUnloadPending(const std::string& bankName) { return state->unloads->contains(bankName); }

// The entry goes in before the routine starts, because the routine may end at once and its guard
// must find it. An existing entry for the bank would be overwritten while its routine ran on, so
// IsUnloadPending has to be asked first, as StopCurrentMusic does.
void AudioManager::StartDelayedUnload(const std::string& bankName, float delay) {
  State& s = *state;
  engine::Component* host = RoutineHost();
  const uint64_t token = ++s.nextToken;
  (*s.unloads)[bankName] = {token, {}, host};
  const engine::RoutineId id = host->StartRoutine(RunDelayedUnload(bankName, delay, s.unloads, token));
  // The routine may have ended inside the start (no delay) and taken its entry with it.
  if (const auto found = s.unloads->find(bankName); found != s.unloads->end() && found->second.token == token)
    found->second.routine = id;
}

// Returning true passes a debt on: the load that the routine would have undone is still counted,
// and the caller has to unload it.
bool AudioManager::CancelDelayedUnload(const std::string& bankName) {
  State& s = *state;
  const auto found = s.unloads->find(bankName);
  if (found == s.unloads->end()) return false;
  const PendingUnload pending = found->second;
  // Erased before the stop, because the guard of a stopped routine would unload the bank if it
  // still found its entry. The copy above outlives the entry.
  s.unloads->erase(found);
  if (engine::Component* host = pending.host.get()) host->StopRoutine(pending.routine);
  return true;
}

// Playing.

EventInstance AudioManager::CreateInstanceAndPlay(const std::string& eventName, bool is3D,
                                                  engine::SceneObject* sceneObject) {
  const EventInstance instance = SoundSystem::CreateInstance(IdOf(eventName));
  if (is3D) {
    if (sceneObject) {
      instance.attachTo(sceneObject);
    } else {
      Logger::LogError(fmt::format(
          "[AudioManager](CreateInstanceAndPlay)try to play a 3d event: {}, but no sceneObject attached",
          eventName));
    }
  }
  state->instances.push_back(instance);
  instance.start();
  // Released while it plays; the tracked handle still serves to stop it, and StopEvent and
  // StopAllEvents ask isValid() before they do.
  instance.release();
  return instance;
}

void AudioManager::PlaySound2D(const std::string& eventName) {
  try {
    CreateInstanceAndPlay(eventName, false, nullptr);
  } catch (const EventNotFound&) {
    Logger::LogError(fmt::format("[AudioManager](PlaySound2D)event not found:[{}]", eventName));
  }
}

void AudioManager::PlaySound3D(const std::string& eventName, engine::SceneObject* sceneObject) {
  try {
    CreateInstanceAndPlay(eventName, true, sceneObject);
  } catch (const EventNotFound&) {
    Logger::LogError(fmt::format("[AudioManager](PlaySound3D)event not found:[{}]", eventName));
  }
}

void AudioManager::PlayAfterLoad(const std::string& eventName, bool is3D,
                                 engine::Handle<engine::SceneObject> object, bool) {
  try {
    CreateInstanceAndPlay(eventName, is3D, object.get());
  } catch (const EventNotFound&) {
    Logger::LogError(fmt::format("[AudioManager](PlaySound)event not found:[{}]", eventName));
  }
}

void AudioManager::PlaySound2D(const std::string& eventName, const std::string& bankName) {
  LoadBankAsset(bankName, bankName, Caller::kPlaySound, [eventName](bool loaded) {
    if (loaded) PlayAfterLoad(eventName, false, {}, false);
  });
}

void AudioManager::PlaySound3D(const std::string& eventName, const std::string& bankName,
                               engine::SceneObject* sceneObject) {
  // The object may be destroyed while the bank loads. The handle then yields null and the event
  // plays unattached, with an error record; the raw pointer in the capture is only compared with
  // null.
  const engine::Handle<engine::SceneObject> object(sceneObject);
  LoadBankAsset(bankName, bankName, Caller::kPlaySound, [eventName, object, sceneObject](bool loaded) {
    if (loaded) PlayAfterLoad(eventName, true, object, sceneObject != nullptr);
  });
}

void AudioManager::PlaySoundUI(const std::string& eventName, const std::string& bankName) {
  if (eventName.empty()) return;
  if (bankName.empty()) {
    PlaySound2D(eventName);
  } else {
    PlaySound2D(eventName, bankName);
  }
}

void AudioManager::StopEvent(const std::string& eventName, bool force) {
  const engine::EventId* id = KnownId(eventName);
  if (!id) return;
  // Works on a copy, so the loop holds even if stopping changes the tracked list. All instances of
  // the event are stopped, the current music's included.
  for (const EventInstance& instance : std::vector(state->instances))
    if (instance.isValid() && instance.eventId() == *id) instance.stop(StopModeOf(force));
}

// The playback state is not looked at: an instance that is still fading out counts until its
// handle goes stale or NewUpdate drops it.
bool AudioManager::IsEventPlaying(const std::string& eventName) {
  const engine::EventId* id = KnownId(eventName);
  if (!id) return false;
  return std::any_of(state->instances.begin(), state->instances.end(), [&](const EventInstance& instance) {
    return instance.isValid() && instance.eventId() == *id;
  });
}

void AudioManager::StopAllEvents(bool force) {
  // The music record is left as it is. A later PlayMusic of the same name finds it not playing and
  // starts it again.
  for (const EventInstance& instance : std::vector(state->instances)) {
    if (!instance.isValid()) continue;
    instance.stop(StopModeOf(force));
    instance.release();
  }
}

// Music.

void AudioManager::PlayMusic(const std::string& eventName, const std::string& bankName) {
  // Two musics A and B in one bank show the count: A holds one load, stopping A schedules its
  // unload, the cancel returns true, B's load makes two, and the callback's unload brings it back
  // to one.
  State& s = *state;
  // A repeat of the music that loads or plays is ignored; one that failed to load or has ended
  // passes and is tried again.
  if (s.music.eventName == eventName && (s.musicLoading || Playing(s.music.eventInstance))) return;
  if (!s.music.eventName.empty()) StopCurrentMusic(kMusicChangeUnloadDelay);
  // The fading music's load of this bank, which the cancelled unload would have undone, is undone once the
  // new load has come in: the bank stays loaded, counted once for the music that plays.
  const bool owed = CancelDelayedUnload(bankName);
  // The callback compares this number. If A is request 1 and B becomes request 2 before A's bank
  // arrives, A's callback sees 2, undoes its own load and plays nothing.
  const uint64_t request = ++s.lastRequest;
  s.music.eventName = eventName;
  s.music.bankName = bankName;
  s.music.eventInstance = {};
  s.musicRequest = request;
  s.musicLoading = true;
  s.musicHoldsBank = false;
  LoadBankAsset(bankName, bankName, Caller::kPlayMusic, [eventName, bankName, request, owed](bool loaded) {
    State& s = *state;
    // Ahead of both checks below, because the old load is owed even when the new one failed or was
    // replaced.
    if (owed) SoundSystem::UnloadBank(bankName);
    if (s.musicRequest != request) {
      // Replaced or stopped while the bank loaded: this load is undone.
      if (loaded) SoundSystem::UnloadBank(bankName);
      return;
    }
    s.musicLoading = false;
    if (!loaded) return;
    // Set before the event is created, so a bank whose event is not found is still unloaded by the
    // next stop.
    s.musicHoldsBank = true;
    try {
      s.music.eventInstance = CreateInstanceAndPlay(eventName, false, nullptr);
    } catch (const EventNotFound&) {
      Logger::LogError(fmt::format("[AudioManager](PlayMusic)event not found:[{}]", eventName));
    }
  });
}

void AudioManager::StopCurrentMusic(float unloadDelay) {
  State& s = *state;
  s.music.eventName.clear();
  // A load still under way finds its request gone and undoes itself, which is why the method can
  // return below when no bank is held.
  s.musicRequest = 0;
  s.musicLoading = false;
  if (s.music.eventInstance.isValid()) s.music.eventInstance.stop(engine::StopMode::kAllowFadeOut);
  if (!s.musicHoldsBank) return;
  s.musicHoldsBank = false;
  if (!IsUnloadPending(s.music.bankName)) StartDelayedUnload(s.music.bankName, unloadDelay);
}

void AudioManager::SetCurrentMusicParameter(const std::string& name, float value) {
  state->music.eventInstance.SetParameter(name, value);
}

EventInstance AudioManager::CurrentMusicInstance() { return state->music.eventInstance; }
const AudioManager::MusicInfo& AudioManager::CurrentMusic() { return state->music; }

// Snapshots.

void AudioManager::PlaySnapshot(const std::string& name) {
  // snapshotName is unset until a first snapshot starts and empty after a stop. Snapshots are not
  // on the tracked list, so StopAllEvents does not reach them.
  SnapshotsInfo& current = state->snapshot;
  if (current.snapshotName == name) return;
  // The old snapshot stops before the new one is looked up, so an unknown name leaves none active.
  if (current.snapshotName && !current.snapshotName->empty()) {
    current.eventInstance.stop(engine::StopMode::kAllowFadeOut);
    current.snapshotName = "";
  }
  const std::string path = "snapshot:/" + name;
  try {
    const EventInstance instance = SoundSystem::CreateInstance(SoundSystem::LookupId(path));
    instance.start();
    instance.release();
    current.eventInstance = instance;
    current.snapshotName = name;
  } catch (const EventNotFound&) {
    Logger::LogError(fmt::format("[AudioManager](PlaySnapshot)snap shot not found:[{}]", path));
  }
}

void AudioManager::StopCurrentSnapshot() {
  SnapshotsInfo& current = state->snapshot;
  if (!current.snapshotName || current.snapshotName->empty()) return;
  current.eventInstance.stop(engine::StopMode::kAllowFadeOut);
  current.snapshotName = "";
}

const AudioManager::SnapshotsInfo& AudioManager::CurrentSnapshot() { return state->snapshot; }

// Buses.

void AudioManager::SetVolume(const std::string& vcaPath, float volume) {
  SoundSystem::SetBusVolume(vcaPath, volume);
}
void AudioManager::SetMusicVolume(float volume) { SetVolume(MUSIC_VCA, volume); }
void AudioManager::SetSoundVolume(float volume) { SetVolume(SOUND_VCA, volume); }
// Unmuting sets volume 1, not the level from before the mute, so a caller with its own level sets
// it again afterwards.
void AudioManager::SetMute(const std::string& vcaPath, bool mute) { SetVolume(vcaPath, mute ? 0.f : 1.f); }
void AudioManager::SetMusicMute(bool mute) { SetMute(MUSIC_VCA, mute); }
void AudioManager::SetSoundMute(bool mute) { SetMute(SOUND_VCA, mute); }

void AudioManager::GetCPUAndMem(float& cpu, float& currentMemory, float& peakMemory, float& bankCount) {
  const engine::SoundStats stats = SoundSystem::stats();
  cpu = stats.dsp_usage + stats.update_usage;
  // The shift by 20 gives whole mebibytes, rounded down: 52,953,088 bytes, or 50.5 MiB, come out
  // as 50.
  currentMemory = static_cast<float>(stats.memory_current >> 20);
  peakMemory = static_cast<float>(stats.memory_peak >> 20);
  bankCount = static_cast<float>(stats.bank_count);
}

}  // namespace ormo::platform
