// The sound system heard through OpenAL's loopback device: what plays gives samples, what is muted gives
// silence, fades fall off over their time, and a source on the left is louder on the left.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/openal_device.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_decoder.h"
#include "engine/audio/sound_system.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

constexpr int kRate = 48000;
// The logic advances by this time while the device renders kRate / 60 = 800 samples per channel, a
// whole number, so the two stay in step.
constexpr float kFrame = 1.f / 60;

// Gives a sine at half of full scale as WAV bytes; one second makes 48000 samples. It has one
// channel because OpenAL positions only mono sounds, which the spatial event needs.
std::string Tone(float seconds, float hertz = 440) {
  DecodedSound sound{1, kRate, {}};
  for (int i = 0; i < static_cast<int>(seconds * kRate); ++i)
    sound.samples.push_back(0.5f * std::sin(2 * 3.14159265f * hertz * static_cast<float>(i) / kRate));
  const std::vector<char> wav = EncodeWav(sound);
  return {wav.begin(), wav.end()};
}

// Events name their sounds by position in bank.sounds: 0 is the one-second tone, 1 the half-second
// hum. The click plays the hum once, while music and step loop the tone, so only the click ends by
// itself.
std::string TestBank() {
  SoundBankData bank;
  bank.sounds.push_back({"tone", Tone(1), 1});
  bank.sounds.push_back({"hum", Tone(0.5f, 220), 0.5f});
  BankEvent click;
  click.path = "event:/ui/click";
  click.sounds = {1};
  click.bus = "vca:/sfx";
  BankEvent music;
  music.path = "event:/music/town";
  music.sounds = {0};
  music.loop = true;
  music.fade_out = 0.5f;
  music.bus = "vca:/bgm";
  // Runs from 0 to 1 and starts at 1. The volume curve is a straight line from (0, 0) to (1, 1),
  // so a value of 0.25 leaves a quarter of the volume.
  music.parameters.push_back({"intensity", 0, 1, 1, {{0, 0}, {1, 1}}, {}});
  BankEvent step;
  step.path = "event:/world/step";
  step.sounds = {0};
  step.loop = true;
  step.spatial = true;
  step.bus = "vca:/sfx";
  bank.events = {click, music, step};
  // While it plays, this snapshot scales the music bus to 0 and leaves the other bus alone.
  bank.snapshots.push_back({"snapshot:/Open UI", 0, 0, {{"vca:/bgm", 0}}});
  bank.buses = {"vca:/bgm", "vca:/sfx"};
  return WriteSoundBank(bank);
}

struct Loudness {
  float left = 0;
  float right = 0;
  float both() const { return left + right; }
};

class SoundSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    device = OpenAlAudioDevice::OpenLoopback(kRate);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
    // device.
    ASSERT_TRUE(device) << "OpenAL's loopback device is missing";
    AudioDevice::SetCurrent(device);
    SoundSystem::LoadBank(TestBank(), "test");
    // The listener stands at the origin and looks along +z with +y up. In this engine -x is then
    // on its left.
    SoundSystem::SetListener(Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0));
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
    // The fixture gives up its own hold on the device last, so that the device outlives whatever
    // ResetGlobals tears down.
    device.reset();
  }

  // One frame of sound logic and the samples it gives, as root mean square per channel.
  Loudness Frame() {
    SoundSystem::Update(kFrame);
    const std::vector<float> samples = device->Render(kRate / 60);
    double left = 0, right = 0;
    // Samples alternate between left and right, so each step of two covers one moment in both
    // channels.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
      left += samples[i] * samples[i];
      right += samples[i + 1] * samples[i + 1];
    }
    const double frames = static_cast<double>(samples.size() / 2);
    return {static_cast<float>(std::sqrt(left / frames)), static_cast<float>(std::sqrt(right / frames))};
  }
  // Only the loudness of the last frame is returned; the earlier ones just let time pass. A count
  // of 0 gives silence.
  Loudness Frames(int count) {
    Loudness last;
    for (int i = 0; i < count; ++i) last = Frame();
    return last;
  }
  // An unknown path makes LookupId throw EventNotFound, so a misspelt event fails its test instead
  // of playing nothing.
  EventInstance Play(std::string_view path) {
    EventInstance instance = SoundSystem::CreateInstance(SoundSystem::LookupId(path));
    instance.start();
    return instance;
  }

  std::shared_ptr<OpenAlAudioDevice> device;
};

