// The resource facade as the program runs it: the game's scripts ask for an asset whose bundle is not on
// the device, the downloader fetches it from a loopback server, and the request is answered from it.
#include <gmock/gmock.h>

#include <thread>

#include "engine/audio/sound_decoder.h"
#include "engine/crypto/md5.h"
#include "resources/cache/resource_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/http_server.h"
#include "tests/support/packed_game.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;

// The request is made only after the download list has loaded. The answer holds the asset's text,
// whether a second request gave the same object, and the count of missing bundles. The second
// request's callback must run before LoadAssetAsync returns, since the file is written straight
// after it; a later callback would leave "cached" nil and write false.
constexpr const char* kMain = R"(
  local data = Engine.Application.persistentDataPath
  local function write(name, text)
    local file = io.open(data .. "/" .. name, "w")
    file:write(text)
    file:close()
  end
  local address = io.open(data .. "/server.txt"):read("*a")
  local downloads = DownloadManager.Instance
  downloads:SetResUrl(address)
  downloads:LoadConfigLua(function()
    downloads:StartDownloadLua(1)
    local resources = ResourceManager.Instance
    resources:LoadAssetAsync("Data/a.txt", function(asset)
      local cached
      resources:LoadAssetAsync("Data/a.txt", function(again) cached = again end)
      write("answer.txt", (asset and asset.bytes or "nil") .. " " .. tostring(cached == asset) .. " " ..
            resources:GetMissingBundleCount())
    end)
  end)
)";

