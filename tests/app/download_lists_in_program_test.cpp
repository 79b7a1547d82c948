// The downloader's lists as the game's scripts see them: the update list read with a mini-game id, the check,
// the counting queries with their pack rule, the queueing rules, and whether an asset's bundles are current.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/crypto/md5.h"
#include "resources/update/download_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/process_figures.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;

// The update list. With mini-game id 7: "mini" holds 7 as one of its ids; "remapped" is moved to level 888,
// pack 8 and sort 20000; "held" lies in the update tree; "repeat" names a path twice; two paths climb out.
constexpr const char* kList = R"({
  "mini": {"path": "m_1.ab", "pack": 5, "level": 2, "size": 10, "mini": "3#7"},
  "zero": {"path": "z_1.ab", "pack": 0, "level": 1, "size": 20, "sort": 9},
  "levelZero": {"path": "l_1.ab", "pack": 3, "level": 0, "size": 30, "sort": 1},
  "remapped": {"path": "r_1.ab", "pack": 1, "level": 1, "size": 40, "mini": "999"},
  "held": {"path": "h_1.ab", "pack": 0, "level": 0, "size": 50},
  "repeat": {"path": "z_1.ab", "pack": 4, "level": 4},
  "climbs": {"path": "../out_1.ab"},
  "absolute": {"path": "/abs_1.ab"},
  "bundle": {"path": "BUNDLE", "md5": "MD5"}
})";

