// The resource facade and the pools from Lua, on a game packed by the real packer, with a bundle that is
// missing on the device and fetched from a loopback server by the real downloader while its request waits.
#include <gmock/gmock.h>

#include <thread>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/crypto/md5.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/scene/world.h"
#include "resources/cache/resource_manager.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "resources/pool/object_manager.h"
#include "resources/update/download_manager.h"
#include "script/binding/lua.h"
#include "script/binding/machine.h"
#include "tests/support/http_server.h"
#include "tests/support/packed_game.h"

namespace ormo::script {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using resources::DownloadManager;
using resources::ResourceManager;

// Gives ConfigManager its paths through PathUtil and Application, so the config is found inside
// the packed game and not at fixed places.
class GameConfig final : public core::GameConfigSource {
 public:
  std::string GetGameConfigPath() override { return resources::PathUtil::GetGameConfigPath(); }
  std::string GetPersistentDataPath() override { return engine::Application::persistentDataPath(); }
  std::string GetTestLuaPath() override { return resources::PathUtil::GetTestLuaPath(); }
  // Reads as plain text, exactly like ReadText, so a config file in these tests must not be
  // encrypted.
  std::optional<std::string> ReadEncryptText(const std::string& path) override { return ReadText(path); }
  std::optional<std::string> ReadText(const std::string& path) override {
    return resources::FileUtil::ReadAllText(path);
  }
};

// Each test packs its own game and gets a new Lua machine, but the managers are process-wide
// singletons. Whatever a test leaves in them has to go in TearDown, or the next test would start
// with it.
class ResourcesCacheLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEnabled(false);
    game = test::PackGame("game", {
                                      {"assets/Data/a.txt", "alpha"},
                                      {"assets/UI/Login/LoginPanel.template", R"({"name": "LoginPanel"})"},
                                      {"assets/UI/Common/bg.png", test::Picture(4, 2)},
                                  });
    // The order matters from here on: the host points at the packed assets and the config source
    // is set before InitGameConfig runs, and the machine comes last, so that scripts find all of
    // it in place.
    engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(game.package / "assets"));
    core::ConfigManager::SetSource(std::make_shared<GameConfig>());
    core::ConfigManager::InitGameConfig();
    machine = std::make_unique<Machine>();
  }
  void TearDown() override {
    // The machine goes first, while the managers its scripts worked with still exist.
    machine.reset();
    // HasInstance is asked first because Instance() would create a manager only to destroy it; not
    // every test uses both.
    if (DownloadManager::HasInstance()) DownloadManager::Instance().Destroy();
    if (ResourceManager::HasInstance()) ResourceManager::Instance().Destroy();
    engine::AndroidHost::SetCurrent(nullptr);
    engine::World::Clear();
    ResetGlobals();
    engine::Log::SetEnabled(true);
  }
  // One frame of the client, as the app driver steps its managers.
  void Frame() {
    // The downloader steps before the resource manager, so a download it completes in this frame
    // can be seen by the manager's step in the same frame.
    engine::World::RunFrame(kFrame);
    core::TimerManager::Instance().Update(kFrame);
    DownloadManager::Instance().NewUpdate();
    ResourceManager::Instance().NewUpdate();
    resources::ObjectManager::Instance().NewUpdate();
    machine->Tick();
  }
  bool True(const std::string& expression) {
    // The added "return" turns a bare expression into a chunk with a result. A chunk that leaves
    // no result counts as false.
    const int results = machine->DoString("return " + expression);
    const bool value = results > 0 && lua_toboolean(machine->state(), -1);
    // The value is read before the stack is emptied. Without the clearing, each poll from
    // PumpUntil would leave one more value on the Lua stack.
    lua_settop(machine->state(), 0);
    return value;
  }
  // Tests the expression before each frame, so one that already holds runs no frame at all. The
  // limit is in real time because the download goes through real sockets, and the short sleep
  // gives the network threads a chance to run. On a timeout the ASSERT leaves only this function;
  // the calling test goes on to its next line.
  void PumpUntil(const std::string& expression) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!True(expression)) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "timed out waiting for " << expression;
      Frame();
      std::this_thread::sleep_for(1ms);
    }
  }

  // Seconds of game time per frame, the same however long the frame really took.
  static constexpr float kFrame = 1.f / 30;
  test::PackedGame game;
  std::unique_ptr<Machine> machine;
};

