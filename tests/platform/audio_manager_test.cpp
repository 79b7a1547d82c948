// The audio manager over banks that ormo-pack made from sound files and descriptions, loaded through the
// resource facade and heard through OpenAL's loopback device.
#include "platform/audio/audio_manager.h"

#include <gmock/gmock.h>

#include "core/timing/coroutine_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/sound_system.h"
#include "resources/cache/resource_manager.h"
#include "script/binding/machine.h"
#include "tests/platform/sound_fixture.h"
#include "tests/resources/resource_test_game.h"
#include "tests/support/packer_run.h"

namespace ormo::platform {
namespace {

using engine::SoundSystem;

// Fifty frames make a second, so the 0.5 s fades of the music last 25 frames and the 0.1 s click
// lasts 5. The tones below run 9, 13 and 20 cycles in one frame.
constexpr double kFrame = 0.02;
constexpr int kFrameSamples = static_cast<int>(kFrame * test::kSoundRate);
// Whole cycles in a frame, so that one tone does not leak into the measure of another.
constexpr float kTown = 450, kBattle = 650, kClick = 1000;

// Nine banks: the seven that LoadGlobalBanks loads, three of them empty, and town and fight, which
// come with their music. The town music's intensity defaults to 1, where its curve gives full
// volume, so it is heard without a parameter being set. The snapshot takes the music bus down to a
// quarter.
test::FileTree AudioSources() {
  return {
      {"banks/master.strings.json", R"({"buses": ["vca:/bgm", "vca:/sfx"]})"},
      {"banks/master.json", R"({"snapshots": {"Open UI": {"fadeOut": 0.2, "buses": {"vca:/bgm": 0.25}}}})"},
      {"banks/ui.json", R"({"events": {"ui/click": {"sounds": ["ui/click.wav"], "bus": "vca:/sfx"}}})"},
      {"banks/battle.json", "{}"},
      {"banks/scene.json", "{}"},
      {"banks/boss.json", "{}"},
      {"banks/role.json",
       R"({"events": {"role/step": {"sounds": ["role/step.wav"], "loop": true, "spatial": true,
                                     "bus": "vca:/sfx"}}})"},
      {"banks/town.json", R"({"events": {"music/town": {"sounds": ["music/town.wav"], "loop": true,
          "fadeOut": 0.5, "bus": "vca:/bgm",
          "parameters": {"intensity": {"default": 1, "volume": [[0, 0], [1, 1]]}}}}})"},
      {"banks/fight.json", R"({"events": {"music/battle": {"sounds": ["music/battle.wav"], "loop": true,
          "fadeOut": 0.5, "bus": "vca:/bgm"}}})"},
      {"banks/ui/click.wav", test::ToneWav(0.1f, kClick)},
      {"banks/role/step.wav", test::ToneWav(1, 300)},
      {"banks/music/town.wav", test::ToneWav(1, kTown)},
      {"banks/music/battle.wav", test::ToneWav(1, kBattle)},
  };
}

// Puts a loopback device under the sound system and the packed banks under the resource manager.
// The tests step time with Play and judge the rendered samples by the strength of single tones.
class AudioManagerTest : public resources::ResourceTest {
 protected:
  // The device is current before the resource fixture starts, and the manifest is loaded before
  // the manager is first used, since banks are found as assets.
  void SetUp() override {
    device = engine::OpenAlAudioDevice::OpenLoopback(test::kSoundRate);
    ASSERT_TRUE(device) << "OpenAL's loopback device is missing";
    engine::AudioDevice::SetCurrent(device);
    ResourceTest::SetUp();
    ASSERT_TRUE(resources::ResourceManager::Instance().StartLoadManifest(false));
    AudioManager::Instance();
  }
  void TearDown() override {
    // The resource fixture goes down while the device is still held here; the reset then drops
    // this fixture's share of it.
    ResourceTest::TearDown();
    device.reset();
  }
  test::FileTree Sources() override { return AudioSources(); }

