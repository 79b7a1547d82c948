// PublicFunction's members that run on the app object, in a booted client: web loads, the font warm-up from
// the packed word list, screenshots and pings.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/log.h"
#include "engine/device/reachability.h"
#include "tests/support/file_tree.h"
#include "tests/support/http_server.h"
#include "tests/support/packed_game.h"
#include "tests/support/test_client.h"

namespace ormo::script {
namespace {

using namespace std::chrono_literals;
using test::TestClient;

// Every test boots its own client against its own local server. Callbacks leave their results in
// Lua globals, which later chunks read.
class PublicFunctionWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before the client starts, so records written while it boots are collected as
    // well.
    listener =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
    server.Serve("/picture.png", test::Picture(4, 2));
    server.Serve("/notice.txt", "hello");
    server.Serve("/junk.png", "this is no picture");
    server.Fail("/missing", test::HttpFault::Status, -1, 404);
    ASSERT_TRUE(client.Start());
    // Main.lua sets ready, so the tests begin only once the client has run its own script. The
    // server's address is handed to Lua after that, as the global base.
    ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300));
    ASSERT_EQ(client.Lua("base = '" + server.BaseUrl() + "'"), "");
  }
  // The listener writes into log through this, so it has to go before the fixture's members are
  // destroyed; log, declared after client, is destroyed before it.
  void TearDown() override { engine::Log::RemoveListener(listener); }

  // Steps frames until the Lua expression holds; the server answers on its own threads meanwhile.
  bool Until(const std::string& expression) {
    // The expression runs again at each step, so it should change nothing. One that raises, such
    // as indexing a value that is still nil, counts as not yet true. The pause leaves time for the
    // server's threads, and the wait ends after at most 3000 steps.
    return client.StepUntil(
        [&] {
          std::this_thread::sleep_for(1ms);
          return client.Lua("assert(" + expression + ")").empty();
        },
        3000);
  }

  // Declared before the client, so it is destroyed after it and outlives whatever the client is
  // still fetching.
  test::HttpServer server;
  TestClient client{test::FileTree{{"lua/Main.lua", "ready = true"},
                                   {"assets/Filter/AllWords.txt", "every word the game shows"}}};
  std::vector<std::string> log;
  int listener = 0;
};

TEST_F(PublicFunctionWebTest, TextsAndPicturesAnswerTheirCallbacks) {
  // The handlers store false in place of nil. Assigning nil to a table field leaves it absent, so
  // a failed load would look the same as one that has not answered, and the wait below would run
  // to its limit.
  ASSERT_EQ(client.Lua(R"(
    answers = {}
    local P = PublicFunction
    P.LoadTextFormWeb(base .. "/notice.txt", function(text) answers.text = text or false end)
    P.LoadTextFormWeb(base .. "/missing", function(text) answers.missing = text or false end)
    P.LoadTextureFromWWWAsync(base .. "/picture.png", function(t) answers.picture = t or false end, 64, 64)
    P.LoadTextureFromWWWAsync(base .. "/junk.png", function(t) answers.junk = t or false end, 64, 64)
    assert(next(answers) == nil, "answers come in later frames")
  )"),
            "");
  ASSERT_TRUE(Until(
      "answers.text ~= nil and answers.missing ~= nil and answers.picture ~= nil and answers.junk ~= nil"));
  EXPECT_EQ(client.Lua(R"(
    assert(answers.text == "hello")
    assert(answers.missing == false, "an error answers nil")
    assert(answers.picture.width == 4 and answers.picture.height == 2, "the picture keeps its own size")
    assert(answers.junk == false, "a body that is no picture answers nil")
  )"),
            "");
}