TEST_F(ResourcesCacheLuaTest, AMissingBundleIsFetchedWhileItsRequestWaits) {
  // The bundle of Data/a.txt is not on the device; the update list names it and the server has it.
  const std::string file = game.BundleFile("data/a.txt.ab");
  // The bytes are kept before the file is removed: the server sends them, the update list carries
  // their hash and size, and the last check compares the downloaded file with them.
  const std::string bytes = test::ReadFile(game.PackageBundles() / file);
  fs::remove(game.PackageBundles() / file);
  test::HttpServer server;
  server.Serve("/res/" + file, bytes);
  const std::string md5 =
      engine::Md5Hex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // The doubled braces are literal ones for fmt, and {0} is used twice, as key and as path. For a
  // file "x.ab" of 5 bytes the text is {"x.ab": {"path": "x.ab", "md5": "...", "size": 5}}.
  test::WriteFile(
      game.UpdateBundles() / "resource.json",
      fmt::format(R"({{"{0}": {{"path": "{0}", "md5": "{1}", "size": {2}}}}})", file, md5, bytes.size()));
  DownloadManager& downloader = DownloadManager::Instance();
  downloader.SetResUrl(server.BaseUrl() + "/res");
  // Both routines are stepped to their end by hand, as no frame runs yet. The update list has to
  // be loaded before StartDownload is called.
  for (engine::Routine job = downloader.LoadConfig(nullptr); job.Step();) {
  }
  for (engine::Routine job = downloader.StartDownload(1); job.Step();) {
  }
  ResourceManager& facade = ResourceManager::Instance();
  // The downloader is registered before any asset is asked for, so that the request for the
  // missing bundle has somewhere to go.
  facade.RegDonwloadAB(&downloader);
  ASSERT_TRUE(facade.StartLoadManifest(false));

  // Three requests for one asset, none of which may be answered inside the call, because its
  // bundle is not there yet.
  machine->Run(R"(
    answers = {}
    local resources = ResourceManager.Instance
    for i = 1, 3 do
      resources:LoadAssetAsync("Data/a.txt", function(asset) answers[#answers + 1] = asset end)
    end
    assert(#answers == 0)
  )");
  Frame();
  // The three waiting requests share one bundle, so the count is 1 and not 3.
  EXPECT_TRUE(True("ResourceManager.Instance:GetMissingBundleCount() == 1"));
  PumpUntil("#answers == 3");
  // All requests get the same asset object. Each load holds one reference: three from the waiting
  // requests and one from the cached load make four, so it takes four releases before the asset
  // and its bundle leave the cache.
  machine->Run(R"(
    for i = 1, 3 do assert(answers[i] and answers[i].bytes == "alpha", "answer " .. i) end
    assert(answers[1] == answers[2])
    local resources = ResourceManager.Instance
    assert(resources:GetMissingBundleCount() == 0)
    assert(resources:GetABCacheCount() == 1)
    assert(resources:IsLoadedAsset("Data/a.txt"))
    assert(resources:IsNewestAsset("Data/a.txt"), "fetched: current on the device")
    assert(not resources:IsNewestAsset("UI/Login/LoginPanel.template"), "not in the update list")
    local cached
    resources:LoadAssetAsync("Data/a.txt", function(asset) cached = asset end)
    assert(cached == answers[1], "a cached answer comes before the call returns")
    for i = 1, 4 do resources:ReleaseAsset("Data/a.txt") end
    assert(not resources:IsLoadedAsset("Data/a.txt"))
    assert(resources:GetABCacheCount() == 0)
  )");
  // Three loads made a single request to the server, and the bundle was stored unchanged in the
  // update folder.
  EXPECT_EQ(server.Requests("/res/" + file), 1);
  EXPECT_EQ(test::ReadFile(game.UpdateBundles() / file), bytes);
}

TEST_F(ResourcesCacheLuaTest, PicturesComeAsSpritesAndTextures) {
  ASSERT_TRUE(ResourceManager::Instance().StartLoadManifest(false));
  // The sprite and the texture come from one picture and share one texture object, but each load
  // counts by itself, so two releases are needed to empty the bundle cache. The picture is 4 wide,
  // and its pixel equals a ByteColor made without an alpha while its own alpha is 255.
  machine->Run(R"(
    local resources = ResourceManager.Instance
    local sprite = resources:LoadSprite("UI/Common/bg.png")
    assert(sprite and sprite.rect.width == 4 and sprite.texture.width == 4)
    local pixel = sprite.texture:GetPixel(0, 0)
    assert(pixel.r == 200 and pixel.g == 100 and pixel.a == 255)
    assert(pixel == Engine.ByteColor(200, 100, 50))
    local texture = resources:LoadTexture("UI/Common/bg.png")
    assert(texture == sprite.texture)
    resources:ReleaseAsset("UI/Common/bg.png")
    resources:ReleaseAsset("UI/Common/bg.png")
    assert(resources:GetABCacheCount() == 0)
  )");
}

TEST_F(ResourcesCacheLuaTest, SceneNodeRecordsReadAsFields) {
  // The records are parsed straight from text, so no manifest is loaded. Lists are read from index
  // 1 in Lua, and the array [1, 2, 3] becomes a vector whose y is 2. The field childLigthMapInfo
  // must keep this spelling, since the JSON key uses it too. Text whose top level is an array
  // raises a Lua error that pcall catches.
  machine->Run(R"(
    local data = SceneNodeDataScriptable.FromText([[{"sceneResDic": {"Keys": ["k"],
      "Values": [{"list": [{"fileName": "pine", "wPos": [1, 2, 3], "childLigthMapInfo": [{"path": "Leaves"}]}]}]}}]])
    local dict = data.sceneResDic
    assert(dict.Keys[1] == "k")
    local pine = dict.Values[1].list[1]
    assert(pine.fileName == "pine" and pine.wPos.y == 2)
    assert(pine.childLigthMapInfo[1].path == "Leaves")
    local ok, message = pcall(SceneNodeDataScriptable.FromText, "[1]")
    assert(not ok and message:find("no object"), message)
  )");
}

TEST_F(ResourcesCacheLuaTest, PoolsHandOutAndTakeBackInstances) {
  ASSERT_TRUE(ResourceManager::Instance().StartLoadManifest(false));
  // The instance just returned must be the next one handed out, whether through the instance
  // methods or the static actions, so both have to work on the same pool. The asynchronous call is
  // checked without a frame in between: with an instance parked, its callback runs before the call
  // returns.
  machine->Run(R"(
    local pools = ObjectManager.Instance
    local path = "UI/Login/LoginPanel.template"
    pools:InitSceneObjectPool(path, 3, ObjectManager.PoolInflationType.INCREMENT)
    first = pools:GetSceneObject(path)
    assert(first and first.name == path and first.activeFlag)
    pools:ReturnSceneObject(first, true)
    assert(not first.activeFlag)
    assert(ObjectManager.GetSceneObjectAction(path) == first)
    ObjectManager.ReturnSceneObjectAction(first)
    got = nil
    pools:GetSceneObjectAsync(path, function(object) got = object end)
    assert(got == first, "a parked instance first, at once")
  )");
}

}  // namespace
}  // namespace ormo::script