  // Frames of the client, the manager's update among them, and what they gave to hear.
  test::Heard Play(int frames) {
    test::Heard heard;
    for (int i = 0; i < frames; ++i) {
      // Game time moves first, then the manager, then the sound. A loopback device renders when it
      // is asked to, so one frame of samples per round keeps both clocks together.
      Frame(kFrame);
      AudioManager::Instance().NewUpdate();
      const std::vector<float> samples = device->Render(kFrameSamples);
      heard.samples.insert(heard.samples.end(), samples.begin(), samples.end());
    }
    return heard;
  }
  // The last frame of a run.
  test::Heard Last(int frames) {
    // The earlier frames are rendered and thrown away, which gives loads and fades time to run
    // before a single frame is measured.
    Play(frames - 1);
    return Play(1);
  }

  std::shared_ptr<engine::OpenAlAudioDevice> device;
};

TEST_F(AudioManagerTest, GlobalBanksLoadUnderTheirAssetNamesAndTheirAssetsAreReleased) {
  AudioManager::Instance().LoadGlobalBanks();
  // Loads need frames to finish, so the counts are read after five of them.
  Play(5);
  for (const std::string& bank : AudioManager::GLOBAL_BANKS())
    EXPECT_EQ(SoundSystem::LoadCount(bank), 1) << bank;
  EXPECT_EQ(SoundSystem::bankCount(), 7);
  // The bank stays loaded in the sound system although the asset it came from has been given back.
  EXPECT_FALSE(resources::ResourceManager::Instance().IsLoadedAsset("SoundBanks/Mobile/ui.bytes"));
  // The cpu value starts at -1 so that an output left unset fails the check below.
  float cpu = -1, memory = 0, peak = 0, banks = 0;
  AudioManager::GetCPUAndMem(cpu, memory, peak, banks);
  EXPECT_GE(cpu, 0);
  EXPECT_LE(memory, peak);
  EXPECT_EQ(banks, 7);
}

TEST_F(AudioManagerTest, APlayedEventSoundsUntilItEndsAndAMutedBusIsSilent) {
  AudioManager::PlaySound2D("ui/click", "ui");
  // After three frames the click is still sounding. Five more take it past its end, and by then
  // the manager has stopped tracking it.
  EXPECT_GT(Play(3).At(kClick), 0.1f);
  EXPECT_TRUE(AudioManager::IsEventPlaying("ui/click"));
  Play(5);
  EXPECT_FALSE(AudioManager::IsEventPlaying("ui/click"));
  EXPECT_EQ(AudioManager::TrackedCount(), 0u);

  AudioManager::SetSoundMute(true);
  // No bank is named, as the first call has loaded ui already. The event counts as playing under
  // the mute, which silences the bus and not the event.
  AudioManager::PlaySound2D("ui/click");
  EXPECT_TRUE(AudioManager::IsEventPlaying("ui/click"));
  EXPECT_LT(Play(3).both(), 1e-4f);
  // A volume set during the mute does not come back with the unmute: the bus is expected at 1, not
  // at 0.3.
  AudioManager::SetSoundVolume(0.3f);
  AudioManager::SetSoundMute(false);
  EXPECT_FLOAT_EQ(SoundSystem::BusVolume("vca:/sfx"), 1);

  AudioManager::PlaySound2D("ui/none");
  AudioManager::PlaySoundUI("", "ui");
  EXPECT_EQ(Logged("[AudioManager](PlaySound2D)event not found:[ui/none]"), 1);
  // The missing event above was logged without a frame in between. A missing bank is logged once
  // its load has failed, so frames have to run before the check.
  AudioManager::PlaySound2D("ui/click", "nobank");
  Play(3);
  EXPECT_EQ(Logged("[AudioManager](PlaySound)load bank: SoundBanks/Mobile/nobank.bytes failed"), 1);
}

