// A whole patch as the program runs it, driven by the game's own scripts against a loopback content server:
// the staged list is fetched, checked against the package, what differs is downloaded into the staged tree
// with the new script archive, the stage is committed and the client restarts, and the new scripts then run
// and read the new assets.
#include <fmt/format.h>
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

// Serves a packed version under /NAME: its list, the bundles it names and its script archives.
void ServeVersion(test::HttpServer& server, const std::string& name, const test::PackageFolder& package) {
  const fs::path root = package.path / "assets/resources/android";
  const std::string list = test::ReadFile(root / "assetbundle/resource_base.json");
  server.Serve("/" + name + "/resource.json", list);
  const Json entries = Json::parse(list);
  for (const auto& [key, entry] : entries.items()) {
    const std::string path = entry["path"];
    server.Serve("/" + name + "/" + path, test::ReadFile(root / "assetbundle" / path));
  }
  for (const char* archive : {"kvscript64.bytes", "kvscript.bytes"})
    server.Serve("/" + name + "/lua/" + archive, test::ReadFile(root / "lua" / archive));
}

// What the installation's next boot runs first: its scripts write runs.txt.
std::string NextBoot(const test::PackageFolder& installed, const fs::path& data) {
  const fs::path runs = data / "runs.txt";
  fs::remove(runs);
  test::TestClient again(installed, {});
  again.SetDataFolder(data);
  if (!again.Start()) return "no start";
  again.StepUntil([&] { return fs::exists(runs); }, 300);
  const std::string text = fs::exists(runs) ? test::ReadFile(runs) : "nothing ran";
  again.Finish();
  return text;
}

std::string LogText(const fs::path& data) {
  std::string text;
  for (const auto& entry : fs::directory_iterator(data / "logs"))
    if (entry.path().extension() == ".log") text += test::ReadFile(entry.path());
  return text;
}

TEST(PatchInProgram, TheScriptsFetchCommitAndRestartIntoTheNewVersion) {
  const test::PackageFolder installed =
      test::TestClient::Pack({{"lua/Main.lua", kOldMain}, {"assets/Data/a.txt", "alpha"}});
  const test::PackageFolder next = test::TestClient::Pack(
      {{"lua/Main.lua", kNewMain}, {"assets/Data/a.txt", "beta"}, {"assets/Data/b.txt", "gamma"}});
  const fs::path next_root = next.path / "assets/resources/android";

  // The content server holds the new version: its list is the new package's own.
  test::HttpServer server;
  ServeVersion(server, "res", next);
  const std::string list = test::ReadFile(next_root / "assetbundle/resource_base.json");
  std::vector<std::string> bundles;
  const Json entries = Json::parse(list);
  for (const auto& [key, entry] : entries.items()) bundles.push_back(entry["path"]);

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
  EXPECT_EQ(NextBoot(installed, client.data()), "new beta gamma\n");
}

// The scripts of every version in a chain of updates: each shows what it reads, then updates itself from
// the content server's folder of the next version, when there is one, and tells how the commit went.
std::string ChainedMain(const std::string& version, const std::string& next) {
  return fmt::format(R"(
  local VERSION, NEXT = "{}", "{}"
  local data = Engine.Application.persistentDataPath
  local function append(text)
    local file = io.open(data .. "/runs.txt", "a")
    file:write(text .. "\n")
    file:close()
  end
  local resources = ResourceManager.Instance
  local shown = {{}}
  local function show(path, after)
    resources:LoadAssetAsync(path, function(asset)
      shown[#shown + 1] = asset and asset.bytes or "nil"
      after()
    end)
  end
  local function update()
    if NEXT == "" then return end
    local source = io.open(data .. "/server.txt"):read("*a") .. "/" .. NEXT
    local downloads = DownloadManager.Instance
    downloads:SetResUrl(source)
    downloads:StartDownloadLua(2)
    local function commit()
      downloads:StartMoveTempUpdateFileLua(function(ok)
        append("committed " .. tostring(ok))
        if ok then OrmoApp.Instance:ReStartScript(true) end
      end)
    end
    local function fetchScripts()
      downloads:DownloadFile(PathUtil.GetLuaTempUpdatePath(), source .. "/lua/" .. PathUtil.GetLuaJitName(), "",
                             false, function(_, ok) if ok then commit() end end)
    end
    downloads:DownloadFile(PathUtil.GetTempABUpdatePath() .. "resource.json", source .. "/resource.json", "",
                           false, function()
      downloads:LoadBaseConfigLua(nil)
      downloads:LoadConfigLua(function()
        downloads:StartCheckFileLua(1, function()
          local left = downloads:GetLeftByPack(0, 0)
          append("left " .. left)
          if left == 0 then return fetchScripts() end
          downloads:RegistCompleteCallback(function()
            if downloads:GetLeftByPack(0, 0) == 0 then fetchScripts() end
          end)
          downloads:DownloadByPack(0, 0, true)
        end, false, false)
      end)
    end)
  end
  show("Data/a.txt", function()
    show("Data/c.txt", function()
      append(VERSION .. " " .. table.concat(shown, " "))
      update()
    end)
  end)
)",
                     version, next);
}

