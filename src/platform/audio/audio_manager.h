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
    type.StaticProperty("Instance", &AudioManager::Instance,
                        engine::Says("the one audio manager, made on first use"));
    type.Static("PlaySound2D", static_cast<void (*)(const std::string&)>(&AudioManager::PlaySound2D),
                engine::Says("eventName",
                             "plays a sound event unattached, loading its bank first when one is named"));
    type.Static("PlaySound2D",
                static_cast<void (*)(const std::string&, const std::string&)>(&AudioManager::PlaySound2D),
                engine::Says("eventName, bankName",
                             "plays a sound event unattached, loading its bank first when one is named"));
    type.Static("PlaySoundUI", &AudioManager::PlaySoundUI,
                engine::Says(
                    "eventName, bankName",
                    "plays a UI sound event, loading its bank when named; an empty event name does nothing"));
    type.Static(
        "PlaySound3D",
        static_cast<void (*)(const std::string&, engine::SceneObject*)>(&AudioManager::PlaySound3D),
        engine::Says(
            "eventName, sceneObject",
            "plays a sound event at a scene object, following it, loading its bank first when one is named"));
    type.Static(
        "PlaySound3D",
        static_cast<void (*)(const std::string&, const std::string&, engine::SceneObject*)>(
            &AudioManager::PlaySound3D),
        engine::Says(
            "eventName, bankName, sceneObject",
            "plays a sound event at a scene object, following it, loading its bank first when one is named"));
    type.Static(
        "StopEvent", &AudioManager::StopEvent,
        engine::Says("eventName, force",
                     "stops every playing instance of the event, at once when forced, else fading out"));
    type.Static("IsEventPlaying", &AudioManager::IsEventPlaying,
                engine::Says("eventName", "true while an instance of the event plays"));
    type.Static("StopAllEvents", &AudioManager::StopAllEvents,
                engine::Says("force", "stops every playing event, at once when forced, else fading out"));
    type.Static(
        "PlayMusic", &AudioManager::PlayMusic,
        engine::Says("eventName, bankName", "makes the event the current music, fading out the one before"));
    type.Static("StopCurrentMusic", &AudioManager::StopCurrentMusic,
                engine::Says("unloadDelay",
                             "fades the current music out and unloads its bank unloadDelay seconds later"));
    type.Static("SetCurrentMusicParameter", &AudioManager::SetCurrentMusicParameter,
                engine::Says("name, value", "sets a named parameter of the current music"));
    type.Static("PlaySnapshot", &AudioManager::PlaySnapshot,
                engine::Says("name", "makes the named mixer snapshot the current one"));
    type.Static("StopCurrentSnapshot", &AudioManager::StopCurrentSnapshot,
                engine::Says("", "fades the current snapshot out"));
    type.Static(
        "LoadBank", &AudioManager::LoadBank,
        engine::Says(
            "bankName, done",
            "loads a sound bank from SoundBanks/Mobile/; done(bankName, loaded) whether or not it came"));
    type.Static("UnloadBank", &AudioManager::UnloadBank,
                engine::Says("bankName", "gives back one load of the bank"));
    type.Static(
        "UnloadBankCoroutine", &AudioManager::UnloadBankCoroutine,
        engine::Says("bankName, delay", "a routine, not started, that unloads the bank after delay seconds"));
    type.Static("SetVolume", &AudioManager::SetVolume,
                engine::Says("vcaPath, volume", "sets the volume of a bus by its VCA path"));
    type.Static("SetMusicVolume", &AudioManager::SetMusicVolume,
                engine::Says("volume", "sets the music bus volume (\"vca:/bgm\")"));
    type.Static("SetSoundVolume", &AudioManager::SetSoundVolume,
                engine::Says("volume", "sets the sound bus volume (\"vca:/sfx\")"));
    type.Static("SetMute", &AudioManager::SetMute,
                engine::Says("vcaPath, mute", "mutes a bus, or sets it back to volume 1"));
    type.Static("SetMusicMute", &AudioManager::SetMusicMute,
                engine::Says("mute", "mutes or unmutes the music bus"));
    type.Static("SetSoundMute", &AudioManager::SetSoundMute,
                engine::Says("mute", "mutes or unmutes the sound bus"));
    type.Static("GetCPUAndMem", &AudioManager::GetCPUAndMem,
                engine::Says("",
                             "the mixer's CPU use in percent, current and peak memory in MiB, and the number "
                             "of loaded banks"));
    type.Method("LoadGlobalBanks", &AudioManager::LoadGlobalBanks,
                engine::Says("", "loads the seven banks every scene uses"));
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