TEST_F(SoundSystemTest, AnEventPlaysUntilItsSoundEndsAndAReleasedOneIsFreedThen) {
  EXPECT_LT(Frames(2).both(), 1e-4f);
  const EventInstance click = Play("event:/ui/click");
  // Released while it has yet to be heard: the release frees the instance only once its sound has
  // ended.
  click.release();
  EXPECT_GT(Frames(3).both(), 0.1f);
  EXPECT_TRUE(click.isValid());
  EXPECT_EQ(click.playbackState(), PlaybackState::kPlaying);
  // With the 3 frames before, 33 frames or 0.55 s have passed, just over the 0.5 s of the hum.
  Frames(30);  // half a second: the hum has ended
  EXPECT_FALSE(click.isValid());
  EXPECT_LT(Frames(2).both(), 1e-4f);
  EXPECT_EQ(SoundSystem::instanceCount(), 0u);
}

TEST_F(SoundSystemTest, AMutedBusIsSilentAndASnapshotScalesItsBuses) {
  const EventInstance music = Play("event:/music/town");
  EXPECT_GT(Frames(3).both(), 0.1f);
  SoundSystem::SetBusVolume("vca:/bgm", 0);
  EXPECT_LT(Frames(3).both(), 1e-4f);
  SoundSystem::SetBusVolume("vca:/bgm", 1);
  EXPECT_GT(Frames(3).both(), 0.1f);

  // A snapshot is created and started like an event. It makes no sound of its own, and stopping it
  // gives the bus its volume back.
  const EventInstance snapshot = Play("snapshot:/Open UI");
  EXPECT_LT(Frames(3).both(), 1e-4f);
  snapshot.stop(StopMode::kImmediate);
  EXPECT_GT(Frames(3).both(), 0.1f);
  EXPECT_TRUE(music.isValid());
}

TEST_F(SoundSystemTest, AStopThatFadesFallsOffOverTheFadeAndStaysValidMeanwhile) {
  const EventInstance music = Play("event:/music/town");
  const float full = Frames(3).both();
  music.stop(StopMode::kAllowFadeOut);
  const float early = Frames(6).both();  // 0.1 s of 0.5 s
  EXPECT_EQ(music.playbackState(), PlaybackState::kStopping);
  const float late = Frames(18).both();  // 0.4 s
  EXPECT_GT(full, early);
  EXPECT_GT(early, late);
  EXPECT_GT(late, 1e-3f);
  // Together with the 6 and 18 frames above this makes 32 frames, about 0.53 s, which is past the
  // fade of 0.5 s.
  Frames(8);
  EXPECT_EQ(music.playbackState(), PlaybackState::kStopped);
  EXPECT_TRUE(music.isValid());  // not released
  EXPECT_LT(Frames(2).both(), 1e-4f);
}

TEST_F(SoundSystemTest, AParameterShapesTheVolume) {
  const EventInstance music = Play("event:/music/town");
  const float full = Frames(3).both();
  EXPECT_TRUE(music.SetParameter("intensity", 0.25f));
  EXPECT_FALSE(music.SetParameter("missing", 1));
  // A ratio to the loudness measured before, so the check does not depend on how loud the tone
  // itself comes out.
  EXPECT_NEAR(Frames(3).both() / full, 0.25f, 0.05f);
  // Out of range: the value is clamped to the parameter's maximum of 1, not refused.
  music.SetParameter("intensity", 7);
  EXPECT_FLOAT_EQ(music.GetParameter("intensity"), 1);
}