TEST_F(AudioManagerTest, AMusicChangeFadesTheOldOutAndUnloadsItsBankLater) {
  AudioManager::PlayMusic("music/town", "town");
  const test::Heard town = Last(5);
  EXPECT_GT(town.At(kTown), 0.1f);
  EXPECT_LT(town.At(kBattle), 0.01f);
  AudioManager::PlayMusic("music/town", "town");  // the same music: nothing
  EXPECT_EQ(SoundSystem::LoadCount("town"), 1);

  // The measures lie around the 25 frames of the fade: the town tone is weaker after 20 frames
  // than after 5 but still there, and gone after 30. Its unload is still pending then and is done
  // within three seconds more.
  AudioManager::PlayMusic("music/battle", "fight");
  const test::Heard early = Last(5);
  const test::Heard late = Last(15);
  EXPECT_GT(early.At(kTown), late.At(kTown));
  EXPECT_GT(late.At(kTown), 0.005f) << "still fading";
  EXPECT_GT(late.At(kBattle), 0.1f);
  EXPECT_LT(Last(10).At(kTown), 0.005f);
  EXPECT_TRUE(AudioManager::IsUnloadPending("town"));
  Play(150);  // three seconds
  EXPECT_FALSE(AudioManager::IsUnloadPending("town"));
  EXPECT_EQ(SoundSystem::LoadCount("town"), 0);
  EXPECT_EQ(SoundSystem::LoadCount("fight"), 1);

  AudioManager::SetCurrentMusicParameter("missing", 0);
  AudioManager::SetMusicMute(true);
  EXPECT_LT(Last(3).both(), 1e-4f);
}

TEST_F(AudioManagerTest, OnlyTheLatestMusicRequestPlaysAndEachLoadIsUnloadedOnce) {
  // A of X, then B of Y before X arrives: X is loaded and unloaded again.
  AudioManager::PlayMusic("music/town", "town");
  AudioManager::PlayMusic("music/battle", "fight");
  const test::Heard heard = Last(5);
  EXPECT_LT(heard.At(kTown), 0.005f);
  EXPECT_GT(heard.At(kBattle), 0.1f);
  EXPECT_EQ(SoundSystem::LoadCount("town"), 0);

  // A, B, A while loading: one A, and stoppable.
  AudioManager::StopCurrentMusic(0);
  AudioManager::PlayMusic("music/town", "town");
  AudioManager::PlayMusic("music/battle", "fight");
  AudioManager::PlayMusic("music/town", "town");
  // Thirty frames outlast the fade of the battle music stopped above, so the one tracked event is
  // the town music. Had both of its requests started it, the count would be 2.
  EXPECT_GT(Last(30).At(kTown), 0.1f);
  EXPECT_EQ(AudioManager::TrackedCount(), 1u);
  AudioManager::StopCurrentMusic(0);
  // The second stop finds nothing to stop and must not unload a bank again: both counts below end
  // at 0.
  AudioManager::StopCurrentMusic(0);
  EXPECT_LT(Last(30).both(), 1e-4f);
  EXPECT_EQ(SoundSystem::LoadCount("town"), 0);
  EXPECT_EQ(SoundSystem::LoadCount("fight"), 0);

  // A stop while the bank loads holds; the same music can then be played again.
  AudioManager::PlayMusic("music/town", "town");
  AudioManager::StopCurrentMusic(0);
  // The name is cleared at once, while the bank is still loading. If it stayed, the next request
  // for the same music would count as already current and do nothing.
  EXPECT_EQ(AudioManager::CurrentMusic().eventName, "");
  EXPECT_LT(Last(5).both(), 1e-4f);
  EXPECT_EQ(SoundSystem::LoadCount("town"), 0);
  AudioManager::PlayMusic("music/town", "town");
  EXPECT_GT(Last(5).At(kTown), 0.1f);

  // Stopped by StopAllEvents, it can be played again too.
  AudioManager::StopAllEvents(true);
  // Silence after three frames shows that true cuts the events off, as the music's own fade would
  // take 25.
  EXPECT_LT(Last(3).both(), 1e-4f);
  AudioManager::PlayMusic("music/town", "town");
  EXPECT_GT(Last(3).At(kTown), 0.1f);
}