TEST(PatchInProgram, TwoUpdatesInARowEachBootIntoTheirOwnManifestAndScripts) {
  const test::PackageFolder v1 =
      test::TestClient::Pack({{"lua/Main.lua", ChainedMain("v1", "v2")}, {"assets/Data/a.txt", "alpha"}});
  const test::PackageFolder v2 =
      test::TestClient::Pack({{"lua/Main.lua", ChainedMain("v2", "v3")}, {"assets/Data/a.txt", "beta"}});
  // The third changes no bundle that the second brought: its manifest names one more asset, in a bundle of
  // its own, and only that manifest can find it.
  const test::PackageFolder v3 = test::TestClient::Pack({{"lua/Main.lua", ChainedMain("v3", "")},
                                                         {"assets/Data/a.txt", "beta"},
                                                         {"assets/Data/c.txt", "gamma"}});
  test::HttpServer server;
  ServeVersion(server, "v2", v2);
  ServeVersion(server, "v3", v3);

  test::TestClient client(v1, {{"server.txt", server.BaseUrl()}});
  ASSERT_TRUE(client.Start());
  const fs::path runs = client.data() / "runs.txt";
  const auto ran = [&](const std::string& line) {
    return fs::exists(runs) && test::ReadFile(runs).find(line) != std::string::npos;
  };
  const bool done = client.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ran("v3 ");
      },
      12000);
  ASSERT_TRUE(done) << (fs::exists(runs) ? test::ReadFile(runs) : "nothing ran");
  EXPECT_EQ(test::ReadFile(runs),
            "v1 alpha nil\nleft 2\ncommitted true\n"
            "v2 beta nil\nleft 2\ncommitted true\n"
            "v3 beta gamma\n");
  for (const char* version : {"/v2", "/v3"}) {
    EXPECT_EQ(server.Requests(std::string(version) + "/assetbundle.ab"), 1) << version;
    EXPECT_EQ(server.Requests(std::string(version) + "/lua/kvscript64.bytes"), 1) << version;
  }
  const fs::path update = client.data() / "update/resources/android";
  EXPECT_EQ(test::ReadFile(update / "assetbundle/assetbundle.ab"),
            test::ReadFile(v3.path / "assets/resources/android/assetbundle/assetbundle.ab"));
  EXPECT_EQ(client.Finish(), 0);

  EXPECT_EQ(NextBoot(v1, client.data()), "v3 beta gamma\n");
}

TEST(PatchInProgram, ACommitThatCannotWriteItsMarkerFailsAndTheNextBootPlaysTheInstalledVersion) {
  const test::PackageFolder v1 =
      test::TestClient::Pack({{"lua/Main.lua", ChainedMain("v1", "v2")}, {"assets/Data/a.txt", "alpha"}});
  const test::PackageFolder v2 =
      test::TestClient::Pack({{"lua/Main.lua", ChainedMain("v2", "")}, {"assets/Data/a.txt", "beta"}});
  test::HttpServer server;
  ServeVersion(server, "v2", v2);

  test::TestClient client(v1, {{"server.txt", server.BaseUrl()}});
  // A folder stands where the marker goes, so creating it fails as it does on a full disk.
  fs::create_directories(client.data() / "tempupdate/resources/android/finish");
  ASSERT_TRUE(client.Start());
  const fs::path runs = client.data() / "runs.txt";
  const bool done = client.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fs::exists(runs) && test::ReadFile(runs).find("committed") != std::string::npos;
      },
      6000);
  ASSERT_TRUE(done) << (fs::exists(runs) ? test::ReadFile(runs) : "nothing ran");
  client.Step(5);
  EXPECT_EQ(test::ReadFile(runs), "v1 alpha nil\nleft 2\ncommitted false\n");
  EXPECT_THAT(LogText(client.data()),
              testing::HasSubstr("the staged update cannot be committed and stays staged; the installed "
                                 "version plays on"));
  EXPECT_FALSE(fs::exists(client.data() / "update/resources/android/assetbundle/assetbundle.ab"));
  EXPECT_EQ(client.Finish(), 0);

  EXPECT_THAT(NextBoot(v1, client.data()), testing::StartsWith("v1 alpha nil\n"));
}

}  // namespace
}  // namespace ormo::app