TEST_F(PublicFunctionWebTest, ARawImageShowsItsPictureOrIsSwitchedOff) {
  // shown starts switched off, so finding it enabled later proves that the loaded picture switched
  // it on. gone is destroyed right after its request, and its late answer must cope with that. The
  // calls with no image or an empty address should ask the server for nothing.
  ASSERT_EQ(client.Lua(R"(
    local function raw(name)
      local image = Engine.SceneObject(name):AddComponent(Engine.RawImage)
      return image
    end
    shown, broken, gone = raw("shown"), raw("broken"), raw("gone")
    shown.enabled = false
    local P = PublicFunction
    P.LoadTextureFromWWW(shown, base .. "/picture.png")
    P.LoadTextureFromWWW(broken, base .. "/junk.png")
    P.LoadTextureFromWWW(gone, base .. "/picture.png")
    P.LoadTextureFromWWW(nil, base .. "/picture.png")
    P.LoadTextureFromWWW(shown, "")
    Engine.Object.Destroy(gone.sceneObject)
  )"),
            "");
  ASSERT_TRUE(Until("shown.texture ~= nil and not broken.enabled"));
  EXPECT_EQ(client.Lua(R"(
    assert(shown.enabled and shown.texture.width == 4)
    assert(broken.texture == nil)
  )"),
            "");
  // One request came from shown and one from gone; a fetch for the nil image would have made it
  // three.
  EXPECT_EQ(server.Requests("/picture.png"), 2) << "the destroyed image's fetch ran and was dropped";
}

TEST_F(PublicFunctionWebTest, TheWordListWarmsTheFontThenItsTextGoes) {
  ASSERT_EQ(client.Lua(R"(
    warm = Engine.SceneObject("warm"):AddComponent(Engine.Text)
    PublicFunction.LoadAllFontAndSetText(warm)
    gone = Engine.SceneObject("gone"):AddComponent(Engine.Text)
    PublicFunction.LoadAllFontAndSetText(gone)
    Engine.Object.Destroy(gone.sceneObject)
  )"),
            "");
  ASSERT_TRUE(Until("warm.text == 'every word the game shows'"));
  // No frame runs between the wait above and this line, so it sees the object in the same step in
  // which its text appeared. The object goes only in a later frame, after the text has been shown.
  EXPECT_EQ(client.Lua("assert(Engine.SceneObject.Find('warm'))"), "");
  ASSERT_TRUE(Until("Engine.SceneObject.Find('warm') == nil"));
  EXPECT_EQ(
      client.Lua("assert(not ResourceManager.Instance:IsLoadedAsset('Filter/AllWords.txt'), 'handed back')"),
      "");
}

TEST_F(PublicFunctionWebTest, TheWordFilterLearnsOverFramesAndMasksWhatItLearnt) {
  // The list holds one word per line. It is learnt in later frames, so filtering before that
  // returns the text unchanged, and the next check has to wait.
  ASSERT_EQ(client.Lua(R"(
    assert(PublicFunction.FilterString("a bad word") == "a bad word", "nothing learnt yet")
    PublicFunction.LoadFilterString("bad\nworse")
  )"),
            "");
  ASSERT_TRUE(Until("PublicFunction.FilterString('a bad word', '#') == 'a *** word'"));
  // A mask is as long as the word it covers: five signs for "worse", three for "bad". The other
  // words stay.
  EXPECT_EQ(client.Lua("assert(PublicFunction.FilterString('worse than bad') == '***** than ***')"), "");
}

TEST_F(PublicFunctionWebTest, ScreenshotsLogOnlyWhatTheyWrote) {
  // Headless runs draw nothing: no picture, and an error that names where it would have gone.
  ASSERT_EQ(client.Lua("PublicFunction.CaptureScreen()"), "");
  // The folder is made even when no picture can be written, so the checks are that it exists, that
  // it is empty and that the log claims no success.
  const std::filesystem::path folder = client.data() / "ScreenShot";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::HasSubstr("save file success"))));
  EXPECT_THAT(log, ::testing::Contains(::testing::AllOf(::testing::HasSubstr("CaptureScreen"),
                                                        ::testing::HasSubstr(folder.string()))));
}

TEST_F(PublicFunctionWebTest, APingWithoutANetworkAnswersMinusOne) {
  engine::SetDeviceReachability(engine::NetworkReachability::NotReachable);
  ASSERT_EQ(client.Lua("PublicFunction.Ping('127.0.0.1', function(ms) pinged = ms end)"), "");
  // Not a fatal check, so a timeout still reaches the next line, which clears the reachability set
  // for this test.
  EXPECT_TRUE(Until("pinged == -1"));
  engine::SetDeviceReachability(std::nullopt);
}

}  // namespace
}  // namespace ormo::script