constexpr const char* kMain = R"(
  local downloads = DownloadManager.Instance
  local out = {}
  local function note(text) out[#out + 1] = text end
  local function finish()
    local file = io.open(Engine.Application.persistentDataPath .. "/answer.txt", "w")
    file:write(table.concat(out, "\n"))
    file:close()
  end
  downloads:LoadBaseConfigLua(function() end)
  downloads:LoadConfigLua(function() end)
  downloads:StartCheckFileLua(2, function()
    note("total " .. downloads:GetTotal() .. " left " .. downloads:GetLeftTotal())
    note("pack 0-1: " .. downloads:GetLeftByPack(0, 1) .. " size " .. downloads:GetLeftSizeByPack(0, 1))
    note("pack 0-2: " .. downloads:GetLeftByPack(0, 2) .. " pack 0-0: " .. downloads:GetLeftByPack(0, 0))
    note("all pack 0-5: " .. downloads:GetTotalByPack(0, 5) .. " all level 0-2: " .. downloads:GetTotalByLevel(0, 2))
    note("level 888: " .. downloads:GetLeftByLevel(888, 888) .. " pack 8: " .. downloads:GetTotalByPack(8, 8))
    note("newest " .. tostring(ResourceManager.Instance:IsNewestAsset("Data/a.txt")) .. " " ..
         tostring(ResourceManager.Instance:IsNewestAsset("Data/b.txt")))

    downloads:DownloadByPack(0, 1)
    note("queued " .. downloads:GetDownloadCount() .. " downloading " .. downloads:GetLeftByDownloading() ..
         " left " .. downloads:GetLeftTotal() .. " still counted " .. downloads:GetLeftByPack(0, 1))
    downloads:Download("h_1.ab", function() note("a new file was fetched without force") end, 0, false)
    note("after a new file " .. downloads:GetDownloadCount())
    downloads:Download("h_1.ab", function() end, 0, true)
    note("forced " .. downloads:GetDownloadCount())
    downloads:DownloadBySort()
    note("by sort " .. downloads:GetDownloadCount() .. " left " .. downloads:GetLeftTotal())
    downloads:SetFileStatus("l_1.ab", DownloadManager.FileStatus.NEW)
    downloads:SetFileStatus("none.ab", DownloadManager.FileStatus.NEW)
    note("downloading " .. downloads:GetLeftByDownloading())
    local got = {}
    downloads:RegistProgressCallback(function(delta) got[#got + 1] = delta end)
    downloads:OnDownloadProgress(5)
    downloads:OnDownloadProgress(-2)
    downloads:NewUpdate()
    note("progress " .. table.concat(got, " "))
    -- Reading the lists again calls back each time and adds nothing.
    downloads:LoadBaseConfigLua(function()
      downloads:LoadConfigLua(function()
        note("read again, total " .. downloads:GetTotal())
        finish()
      end)
    end)
  end, false, false)
)";

TEST(DownloadListsInProgram, TheScriptsCountQueueAndAskByPackLevelAndMiniGame) {
  const test::PackageFolder package = test::TestClient::Pack(
      {{"lua/Main.lua", kMain},
       {"assets/Data/a.txt", "alpha"},
       {"assets/Data/b.txt", "beta"},
       {"config/game.json", R"({"resType": 2, "luaType": 1, "appVersion": "1.0", "mini_game_id": 7})"}});
  std::string bundle;
  for (const auto& entry :
       fs::directory_iterator(package.path / "assets/resources/android/assetbundle/data")) {
    if (entry.path().filename().string().starts_with("a.txt_"))
      bundle = "data/" + entry.path().filename().string();
  }
  ASSERT_FALSE(bundle.empty());
  const std::string bytes = test::ReadFile(package.path / "assets/resources/android/assetbundle" / bundle);
  std::string list = kList;
  list.replace(list.find("BUNDLE"), 6, bundle);
  list.replace(list.find("MD5"), 3,
               engine::Md5Hex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));

  test::TestClient client(package, {{"update/resources/android/assetbundle/resource.json", list},
                                    {"update/resources/android/assetbundle/h_1.ab", "held"}});
  ASSERT_TRUE(client.Start());
  // The check runs on the downloader's threads, on the machine's clock: frames wait for it a little each.
  ASSERT_TRUE(client.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fs::exists(client.data() / "answer.txt");
      },
      5000));
  client.Step(30);

  EXPECT_EQ(
      test::ReadFile(client.data() / "answer.txt"),
      // The package's copy of the bundle counts as held; the climbing, absolute and repeated paths are out.
      "total 6 left 4\n"
      // Pack 0 and the mini-game entry; for a top of 0 also level 0.
      "pack 0-1: 2 size 30\n"
      "pack 0-2: 1 pack 0-0: 3\n"
      "all pack 0-5: 5 all level 0-2: 5\n"
      "level 888: 1 pack 8: 1\n"
      "newest true false\n"
      "queued 2 downloading 2 left 2 still counted 2\n"
      "after a new file 2\n"
      "forced 3\n"
      "by sort 5 left 0\n"
      "downloading 4\n"
      // Deltas handed over by any thread reach the callback, oldest first, at the next update.
      "progress 5 -2\n"
      "read again, total 6");
  EXPECT_EQ(client.Finish(), 0);
}

// A script's thread count is held to what the machine can use, and a check's threads are gone by the time
// its callback runs.
TEST(DownloadListsInProgram, ThreadCountsAreBoundedAndACheckLeavesNoThreadBehind) {
  test::TestClient client(test::FileTree{{"lua/Main.lua", "checks = 0"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(checks == 0)").empty(); }, 200));
  client.Step(2);
  const size_t before = test::ThreadCount();
  const size_t limit = static_cast<size_t>(resources::DownloadManager::ThreadLimit());
  for (int check = 1; check <= 3; ++check) {
    ASSERT_EQ(
        client.Lua("DownloadManager.Instance:StartCheckFileLua(100000, function() checks = checks + 1 end, "
                   "false, false)"),
        "");
    size_t most = 0;
    ASSERT_TRUE(client.StepUntil(
        [&] {
          most = std::max(most, test::ThreadCount());
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return client.Lua("assert(checks == " + std::to_string(check) + ")").empty();
        },
        2000));
    EXPECT_LE(most, before + limit) << "check " << check;
    EXPECT_LE(test::ThreadCount(), before) << "check " << check;
  }
  ASSERT_EQ(client.Lua("DownloadManager.Instance:StartDownloadLua(100000)"), "");
  client.Step(3);
  EXPECT_GT(test::ThreadCount(), before);
  EXPECT_LE(test::ThreadCount(), before + limit);
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