TEST_F(AudioManagerTest, ThePendingUnloadOfABankIsCancelledByItsNextMusicAndDoneWhenItsRoutineIsCutOff) {
  AudioManager::PlayMusic("music/town", "town");
  Play(3);
  AudioManager::PlayMusic("music/battle", "fight");
  Play(3);
  EXPECT_TRUE(AudioManager::IsUnloadPending("town"));
  // Asking for the music again cancels its waiting unload at once, before a frame runs. Left
  // waiting, the unload would later take the bank away from under the music.
  AudioManager::PlayMusic("music/town", "town");
  EXPECT_FALSE(AudioManager::IsUnloadPending("town"));
  EXPECT_GT(Last(40).At(kTown), 0.1f);
  EXPECT_EQ(SoundSystem::LoadCount("town"), 1) << "one music of the bank plays: counted once";
  // Switching back and forth keeps the count where it is.
  for (int i = 0; i < 4; ++i) {
    // A round lasts 6 frames, less than the unload waits, so each switch back meets a pending
    // unload and cancels it. One more load per switch would bring town to 5 instead of 1.
    AudioManager::PlayMusic("music/battle", "fight");
    Play(3);
    AudioManager::PlayMusic("music/town", "town");
    Play(3);
  }
  EXPECT_EQ(SoundSystem::LoadCount("town"), 1);
  EXPECT_EQ(SoundSystem::LoadCount("fight"), 1) << "its unload still pending";
  Play(160);
  EXPECT_EQ(SoundSystem::LoadCount("fight"), 0);

  // Stopping every routine of the app object, as a restart does, leaves no pending unload behind and does
  // the unload it cut off.
  AudioManager::PlayMusic("music/battle", "fight");
  Play(3);
  EXPECT_TRUE(AudioManager::IsUnloadPending("town"));
  // The waiting unload is a routine of the App object. Cutting it off has to do the unload there
  // and then, as no frame runs before the two checks.
  engine::SceneObject::Find("App")->transform().StopAllRoutines();
  EXPECT_FALSE(AudioManager::IsUnloadPending("town"));
  EXPECT_EQ(SoundSystem::LoadCount("town"), 0);
  AudioManager::PlayMusic("music/town", "town");
  EXPECT_GT(Last(40).At(kTown), 0.1f);
  EXPECT_EQ(SoundSystem::LoadCount("town"), 1);
}

TEST_F(AudioManagerTest, ASnapshotDucksTheMusicAndOneNotFoundLeavesNoneCurrent) {
  AudioManager::Instance().LoadGlobalBanks();
  AudioManager::PlayMusic("music/town", "town");
  // Later levels are compared with this one as ratios, so the checks do not depend on how loud the
  // tone itself is.
  const float full = Last(5).At(kTown);
  AudioManager::PlaySnapshot(AudioManager::DEFAULT_SNAPSHOT_NAME);
  EXPECT_NEAR(Last(3).At(kTown) / full, 0.25f, 0.05f);
  // Asking for an unknown snapshot still ends the current one. Its fade of 0.2 s takes 10 frames,
  // so after 20 the music is back at its full level.
  AudioManager::PlaySnapshot("Missing");
  EXPECT_EQ(Logged("[AudioManager](PlaySnapshot)snap shot not found:[snapshot:/Missing]"), 1);
  EXPECT_NEAR(Last(20).At(kTown) / full, 1, 0.05f);
  AudioManager::PlaySnapshot(AudioManager::DEFAULT_SNAPSHOT_NAME);
  EXPECT_NEAR(Last(3).At(kTown) / full, 0.25f, 0.05f);
  AudioManager::StopCurrentSnapshot();
  EXPECT_EQ(AudioManager::CurrentSnapshot().snapshotName, "");
  EXPECT_NEAR(Last(20).At(kTown) / full, 1, 0.05f);
}

TEST_F(AudioManagerTest, ASoundOnTheLeftOfTheListenerIsLouderOnTheLeft) {
  engine::SceneObject* camera = engine::SceneObject::Create("Camera");
  camera->AddComponent<engine::AudioListener>();
  engine::SceneObject* walker = engine::SceneObject::Create("Walker");
  // Along -x, which is to the left of a camera that faces +z.
  walker->transform().SetPosition(Vector3(-4, 0, 0));
  AudioManager::PlaySound3D("role/step", "role", walker);
  const test::Heard left = Last(5);
  EXPECT_GT(left.left(), 2 * left.right());
  camera->transform().SetRotation(Quaternion(glm::radians(Vector3(0, 180, 0))));  // now facing -z
  // The step loops, so the same event is heard from the other side without being played again.
  const test::Heard turned = Last(3);
  EXPECT_GT(turned.right(), 2 * turned.left());
  engine::Destroy(walker);
  Play(2);
  AudioManager::PlaySound3D("role/step", nullptr);
  EXPECT_EQ(Logged("try to play a 3d event: role/step, but no sceneObject attached"), 1);
}

