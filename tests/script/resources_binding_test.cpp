/*
 * Runs Lua chunks against the path, file and download members and compares what Lua receives with
 * the C++ results and the files on disk. The fixture points the application at a fresh folder,
 * gives coroutines an owner and then makes the machine. Chunks share state through Lua globals,
 * and Text brings a single value back to C++. No client loop runs here, so work that spans frames
 * advances only when a test calls Frame. Teardown drops the machine first, then the download
 * manager and the world.
 */
#include <gmock/gmock.h>

#include <thread>

#include "core/timing/coroutine_manager.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/crypto/md5.h"
#include "engine/device/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "resources/paths/path_util.h"
#include "resources/update/download_manager.h"
#include "script/binding/lua.h"
#include "script/binding/machine.h"
#include "tests/support/file_tree.h"
#include "tests/support/http_server.h"

namespace ormo::script {
namespace {

namespace fs = std::filesystem;
using resources::DownloadManager;
using resources::PathUtil;

// An empty component that exists only to be attached to an object and own the coroutines started
// during a test.
class QueueHost : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("ResourcesBindingQueueHost");
    type.Base(engine::of<engine::Component>);
  }
};

class ResourcesBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests that examine records add a listener of their own, and those listeners are expected
    // to hear records even while logging is switched off.
    engine::Log::SetEnabled(false);
    root = test::FreshFolder("device");
    engine::Application::SetPaths((root / "package").string(), (root / "data").string());
    host = engine::SceneObject::Create("Loader")->AddComponent<QueueHost>();
    // The lambda reads host through the fixture each time an owner is asked for, so it is valid
    // only while the fixture and its world exist.
    core::CoroutineManager::SetOwnerSource([this]() -> engine::Component* { return host; });
    machine = std::make_unique<Machine>();
  }
  void TearDown() override {
    machine.reset();
    // HasInstance is asked first, so a test that never used the manager does not reach for one
    // during teardown.
    if (DownloadManager::HasInstance()) DownloadManager::Instance().Destroy();
    engine::World::Clear();
    ResetGlobals();
    engine::Log::SetEnabled(true);
  }
  // The string that `expression` gives in Lua.
  std::string Text(const std::string& expression) {
    // lua_isstring also accepts numbers, so they arrive as text; booleans, nil and a chunk without
    // results give an empty string, which is why callers wrap such values in tostring. The text is
    // copied before lua_settop clears the stack, because the pointer from lua_tostring is good
    // only while its value is there.
    const int results = machine->DoString("return " + expression);
    std::string text =
        results > 0 && lua_isstring(machine->state(), -1) ? lua_tostring(machine->state(), -1) : "";
    lua_settop(machine->state(), 0);
    return text;
  }
  // One step of a thirtieth of a second for each part that the download path relies on: world,
  // timers, download manager and last the machine.
  void Frame() {
    engine::World::RunFrame(1.f / 30);
    core::TimerManager::Instance().Update(1.f / 30);
    DownloadManager::Instance().NewUpdate();
    machine->Tick();
  }

  fs::path root;
  QueueHost* host = nullptr;
  std::unique_ptr<Machine> machine;
};

TEST_F(ResourcesBindingTest, PathsAreFunctionsAndRootsAreFields) {
  EXPECT_EQ(Text("PathUtil.GetLuaBasePath()"), PathUtil::GetLuaBasePath());
  EXPECT_EQ(Text("PathUtil.GVoiceFileDir()"), (root / "data/gvoice/").string());
  EXPECT_EQ(Text("PathUtil.streamAssetPath"), (root / "package/assets").string());
  // The name is put in lower case, the dot before the extension becomes an underscore and ".ab" is
  // added.
  EXPECT_EQ(Text("PathUtil.PathToABName('UI/Login/LoginPanel.template')"), "ui/login/loginpanel_template.ab");
  EXPECT_EQ(Text("PathUtil.GetGVoiceFilePath('id7')"), (root / "data/gvoice/id7.dat").string());
}

