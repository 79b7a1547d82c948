// Voice messages over the desktop voice service, whose uploads stay in a local folder: a message goes the
// whole way, overlapping requests keep their own results, failures are answered, and old files are deleted
// on a thread of their own.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/device/voice_service.h"
#include "engine/scene/world.h"
#include "platform/voice/tmg_manager.h"
#include "resources/paths/path_util.h"
#include "script/binding/machine.h"
#include "tests/support/file_tree.h"

namespace ormo::platform {
namespace {

namespace fs = std::filesystem;

// SetUp puts this key into the config, and the first test searches the log for it. kOpenId must
// stay equal to the id that test passes to SetInitInfo in its script, or the search for it would
// find nothing and prove nothing.
constexpr const char* kAppKey = "K3tY0xM19tvC5pd1";
constexpr const char* kOpenId = "player-open-id-77";

// Each test gets its own empty folder, script machine, desktop service and captured log, and a
// clock that moves only through Wait. TMGManager is a singleton shared by the tests, so TearDown
// destroys it before the next one starts.
class VoiceTest : public testing::Test {
 protected:
  // The paths are set before the config because the config source asks Application for its
  // persistent data path.
  void SetUp() override {
    root = test::FreshFolder("voice");
    engine::Application::SetPaths((root / "package").string(), (root / "data").string());
    SetConfig(R"({"voiceAppId": "1400123456", "voiceAppKey": ")" + std::string(kAppKey) + "\"}");
    core::Logger::SetShowLog(true, false);
    engine::Log::SetEnabled(false);
    // The listener copies each record's text into the fixture and captures this, so TearDown must
    // remove it before the fixture goes away. It has to keep receiving records while the log is
    // disabled, since some tests expect a count of 1.
    listener_ =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
    // The service reads its time from the fixture's now, so recording lengths and playback ends
    // depend on Wait and not on how fast the test runs.
    service = std::make_shared<engine::DesktopVoiceService>(root / "uploads", [this] { return now; });
    engine::VoiceService::SetCurrent(service);
    machine = std::make_unique<script::Machine>();
  }
  void TearDown() override {
    machine.reset();
    TMGManager::Instance().Destroy();
    engine::Log::RemoveListener(listener_);
    engine::Log::SetEnabled(true);
    engine::World::Clear();
    ResetGlobals();
  }

  // Serves the text from memory: both read functions return it unchanged for whatever path they
  // get, so no game.json has to exist on disk. A second call replaces the source and loads the
  // config again, as the failed initialisation test does after SetUp.
  static void SetConfig(std::string text) {
    struct Source : core::GameConfigSource {
      std::string text;
      std::string GetGameConfigPath() override { return "game.json"; }
      std::string GetPersistentDataPath() override { return engine::Application::persistentDataPath(); }
      std::string GetTestLuaPath() override { return GetPersistentDataPath() + "/LuaScript/"; }
      std::optional<std::string> ReadEncryptText(const std::string& path) override { return ReadText(path); }
      std::optional<std::string> ReadText(const std::string&) override { return text; }
    };
    // A local struct cannot use the enclosing function's parameter, so the text is moved into a
    // member before InitGameConfig reads it.
    auto source = std::make_shared<Source>();
    source->text = std::move(text);
    core::ConfigManager::SetSource(source);
    core::ConfigManager::InitGameConfig();
  }

  void Lua(std::string_view code) { machine->Run(code); }
  // Time passes and the manager polls the service.
  void Wait(double seconds) {
    // The clock moves before the poll, so this poll already sees the new time. There is one poll
    // per call however long the wait: Wait(5) is a single jump, and Wait(0) lets pending requests
    // complete with no time passing.
    now += seconds;
    TMGManager::Instance().NewUpdate();
  }
  // Counts log lines since SetUp that contain the text; a line that holds it twice counts once.
  int Logged(std::string_view part) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    }));
  }
  // Callers append a file name directly, so the returned path has to end with a separator.
  static std::string VoiceDir() { return resources::PathUtil::GVoiceFileDir(); }
  // Records two seconds and sends them: the global `message` holds the file id that comes back.
  void RecordAMessage() {
    // The script's globals stay in the machine between Lua calls, so later snippets of a test can
    // use voice and message.
    Lua(R"(
      voice = TMGManager.Instance
      voice:SetInitInfo("player")
      voice:StartRecord(function() end)
    )");
    Wait(2);
    Lua(R"(voice:StopRecord(function(id) message = id end, false))");
    // The first poll completes the recording and the upload and asks for the transcription; the
    // second brings its answer, and only then does the stop callback set message.
    Wait(0);
    Wait(0);
  }

  fs::path root;
  double now = 100;
  std::shared_ptr<engine::DesktopVoiceService> service;
  std::unique_ptr<script::Machine> machine;
  std::vector<std::string> log;

 private:
  int listener_ = 0;
};

