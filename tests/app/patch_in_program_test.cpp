// A whole patch as the program runs it, driven by the game's own scripts against a loopback content server:
// the staged list is fetched, checked against the package, what differs is downloaded into the staged tree
// with the new script archive, the stage is committed and the client restarts, and the new scripts then run
// and read the new assets.
#include <gmock/gmock.h>

#include <thread>

#include "engine/data/json.h"
#include "tests/support/file_tree.h"
#include "tests/support/http_server.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;

// The scripts of the installed version: they fetch and commit the patch, then restart.
constexpr const char* kOldMain = R"(
  local data = Engine.Application.persistentDataPath
  local function append(name, text)
    local file = io.open(data .. "/" .. name, "a")
    file:write(text .. "\n")
    file:close()
  end
  local resources = ResourceManager.Instance
  resources:LoadAssetAsync("Data/a.txt", function(asset) append("runs.txt", "old " .. asset.bytes) end)

  local address = io.open(data .. "/server.txt"):read("*a")
  local downloads = DownloadManager.Instance
  downloads:SetResUrl(address)
  downloads:StartDownloadLua(2)

  local function commit()
    downloads:StartMoveTempUpdateFileLua(function()
      append("runs.txt", "committed")
      OrmoApp.Instance:ReStartScript(true)
    end)
  end

  local function fetchScripts()
    downloads:DownloadFile(PathUtil.GetLuaTempUpdatePath(), address .. "/lua/" .. PathUtil.GetLuaJitName(), "",
                           false, function(path, ok)
      append("runs.txt", "scripts " .. tostring(ok))
      if ok then commit() end
    end)
  end

  local function fetchBundles()
    local left = downloads:GetLeftByPack(0, 0)
    append("runs.txt", "left " .. left)
    if left == 0 then return fetchScripts() end
    downloads:RegistCompleteCallback(function(path, ok, size)
      if not ok then append("runs.txt", "failed " .. path) end
      if downloads:GetLeftByPack(0, 0) == 0 then fetchScripts() end
    end)
    downloads:DownloadByPack(0, 0, true)
  end

  downloads:DownloadFile(PathUtil.GetTempABUpdatePath() .. "resource.json", address .. "/resource.json", "",
                         false, function(path, ok)
    append("runs.txt", "list " .. tostring(ok))
    downloads:LoadBaseConfigLua(nil)
    downloads:LoadConfigLua(function()
      downloads:StartCheckFileLua(1, fetchBundles, false, false)
    end)
  end)
)";

// The scripts of the new version: they only show what they read.
constexpr const char* kNewMain = R"(
  local data = Engine.Application.persistentDataPath
  local function append(name, text)
    local file = io.open(data .. "/" .. name, "a")
    file:write(text .. "\n")
    file:close()
  end
  local resources = ResourceManager.Instance
  resources:LoadAssetAsync("Data/a.txt", function(a)
    resources:LoadAssetAsync("Data/b.txt", function(b)
      append("runs.txt", "new " .. (a and a.bytes or "nil") .. " " .. (b and b.bytes or "nil"))
    end)
  end)
)";

TEST(PatchInProgram, TheScriptsFetchCommitAndRestartIntoTheNewVersion) {
  const test::PackageFolder installed =
      test::TestClient::Pack({{"lua/Main.lua", kOldMain}, {"assets/Data/a.txt", "alpha"}});
  const test::PackageFolder next = test::TestClient::Pack(
      {{"lua/Main.lua", kNewMain}, {"assets/Data/a.txt", "beta"}, {"assets/Data/b.txt", "gamma"}});
  const fs::path next_root = next.path / "assets/resources/android";

  // The content server holds the new version: its list is the new package's own.
  test::HttpServer server;
  const std::string list = test::ReadFile(next_root / "assetbundle/resource_base.json");
  server.Serve("/res/resource.json", list);
  std::vector<std::string> bundles;
  const Json entries = Json::parse(list);
  for (const auto& [key, entry] : entries.items()) {
    const std::string path = entry["path"];
    bundles.push_back(path);
    server.Serve("/res/" + path, test::ReadFile(next_root / "assetbundle" / path));
  }
  for (const char* name : {"kvscript64.bytes", "kvscript.bytes"})
    server.Serve(std::string("/res/lua/") + name, test::ReadFile(next_root / "lua" / name));

  test::TestClient client(installed, {{"server.txt", server.BaseUrl() + "/res"}});
  ASSERT_TRUE(client.Start());
  const fs::path runs = client.data() / "runs.txt";
  const bool restarted = client.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fs::exists(runs) && test::ReadFile(runs).find("new ") != std::string::npos;
      },
      6000);
  ASSERT_TRUE(restarted) << (fs::exists(runs) ? test::ReadFile(runs) : "nothing ran");

  // Two bundles changed (a.txt's and the new b.txt's) and the manifest; the rest is the package's.
  EXPECT_EQ(test::ReadFile(runs), "old alpha\nlist true\nleft 3\nscripts true\ncommitted\nnew beta gamma\n");
  const fs::path update = client.data() / "update/resources/android";
  for (const std::string& path : bundles) {
    const bool changed = !fs::exists(installed.path / "assets/resources/android/assetbundle" / path) ||
                         path == "assetbundle.ab";
    EXPECT_EQ(server.Requests("/res/" + path), changed ? 1 : 0) << path;
    if (changed) {
      EXPECT_EQ(test::ReadFile(update / "assetbundle" / path),
                test::ReadFile(next_root / "assetbundle" / path))
          << path;
    }
  }
  EXPECT_EQ(test::ReadFile(update / "assetbundle/resource.json"), list);
  EXPECT_FALSE(fs::exists(client.data() / "tempupdate")) << "the stage is gone once committed";
  EXPECT_EQ(client.Finish(), 0);

  // The next boot of the same installation starts in the new version at once.
  fs::remove(runs);
  test::TestClient again(installed, {});
  again.SetDataFolder(client.data());
  ASSERT_TRUE(again.Start());
  EXPECT_TRUE(again.StepUntil([&] { return fs::exists(runs); }, 300));
  EXPECT_EQ(fs::exists(runs) ? test::ReadFile(runs) : "", "new beta gamma\n");
  EXPECT_EQ(again.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