TEST_F(AudioManagerTest, ScriptsReachTheManagerWithOverloadsOutputsAndRoutines) {
  script::Machine machine;
  machine.Run(R"(
    AudioManager.Instance:LoadGlobalBanks()
    AudioManager.LoadBank("town", function(name, ok) loaded = ok and name end)
    AudioManager.LoadBank("nobank", function(name, ok) failed = not ok and name end)
    AudioManager.PlaySound2D("ui/click", "ui")
    AudioManager.SetMusicVolume(0.5)
  )");
  Play(5);
  // The callbacks set loaded and failed as Lua globals during the frames between the two scripts.
  // The eight banks are the seven global ones and town; nobank failed and is not counted.
  machine.Run(R"(
    assert(loaded == "town", tostring(loaded))
    assert(failed == "nobank", tostring(failed))
    AudioManager.PlaySound2D("ui/click")
    AudioManager.PlaySound3D("role/step", Engine.SceneObject("w"))
    assert(AudioManager.IsEventPlaying("role/step"))
    AudioManager.StopEvent("role/step", true)
    local cpu, memory, peak, banks = AudioManager.GetCPUAndMem()
    assert(banks == 8 and memory <= peak, banks)
    unload = AudioManager.UnloadBankCoroutine("town", 0)
    assert(unload ~= nil)
  )");
  EXPECT_EQ(Logged("[AudioManager](LoadBank)load bank: SoundBanks/Mobile/nobank.bytes failed"), 1);
  EXPECT_FLOAT_EQ(SoundSystem::BusVolume("vca:/bgm"), 0.5f);
  // No frame has run since the script asked for the unload, so the bank is still counted once.
  EXPECT_EQ(SoundSystem::LoadCount("town"), 1);
}

}  // namespace
}  // namespace ormo::platform

namespace ormo::platform {
namespace {

TEST(SoundBankSourceTest, MistakesInABankNameTheFileAndTheField) {
  // Each pair is a source tree with a mistake and a piece of the message it must give. In the last
  // tree the bank's packed file, SoundBanks/Mobile/ui.bytes, already lies in assets/.
  const std::pair<test::FileTree, std::string> cases[] = {
      {{{"banks/ui.json", R"({"events": {"click": {"sounds": ["none.wav"]}}})"}},
       "banks/ui.json: field \"events.click.sounds[0]\": \"none.wav\" is no file under banks/"},
      {{{"banks/ui.json", R"({"events": {"click": {"sounds": ["bad.wav"]}}})"}, {"banks/bad.wav", "noise"}},
       "\"bad.wav\" is no sound that can be read"},
      {{{"banks/ui.json", R"({"events": {"click": {"sounds": ["../x.wav"]}}})"}}, "lies outside banks/"},
      {{{"banks/ui.json", R"({"events": {"click": {"sound": []}}})"}},
       "field \"events.click.sound\": is no setting here"},
      {{{"banks/ui.json", "{}"}, {"assets/SoundBanks/Mobile/ui.bytes", "x"}}, "which assets/ has too"},
  };
  for (const auto& [files, message] : cases) {
    test::FileTree sources = files;
    sources["config/game.json"] = "{}";
    const std::filesystem::path root = test::FreshFolder("bank_source");
    test::WriteTree(root / "sources", sources);
    const test::PackerRun run = test::PackHere(root / "sources", root / "package");
    // A mistake has to fail the packer's run with status 1; a message alone is not enough.
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_THAT(run.output, testing::HasSubstr(message));
  }
}

}  // namespace
}  // namespace ormo::platform