TEST_F(VoiceTest, AMessageGoesTheWholeWayAndNoSecretReachesTheLog) {
  Lua(R"(
    voice = TMGManager.Instance
    voice:SetInitInfo("player-open-id-77")
    voice:StartRecord(function(ok) started = ok end)
    assert(started == true and voice.status == 2)
  )");
  EXPECT_EQ(service->advanceParam("LowLatencyOption"), "1");
  // The script below expects 2 for these 2.6 seconds: the length is cut to whole seconds, not
  // rounded to 3.
  Wait(2.6);
  Lua(R"(voice:StopRecord(function(id, text, seconds) message = {id, text, seconds} end, false))");
  EXPECT_TRUE(fs::exists(VoiceDir() + "recording.dat")) << "the stop finishes the file";
  Wait(0);  // record and upload complete, speech to text is asked
  Wait(0);  // and answers
  Lua(R"(
    assert(message and message[1] ~= "" and message[2] == "" and message[3] == 2,
           tostring(message and message[3]))
    voice:PlayRecordedFile("some/path\\" .. message[1], function() played = true end)
    assert(voice.status == 4 and not played)
  )");
  Wait(0);  // downloaded into the voice folder, playing
  std::string id;
  // The loop keeps the last entry it sees, which is the right id only because this test uploads a
  // single file.
  for (const auto& entry : fs::directory_iterator(root / "uploads")) id = entry.path().filename().string();
  EXPECT_TRUE(fs::exists(VoiceDir() + id + ".dat"));
  // One second into a 2.6 second message the end must not be reported yet; the two more seconds
  // below pass it.
  Wait(1);
  Lua("assert(not played)");
  Wait(2);
  Lua(R"(
    assert(played)
    played = false
    voice:PlayRecordedFile(message[1], function() played = true end)  -- on the device now: no download
  )");
  Wait(3);
  Lua("assert(played)");
  EXPECT_EQ(Logged(kAppKey), 0);
  EXPECT_EQ(Logged(kOpenId), 0);
  EXPECT_EQ(Logged("1400123456"), 0);
}

TEST_F(VoiceTest, AFailedInitialisationIsAnsweredAndTriedAgain) {
  SetConfig(R"({"voiceAppId": "not a number", "voiceAppKey": "k"})");
  // Both callbacks run before their calls return, so the script can assert without a poll. Once
  // appId is a number, the next StartRecord initialises again without another SetInitInfo.
  Lua(R"(
    voice = TMGManager.Instance
    voice:SetInitInfo("player")
    voice:StartRecord(function(ok) started = ok end)
    assert(started == false and voice.status == 0 and not voice.isInit)
    voice:PlayRecordedFile("x", function() played = true end)
    assert(played and voice.status == 0)
    voice.appId = "1400123456"
    voice:StartRecord(function(ok) started = ok end)
    assert(started == true and voice.isInit)
  )");
}