TEST_F(SoundSystemTest, ASourceOnTheLeftIsLouderOnTheLeftAndFollowsItsObject) {
  SceneObject* walker = SceneObject::Create("walker");
  walker->transform().SetPosition(Vector3(-5, 0, 0));
  const EventInstance step = Play("event:/world/step");
  step.attachTo(walker);
  Loudness heard = Frames(3);
  EXPECT_GT(heard.left, 2 * heard.right);
  // The instance is not told of the move: the sound system has to pick up the new position from
  // the attached object.
  walker->transform().SetPosition(Vector3(5, 0, 0));
  heard = Frames(3);
  EXPECT_GT(heard.right, 2 * heard.left);
  Destroy(walker);
  World::RunFrame(kFrame);  // the object goes; the sound stays where it was
  heard = Frames(3);
  EXPECT_GT(heard.right, 2 * heard.left);
}

TEST_F(SoundSystemTest, BanksAreCountedAndTheirInstancesAndIdsGoWithThem) {
  const EventId id = SoundSystem::LookupId("event:/music/town");
  // SetUp has loaded this bank once already. A second load under the same name only raises the
  // count to 2, so it takes two unloads to remove the bank.
  SoundSystem::LoadBank(TestBank(), "test");
  EXPECT_EQ(SoundSystem::LoadCount("test"), 2);
  const EventInstance music = Play("event:/music/town");
  EXPECT_TRUE(SoundSystem::UnloadBank("test"));
  EXPECT_TRUE(music.isValid());
  EXPECT_TRUE(SoundSystem::UnloadBank("test"));
  EXPECT_FALSE(music.isValid());
  EXPECT_FALSE(SoundSystem::UnloadBank("test"));
  // The id was looked up while the bank was loaded; holding on to it does not keep the event
  // playable.
  EXPECT_THROW(SoundSystem::CreateInstance(id), EventNotFound);
  EXPECT_THROW(SoundSystem::LookupId("event:/music/town"), EventNotFound);
  // A stale handle is harmless.
  music.start();
  music.stop(StopMode::kImmediate);
  music.release();
  music.release();
  EXPECT_EQ(music.playbackState(), PlaybackState::kStopped);
  EXPECT_LT(Frames(2).both(), 1e-4f);
  EXPECT_EQ(SoundSystem::stats().bank_count, 0);
}

TEST(SoundBankTest, DamagedBytesAreRefused) {
  const std::string good = TestBank();
  EXPECT_NO_THROW(ReadSoundBank(good));
  // Nothing, the opening mark alone, two cuts at different depths, and whole contents behind a
  // wrong mark.
  for (const std::string& bad : {std::string(), std::string("OSB1"), good.substr(0, 12),
                                 good.substr(0, good.size() - 10), std::string("XSB1") + good.substr(4)}) {
    EXPECT_THROW(ReadSoundBank(bad), BankError) << bad.size();
  }
  std::string wrong_index = good;
  const size_t at = wrong_index.find("\"sounds\":[1]");
  ASSERT_NE(at, std::string::npos);
  // Offset 10 in the searched text is the digit between the brackets. Replacing it with 7 keeps
  // the length the same but points past the bank's two sounds.
  wrong_index[at + 10] = '7';
  EXPECT_THROW(ReadSoundBank(wrong_index), BankError);
}

TEST(SoundBankTest, TheSilentDeviceRunsTheSameLogic) {
  // No device has been set here, unlike in the fixture, so the sound logic has to keep time
  // without any rendering.
  SoundSystem::LoadBank(TestBank(), "test");
  const EventInstance click = SoundSystem::CreateInstance(SoundSystem::LookupId("event:/ui/click"));
  click.start();
  click.release();
  EXPECT_EQ(click.playbackState(), PlaybackState::kStarting);
  SoundSystem::Update(0.01f);  // starts
  SoundSystem::Update(0.25f);
  EXPECT_EQ(click.playbackState(), PlaybackState::kPlaying);
  // 0.25 + 0.3 = 0.55 s is past the end of the 0.5 s hum. The released instance is seen as stopped
  // once and is freed by the next update.
  SoundSystem::Update(0.3f);
  EXPECT_EQ(click.playbackState(), PlaybackState::kStopped);
  SoundSystem::Update(0.01f);
  EXPECT_FALSE(click.isValid());
  // This test has no fixture to clean up after it, so it resets the shared state itself.
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::engine