TEST_F(ResourcesBindingTest, FilesCrossAsStringsAndLists) {
  // The chunk is a raw literal, so Lua itself reads the \0 escape and the string has three bytes
  // with the zero in the middle. GetAllFiles adds the two files to the one entry passed in, which
  // makes three. The bytes given to IsUTF8Bytes start a three-byte UTF-8 character but hold only
  // two of its bytes, and the member raises an error that pcall catches.
  machine->Run(R"(
    local dir = PathUtil.persistentDataPath .. "/files"
    FileUtil.CreatPath(dir .. "/sub")
    FileUtil.WriteAllBytes(dir .. "/a.bin", "x\0y")
    FileUtil.WriteAllBytes(dir .. "/sub/b.bin", "b")
    local bytes = FileUtil.ReadAllBytes(dir .. "/a.bin", nil)
    assert(#bytes == 3 and bytes:byte(2) == 0, "bytes keep their NUL")
    assert(FileUtil.ReadAllBytes(dir .. "/none.bin") == nil)
    assert(FileUtil.MD5Bytes("x\0y") == FileUtil.MD5File(dir .. "/a.bin"))
    local files = FileUtil.GetAllFiles({"first"}, dir)
    assert(#files == 3 and files[1] == "first", "the list grows by the folder's files")
    local seen = {}
    FileUtil.RecursionFileExecute(dir, "bin", function(file) seen[#seen + 1] = file end)
    assert(#seen == 2)
    local ok, err = pcall(FileUtil.IsUTF8Bytes, "\228\184")
    assert(not ok and tostring(err):find("wrong fat"), tostring(err))
  )");
}

TEST_F(ResourcesBindingTest, AFailingWalkHandlerIsLoggedForItsFileAndTheWalkGoesOn) {
  std::vector<std::string> logged;
  const int listener =
      engine::Log::AddListener([&](const engine::LogRecord& record) { logged.emplace_back(record.text); });
  // The handler counts before it raises, so seen reaches 2 only if the walk goes on after the
  // first failure.
  machine->Run(R"(
    local dir = PathUtil.persistentDataPath .. "/walk"
    FileUtil.CreatPath(dir .. "/sub")
    FileUtil.WriteAllBytes(dir .. "/a.bin", "a")
    FileUtil.WriteAllBytes(dir .. "/sub/b.bin", "b")
    local seen = 0
    FileUtil.RecursionFileExecute(dir, "bin", function(file)
      seen = seen + 1
      error("cannot use it")
    end)
    assert(seen == 2, seen)
  )");
  engine::Log::RemoveListener(listener);
  const std::string walked = (root / "data/walk").string();
  int failures = 0;
  for (const std::string& line : logged) {
    // One record must hold the folder, the file's extension and the handler's own message. Only
    // the folder part of the path is matched, so either file counts, in whatever order they were
    // walked.
    if (line.find("[LogError] RecursionFileExecute Error :" + walked) != std::string::npos &&
        line.find(".bin Exception:") != std::string::npos && line.find("cannot use it") != std::string::npos)
      ++failures;
  }
  EXPECT_EQ(failures, 2) << testing::PrintToString(logged);
}

// The file system would end such a path at its NUL: a folder walk would list the same folder for ever, and a
// write would land in another file. Every member that takes a path refuses it, and a folder is never copied
// or moved into itself.
TEST_F(ResourcesBindingTest, PathsWithANulAndFoldersIntoThemselvesAreRefused) {
  machine->Run(R"(
    dir = PathUtil.persistentDataPath .. "/files"
    FileUtil.CreatPath(dir .. "/sub")
    FileUtil.WriteAllBytes(dir .. "/sub/b.bin", "b")
    nul = dir .. "\0x"
  )");
  // The bad path stands as the source in some calls and as the target in others, since both must
  // be checked. In 'a\\0b' the backslash is doubled because this is an ordinary C++ literal: Lua
  // has to receive the escape, not a string cut short by C++.
  const char* calls[] = {
      "FileUtil.RecursionFileExecute(nul, nil, function() end)",
      "FileUtil.DeleteDirectory(nul)",
      "FileUtil.SafeDeleteDirectory(nul)",
      "FileUtil.GetAllFiles({}, nul)",
      "FileUtil.CopyDirectory(nul, dir .. '/copy')",
      "FileUtil.SafeCopyDirectory(dir, nul)",
      "FileUtil.MoveDirectory(nul, dir .. '/moved')",
      "FileUtil.MoveFile(nul, dir .. '/m')",
      "FileUtil.DeleteFile(nul)",
      "FileUtil.WriteAllBytes(nul, 'x')",
      "FileUtil.CreatPath(nul)",
      "FileUtil.CreatFilePath(nul .. '/f')",
      "FileUtil.Exists(nul)",
      "FileUtil.ExistsStreamAsset('a\\0b')",
      "FileUtil.ReadAllBytes(nul)",
      "FileUtil.ReadAllText(nul)",
      "FileUtil.ReadEncryptByte(nul)",
      "FileUtil.MD5File(nul)",
      "FileUtil.GetEncodingType(nul)",
      "FileUtil.ConvertFileEncoding(dir .. '/sub/b.bin', nul, 1)",
  };
  for (const char* call : calls) {
    // pcall returns false and then the message, and select(2, ...) keeps the message. A call that
    // went through would give its own result or nothing, neither of which holds the expected
    // words.
    EXPECT_THAT(Text(std::string("select(2, pcall(function() return ") + call + " end))"),
                ::testing::HasSubstr("a path may not hold a NUL: \""))
        << call;
  }
  // Three ways to lie inside the source: a folder below it that does not exist yet, the source
  // itself, and a path whose ".." leads back to a folder inside.
  const char* into[] = {"CopyDirectory(dir, dir .. '/sub/deeper')", "SafeCopyDirectory(dir, dir)",
                        "MoveDirectory(dir, dir .. '/sub/../sub')"};
  for (const char* call : into)
    EXPECT_THAT(Text(std::string("select(2, pcall(function() FileUtil.") + call + " end))"),
                ::testing::HasSubstr("refused: the target lies inside the source"))
        << call;
  // A refusal must come before any work: no target folder was made and the source file has not
  // moved.
  EXPECT_FALSE(fs::exists(root / "data/files/sub/deeper"));
  EXPECT_TRUE(fs::exists(root / "data/files/sub/b.bin"));
  // The target's path begins with the same letters as the source's without lying inside it, so
  // comparing plain text prefixes would wrongly refuse this copy.
  machine->Run("FileUtil.CopyDirectory(dir .. '/sub', dir .. '/subcopy')");  // beside itself is fine
  EXPECT_TRUE(fs::exists(root / "data/files/subcopy/b.bin"));
}

TEST_F(ResourcesBindingTest, DownloadsCallLuaFunctionsBack) {
  test::HttpServer server;
  const std::string content = "bundle bytes";
  const std::string md5 =
      engine::Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
  server.Serve("/res/ui/a_1.ab", content);
  // The manager's list of files. Its path is joined to the resource address to give the URL served
  // above, and its md5 and size describe the same 12 bytes of content.
  test::WriteFile(fs::path(PathUtil::GetABUpdatePath()) / "resource.json",
                  R"({"a":{"path":"ui/a_1.ab","md5":")" + md5 + R"(","size":12}})");
  machine->Run("server = '" + server.BaseUrl() + "/res'");
  // The unknown file is answered during the call itself, with false and size 0, which is why
  // missing can be read on the next line. The config load and the file check answer later, so
  // loaded and checked are filled in by the frames that follow.
  machine->Run(R"(
    local manager = DownloadManager.Instance
    assert(DownloadManager.FileStatus.OLD == 3 and DownloadManager.FilePathType.TEMPAB == 1)
    manager:SetResUrl(server)
    manager:Download("ui/none.ab", function(path, ok, size) missing = {path, ok, size} end)
    assert(missing[1] == "ui/none.ab" and missing[2] == false and missing[3] == 0)
    manager:LoadConfigLua(function() loaded = true end)
    manager:StartCheckFileLua(1, function() checked = manager:GetLeftTotal() end, false, false)
    manager:StartDownloadLua(2)
  )");
  for (int frame = 0; frame < 300 && Text("tostring(checked ~= nil)") != "true"; ++frame) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The listed file is not on disk yet, so the check counts one file left to fetch.
  EXPECT_EQ(Text("tostring(loaded) .. ' ' .. tostring(checked)"), "true 1");

  machine->Run(R"(
    DownloadManager.Instance:Download("ui/a_1.ab", function(path, ok, size) done = {path, ok, size} end, 0, true)
  )");
  // This wait is bounded by the clock and not by a number of frames, because the transfer runs at
  // its own pace while frames pass.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Text("tostring(done ~= nil)") != "true" && std::chrono::steady_clock::now() < end) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(Text("done[1] .. ' ' .. tostring(done[2]) .. ' ' .. done[3]"), "ui/a_1.ab true 12");
  EXPECT_EQ(test::ReadFile(fs::path(PathUtil::GetABUpdatePath()) / "ui/a_1.ab"), content);
}

TEST_F(ResourcesBindingTest, ACallbackOfAReplacedMachineIsInert) {
  std::vector<std::string> records;
  const int listener =
      engine::Log::AddListener([&](const engine::LogRecord& record) { records.emplace_back(record.text); });
  machine->Run(R"(
    DownloadManager.Instance:RegistProgressCallback(function(delta) error("progress " .. delta) end)
  )");
  // The registered function raises an error on purpose: the text "progress 5" in the log is the
  // proof that it ran.
  DownloadManager::Instance().OnDownloadProgress(5);
  Frame();
  // The new machine is made before the old one is destroyed, and the manager is not told. The
  // second progress report therefore meets a registration whose machine is gone, and it must
  // neither run the function nor fail.
  machine = std::make_unique<Machine>();
  DownloadManager::Instance().OnDownloadProgress(6);
  Frame();
  // The listener refers to the local records, so it is removed before the test can return.
  engine::Log::RemoveListener(listener);
  const auto mentions = [&](const std::string& part) {
    return std::any_of(records.begin(), records.end(),
                       [&](const std::string& record) { return record.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("progress 5"));   // the live machine's function ran and failed
  EXPECT_FALSE(mentions("progress 6"));  // the replaced machine's did not run
}

}  // namespace
}  // namespace ormo::script