TEST_F(VoiceTest, CancelAndRefusedStopsAnswerAtOnceWithNothing) {
  // The last start and stop have no Wait between them, so that recording is zero seconds long and
  // is refused. The cancelled one is just as short but must not log the message, hence the count
  // of 1 below.
  Lua(R"(
    voice = TMGManager.Instance
    voice:SetInitInfo("player")
    voice:StopRecord(function() never = true end, false)
    assert(not never, "not recording: nothing happens")
    voice:StartRecord(function(ok) end)
    voice:StopRecord(function(id, text, seconds) got = {id, text, seconds} end, true)
    assert(got[1] == "" and got[2] == "" and got[3] == 0 and voice.status == 3)
    voice:StartRecord(function(ok) end)
    voice:StopRecord(function(id, text, seconds) short = {id, seconds} end, false)
    assert(short and short[1] == "" and short[2] == 0, "too short: refused")
  )");
  Wait(0);
  // is_empty throws on a missing path, so existence is checked first; the folder may never have
  // been created.
  EXPECT_TRUE(!fs::exists(root / "uploads") || fs::is_empty(root / "uploads"));
  EXPECT_EQ(Logged("[Log]录制时长太短"), 1);
}

TEST_F(VoiceTest, ASecondRequestDuringARecordingLeavesItStoppable) {
  Lua(R"(
    voice = TMGManager.Instance
    voice:SetInitInfo("player")
    voice:StartRecord(function(ok) first = ok end)
    voice:StartRecord(function(ok) second = ok end)
    assert(first == true and second == false and voice.status == 1)
  )");
  // The refused second request left status at 1 although the first recording still runs, so the
  // stop must not rely on status alone to find it.
  Wait(1);
  Lua(R"(voice:StopRecord(function(id) message = id end, false))");
  Wait(0);
  Wait(0);
  Lua(R"(assert(message and message ~= ""))");
}

// A message played during a recording: stopping the recording closes it and uploads nothing, and the
// message still reports its end.
TEST_F(VoiceTest, StoppingARecordingKeepsTheHandlerOfAMessageThatStartedDuringIt) {
  RecordAMessage();
  Lua(R"(
    assert(message and message ~= "")
    voice:StartRecord(function(ok) assert(ok) end)
  )");
  Wait(1);
  Lua(R"(
    voice:PlayRecordedFile(message, function() played = (played or 0) + 1 end)
    voice:StopRecord(function(id, text, seconds) stopped = {id, text, seconds} end, false)
    assert(stopped, "answered at once")
    assert(stopped[1] == "" and stopped[3] == 0, "with nothing: " .. tostring(stopped[1]) .. " " .. tostring(stopped[3]))
    assert(not voice.mIsRecording and voice.status == 4)
  )");
  // Six polls of half a second make three seconds, past the end of the two second message. The
  // handler counts its calls, so running it twice would fail as well.
  for (int i = 0; i < 6; ++i) Wait(0.5);
  Lua("assert(played == 1, tostring(played))");
}

TEST_F(VoiceTest, AnAbandonedMessageNeverAnswersAndADownloadPlaysOnlyForItsOwnRequest) {
  Lua(R"(
    voice = TMGManager.Instance
    voice:SetInitInfo("player")
    voice:StartRecord(function() end)
  )");
  Wait(1);
  Lua(R"(
    voice:StopRecord(function(id) abandoned = id end, false)
  )");
  Wait(0);  // the recording and the upload complete; the transcription is asked for
  Lua(R"(
    voice:StartRecord(function(ok) assert(ok) end)  -- before the transcription has answered
  )");
  Wait(0);
  // Comparing with nil shows that the callback was not called at all; a call with an empty id
  // would have left an empty string.
  Lua("assert(abandoned == nil)");
  Wait(1);
  Lua(R"(voice:StopRecord(function(id) kept = id end, false))");
  Wait(0);
  Wait(0);
  Lua(R"(
    assert(kept and kept ~= "")
    voice:PlayRecordedFile(kept, function() first = true end)
    voice:PlayRecordedFile("missing-id", function() second = true end)
  )");
  Wait(0);  // the first download is superseded; the second fails
  EXPECT_EQ(Logged("[Log]下载失败"), 1);
  // Longer than the one second message, so if either request had played, its handler would have
  // run by now.
  Wait(5);
  Lua("assert(not first and not second)");
  EXPECT_FALSE(service->advanceParam("LowLatencyOption").empty());
}

