// AudioManager: the game's one entry to the sound system. It loads sound banks out of the asset bundles,
// plays one-shot 2D and 3D events by name, keeps one current music track (faded out on a change, its bank
// unloaded after a delay), one current mix snapshot, and the two volume buses of music and effects.
//
// Its state is class-wide and survives restarts; the per-frame manager only forgets instances that have
// stopped. Every music request is numbered: only the latest one plays when its bank arrives, and each music
// load of a bank is unloaded at most once, by a stop. Delayed unloads run as routines on the routine host
// (the app object), and an unload whose routine was stopped from outside no longer counts as pending.
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/manager.h"
#include "engine/audio/sound_system.h"
#include "engine/base/callback.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::platform {

class AudioManager : public core::BaseManager<AudioManager> {
 public:
  static constexpr const char* BANK_BASE_PATH = "SoundBanks/Mobile/";
  static constexpr const char* FILE_EXT_NAME = ".bytes";
  static constexpr const char* DEFAULT_SNAPSHOT_NAME = "Open UI";
  static constexpr const char* DEFAULT_SNAPSHOT_PATH = "snapshot:/Open UI";
  static constexpr const char* MUSIC_VCA = "vca:/bgm";
  static constexpr const char* SOUND_VCA = "vca:/sfx";
  static const std::vector<std::string>& GLOBAL_BANKS();

  struct MusicInfo {
    std::string eventName;
    std::string bankName;
    engine::EventInstance eventInstance;
  };
  struct SnapshotsInfo {
    std::optional<std::string> snapshotName;
    engine::EventInstance eventInstance;
  };

  // Where delayed unloads run: the app object's component. Without one, the transform of the scene object
  // "App" (made when missing).
  using HostSource = engine::Callback<engine::Component*()>;
  static void SetRoutineHost(HostSource source);

  void Init() override;
  void NewUpdate() override;
  void Restart() override {}
  void Destroy() override;

  static void PlaySound2D(const std::string& eventName);
  static void PlaySound2D(const std::string& eventName, const std::string& bankName);
  static void PlaySoundUI(const std::string& eventName, const std::string& bankName);
  static void PlaySound3D(const std::string& eventName, engine::SceneObject* sceneObject);
  static void PlaySound3D(const std::string& eventName, const std::string& bankName,
                          engine::SceneObject* sceneObject);
  static void StopEvent(const std::string& eventName, bool force);
  static bool IsEventPlaying(const std::string& eventName);
  static void StopAllEvents(bool force);

  static void PlayMusic(const std::string& eventName, const std::string& bankName);
  static void StopCurrentMusic(float unloadDelay);
  static void SetCurrentMusicParameter(const std::string& name, float value);
  // The current music's instance, for the scene's audio-parameter volumes.
  static engine::EventInstance CurrentMusicInstance();
  static const MusicInfo& CurrentMusic();

  static void PlaySnapshot(const std::string& name);
  static void StopCurrentSnapshot();
  static const SnapshotsInfo& CurrentSnapshot();

  // `done(bankName, loaded)` hears the end of the load, whether the bank came or not: a script that waits
  // for it is never left waiting.
  static void LoadBank(const std::string& bankName, engine::Callback<void(std::string, bool)> done);
  static void UnloadBank(const std::string& bankName);
  // The delayed unload, not started.
  static engine::Routine UnloadBankCoroutine(std::string bankName, float delay);
  static bool IsUnloadPending(const std::string& bankName);

  static void SetVolume(const std::string& vcaPath, float volume);
  static void SetMusicVolume(float volume);
  static void SetSoundVolume(float volume);
  static void SetMute(const std::string& vcaPath, bool mute);
  static void SetMusicMute(bool mute);
  static void SetSoundMute(bool mute);

  // CPU percent (mixing and logic), current and peak memory in MiB, loaded banks.
  static void GetCPUAndMem(float& cpu, float& currentMemory, float& peakMemory, float& bankCount);

  void LoadGlobalBanks();

  // Tracked instances: started here and not yet seen stopped.
  static size_t TrackedCount();

  static void Describe(auto& type) {
    type.Named("AudioManager");
    type.StaticProperty("Instance", &AudioManager::Instance);
    type.Static("PlaySound2D", static_cast<void (*)(const std::string&)>(&AudioManager::PlaySound2D));
    type.Static("PlaySound2D",
                static_cast<void (*)(const std::string&, const std::string&)>(&AudioManager::PlaySound2D));
    type.Static("PlaySoundUI", &AudioManager::PlaySoundUI);
    type.Static("PlaySound3D",
                static_cast<void (*)(const std::string&, engine::SceneObject*)>(&AudioManager::PlaySound3D));
    type.Static("PlaySound3D",
                static_cast<void (*)(const std::string&, const std::string&, engine::SceneObject*)>(
                    &AudioManager::PlaySound3D));
    type.Static("StopEvent", &AudioManager::StopEvent);
    type.Static("IsEventPlaying", &AudioManager::IsEventPlaying);
    type.Static("StopAllEvents", &AudioManager::StopAllEvents);
    type.Static("PlayMusic", &AudioManager::PlayMusic);
    type.Static("StopCurrentMusic", &AudioManager::StopCurrentMusic);
    type.Static("SetCurrentMusicParameter", &AudioManager::SetCurrentMusicParameter);
    type.Static("PlaySnapshot", &AudioManager::PlaySnapshot);
    type.Static("StopCurrentSnapshot", &AudioManager::StopCurrentSnapshot);
    type.Static("LoadBank", &AudioManager::LoadBank);
    type.Static("UnloadBank", &AudioManager::UnloadBank);
    type.Static("UnloadBankCoroutine", &AudioManager::UnloadBankCoroutine);
    type.Static("SetVolume", &AudioManager::SetVolume);
    type.Static("SetMusicVolume", &AudioManager::SetMusicVolume);
    type.Static("SetSoundVolume", &AudioManager::SetSoundVolume);
    type.Static("SetMute", &AudioManager::SetMute);
    type.Static("SetMusicMute", &AudioManager::SetMusicMute);
    type.Static("SetSoundMute", &AudioManager::SetSoundMute);
    type.Static("GetCPUAndMem", &AudioManager::GetCPUAndMem);
    type.Method("LoadGlobalBanks", &AudioManager::LoadGlobalBanks);
  }

 private:
  enum class Caller { kInit, kPlaySound, kPlayMusic, kLoadBank };
  static void LoadBankAsset(const std::string& bankName, const std::string& key, Caller caller,
                            engine::Callback<void(bool)> loaded);
  static engine::EventInstance CreateInstanceAndPlay(const std::string& eventName, bool is3D,
                                                     engine::SceneObject* sceneObject);
  static void PlayAfterLoad(const std::string& eventName, bool is3D,
                            engine::Handle<engine::SceneObject> object, bool hadObject);
  static void StartDelayedUnload(const std::string& bankName, float delay);
  // Stops a pending delayed unload of the bank; answers whether there was one.
  static bool CancelDelayedUnload(const std::string& bankName);
};

}  // namespace ormo::platform