// The digest for the download list, taken from the same bytes that the server sends.
std::string Md5(const std::string& bytes) {
  return engine::Md5Hex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

TEST(ResourcesInProgram, AScriptsRequestWaitsWhileItsMissingBundleIsFetched) {
  const test::PackageFolder package =
      test::TestClient::Pack({{"lua/Main.lua", kMain}, {"assets/Data/a.txt", "alpha"}});
  const fs::path bundles = package.path / "assets/resources/android/assetbundle";
  std::string file;
  // The packer adds a suffix to the bundle's name after "a.txt_", so the name is found by listing
  // the folder. An empty folder leaves it blank, and the check below then fails.
  for (const auto& entry : fs::directory_iterator(bundles / "data")) {
    file = "data/" + entry.path().filename().string();
  }
  ASSERT_TRUE(file.starts_with("data/a.txt_")) << file;
  // The bytes are read before the file is removed, as they are served, described in the list and
  // compared with the downloaded copy.
  const std::string bytes = test::ReadFile(bundles / file);
  fs::remove(bundles / file);

  test::HttpServer server;
  server.Serve("/res/" + file, bytes);
  // Doubled braces are literal ones for fmt. The result is one entry, keyed by the file name, with
  // its path, digest and size.
  const std::string list = fmt::format(R"({{"{0}": {{"path": "{0}", "md5": "{1}", "size": {2}}}}})", file,
                                       Md5(bytes), bytes.size());
  // The server must already be up, because its address goes into a file the script reads at its
  // start. The "/res" here matches the prefix the bundle is served under.
  test::TestClient client(package, {{"server.txt", server.BaseUrl() + "/res"},
                                    {"update/resources/android/assetbundle/resource.json", list}});
  ASSERT_TRUE(client.Start());
  // The bundle is missing only for a while, so the flag stays set once any frame has seen it.
  bool fetching = false;
  const bool answered = client.StepUntil(
      [&] {
        // Frames do not wait for real time, so the pause lets the loopback transfer advance
        // between them.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Asked only once the client has made its facade: asking first would make it too early.
        fetching = fetching || (resources::ResourceManager::HasInstance() &&
                                resources::ResourceManager::Instance().GetMissingBundleCount() == 1);
        return fs::exists(client.data() / "answer.txt");
      },
      5000);

  ASSERT_TRUE(answered);
  EXPECT_TRUE(fetching) << "the request waited while the bundle was marked missing";
  // The 0 shows that the missing mark was already cleared when the callback ran.
  EXPECT_EQ(test::ReadFile(client.data() / "answer.txt"), "alpha true 0");
  // Two requests for the asset cost one download, and the check after this finds the bundle kept
  // unchanged in the data folder.
  EXPECT_EQ(server.Requests("/res/" + file), 1);
  EXPECT_EQ(test::ReadFile(client.data() / "update/resources/android/assetbundle" / file), bytes);
  EXPECT_EQ(client.Finish(), 0);
}

TEST(ResourcesInProgram, ASoundOfTheContentLoadsAsAClipWithItsSamples) {
  // Two interleaved channels of 11025 samples at 22050 per second last half a second.
  engine::DecodedSound tone{2, 22050, std::vector<float>(2 * 11025, 0.25f)};
  const std::vector<char> wav = engine::EncodeWav(tone);
  test::TestClient client({{"lua/Main.lua", R"(
      local resources = ResourceManager.Instance
      local clip = resources:LoadAudioClip("Sound/hit.wav")
      local text = resources:LoadAudioClip("Data/a.txt")
      local file = io.open(Engine.Application.persistentDataPath .. "/answer.txt", "w")
      file:write(string.format("%s %.2f %d %d %d %s", clip.name, clip.length, clip.channels, clip.frequency,
                               clip.samples, tostring(text)))
      file:close()
    )"},
                           {"assets/Sound/hit.wav", std::string(wav.begin(), wav.end())},
                           {"assets/Data/a.txt", "alpha"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return fs::exists(client.data() / "answer.txt"); }, 300));
  // The clip's name drops the folder and extension, and its samples are counted per channel:
  // 11025, not the 22050 values in the vector.
  EXPECT_EQ(test::ReadFile(client.data() / "answer.txt"), "hit 0.50 2 22050 11025 nil")
      << "a clip, and nothing for an asset of another kind";
  EXPECT_EQ(client.Finish(), 0);
}

// Content the packer wraps or the scene code keeps: a raw picture wrapped by the package's settings arrives
// through the raw-picture load, and the scene node data loads as its records and stays after its release.
TEST(ResourcesInProgram, WrappedRawPicturesArriveAndTheSceneNodeDataLoadsAsRecordsAndStays) {
  // The file is written at the end of the node data's callback, so it has the picture's line only
  // if that callback came first, and the "kept" line only if the repeated load answers at once.
  // That load follows the release, and getting the same object back shows that the data stayed.
  constexpr const char* kReads = R"(
    local out = {}
    local resources = ResourceManager.Instance
    resources:LoadTextureRawresPathAsync("rawres/loading/pic.png", 8, 8, function(texture)
      out[#out + 1] = "picture " .. texture.width .. "x" .. texture.height
    end)
    local path = PathUtil.GetSceneNodeJsonPath()
    resources:LoadAssetAsync(path, function(data)
      local pine = data.sceneResDic.Values[1].list[1]
      out[#out + 1] = data.sceneResDic.Keys[1] .. " " .. pine.fileName .. " " .. pine.wPos.y
      resources:ReleaseAsset(path)
      resources:LoadAssetAsync(path, function(again) out[#out + 1] = "kept " .. tostring(again == data) end)
      local file = io.open(Engine.Application.persistentDataPath .. "/answer.txt", "w")
      file:write(table.concat(out, "\n"))
      file:close()
    end)
  )";
  // The pattern in pack.json is relative to the rawres folder. Keys and Values are matched by
  // position, so "trees" owns the list with the pine, whose y is the second of 1, 2, 3.
  test::TestClient client({{"lua/Main.lua", kReads},
                           {"pack.json", R"({"scramble": {"raw": ["loading/*"]}})"},
                           {"rawres/loading/pic.png", test::Picture(3, 5)},
                           {"assets/Scene/SceneElement/element.asset",
                            R"({"class": "SceneNodeDataScriptable", "sceneResDic": {"Keys": ["trees"],
            "Values": [{"list": [{"fileName": "pine", "wPos": [1, 2, 3]}]}]}})"}});
  const std::string packaged =
      test::ReadFile(client.package() / "assets/resources/android/rawres/loading/pic.png");
  // Without this check the test could pass on a picture packed as it is, proving nothing about
  // unwrapping.
  ASSERT_NE(packaged, test::Picture(3, 5)) << "the picture is packed wrapped";
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return fs::exists(client.data() / "answer.txt"); }, 300));
  // The script asked for 8 x 8, but the texture reports the picture's own 3 x 5.
  EXPECT_EQ(test::ReadFile(client.data() / "answer.txt"), "picture 3x5\ntrees pine 2\nkept true");
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