TEST_F(VoiceTest, APlayRequestDuringPlaybackStopsItAndRestartClearsWhatIsUnderWay) {
  RecordAMessage();
  Lua(R"(
    voice:PlayRecordedFile(message, function() first = true end)
  )");
  Wait(0);
  Wait(0.5);
  Lua(R"(
    assert(voice.mIsPlaying)
    voice:PlayRecordedFile(message, function() second = true end)
  )");
  // A play request during playback acts as a stop: the new request's handler is answered, and that
  // of the interrupted message is dropped.
  Wait(0);
  Lua("assert(second and not first and not voice.mIsPlaying)");

  Lua(R"(voice:StartRecord(function(ok) end))");
  EXPECT_TRUE(TMGManager::Instance().mIsRecording);
  TMGManager::Instance().Restart();
  EXPECT_FALSE(TMGManager::Instance().mIsRecording);
  Lua(R"(
    voice:StartRecord(function(ok) again = ok end)
    assert(again == true)
  )");
}

TEST_F(VoiceTest, FileIdsNameOneFileOfTheVoiceFolderAndVolumesArePercent) {
  EXPECT_EQ(TMGManager::LocalFileOf("a\\b/name"), VoiceDir() + "name.dat");
  EXPECT_EQ(TMGManager::LocalFileOf("plain"), VoiceDir() + "plain.dat");
  // The explicit length 3 keeps the zero byte inside the string; without it the string would end
  // at "x", a valid name. "a/" has nothing after its last separator.
  for (const std::string& bad : {std::string(), std::string("a/"), std::string(".."), std::string("x\0y", 3)})
    EXPECT_EQ(TMGManager::LocalFileOf(bad), "") << bad;
  // The nearest float to 0.29 lies slightly below it, yet the result must be 29 and not 28. The
  // next case, 55.5 percent, drops its fraction and gives 55.
  EXPECT_EQ(TMGManager::Percent(0.29f), 29);
  EXPECT_EQ(TMGManager::Percent(0.555f), 55);
  // Past an integer's range the percent saturates, and NaN is 0.
  EXPECT_EQ(TMGManager::Percent(-2147483648.f), std::numeric_limits<int>::min());
  EXPECT_EQ(TMGManager::Percent(1e30f), std::numeric_limits<int>::max());
  // Converting NaN or an out of range float to int is undefined in C++, so these cases must be
  // caught before the cast.
  EXPECT_EQ(TMGManager::Percent(std::numeric_limits<float>::quiet_NaN()), 0);
  Lua(R"(
    TMGManager.Instance:SetSpeakerVolume(-2^31)
    TMGManager.Instance:SetSpeakerVolumePtt(2^40)
    TMGManager.Instance:SetMicVolume(0/0)
    voice = TMGManager.Instance
    voice:SetMicVolume(0.29)
    voice:SetEnableMic(true)
    assert(voice:GetMicVolume() == 29 and voice:GetMicState() == 1 and not voice:IsAudioSendEnabled())
    voice:SetLanguage(9)
    assert(voice.languageSelect == 1)
    voice:SetInitInfo("player")
    voice:StartRecord(function() end)
    voice:PlayRecordedFile("evil\0id", function() refused = true end)
    assert(refused and voice.status == 1)
  )");
}

TEST_F(VoiceTest, OldVoiceFilesAreDeletedOnOneThread) {
  const fs::path folder = VoiceDir();
  fs::create_directories(folder / "old");
  for (int i = 0; i < 100; ++i) std::ofstream(folder / "old" / fmt::format("m{}.dat", i)) << "x";
  std::ofstream(folder / "recording.dat") << "x";
  std::ofstream(folder / "notes.txt") << "x";
  TMGManager& voice = TMGManager::Instance();
  engine::Routine first = voice.StartDeleteFile();
  first.Step();
  EXPECT_TRUE(voice.IsDeleting());
  engine::Routine second = voice.StartDeleteFile();  // while the thread runs: nothing
  second.Step();
  // The files are checked only after the join, since before it the thread may still be deleting.
  // Files ending in .dat go, also inside subfolders, while the subfolder itself and notes.txt
  // stay.
  voice.Destroy();  // joins the thread
  EXPECT_FALSE(voice.IsDeleting());
  EXPECT_FALSE(fs::exists(folder / "recording.dat"));
  EXPECT_TRUE(fs::is_empty(folder / "old"));
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

}  // namespace
}  // namespace ormo::platform
