/*
 * Checks the calls that AndroidPlugin passes to whichever AndroidHost is current: none, a desktop
 * host that reads files below a folder, or a scripted host with handlers and a fallback. Each test
 * installs its host with SetCurrent() and then goes through the plugin's static functions, so the
 * current host is the state they share.
 */
#include "engine/device/android_host.h"

#include <gmock/gmock.h>

#include <fstream>

#include "engine/device/android_plugin.h"
#include "tests/support/file_tree.h"

namespace ormo::engine {
namespace {

namespace fs = std::filesystem;

class AndroidHostTest : public testing::Test {
 protected:
  void SetUp() override {
    // The root is one level below the fresh folder, which leaves room beside it for a file that
    // "../" would reach.
    root_ = test::FreshFolder("package") / "assets";
    fs::create_directories(root_ / "resources");
    std::ofstream(root_ / "resources" / "a.txt") << "text";
    std::ofstream(root_.parent_path() / "secret.txt") << "outside";
  }
  // The next test may count on starting with no host, as the one for missing APIs does.
  void TearDown() override { AndroidHost::SetCurrent(nullptr); }

  fs::path root_;
};

TEST_F(AndroidHostTest, DesktopHostReadsAssetsBelowItsRootOnly) {
  AndroidHost::SetCurrent(std::make_shared<DesktopAndroidHost>(root_));
  EXPECT_TRUE(AndroidPlugin::IsAssetExists("resources/a.txt"));
  EXPECT_EQ(AndroidPlugin::GetAssetString("resources/a.txt"), "text");
  EXPECT_EQ(AndroidPlugin::GetAssetBytes("resources/a.txt"), (HostBytes{'t', 'e', 'x', 't'}));
  for (const char* path :
       {"resources/missing.txt", "../secret.txt", "resources/../../secret.txt", "resources", ""}) {
    EXPECT_FALSE(AndroidPlugin::IsAssetExists(path)) << path;
    EXPECT_EQ(AndroidPlugin::GetAssetBytes(path), std::nullopt) << path;
  }
  // The file exists and lies below the root, but an absolute path is refused all the same.
  EXPECT_FALSE(AndroidPlugin::IsAssetExists((root_ / "resources/a.txt").string()));
}

TEST_F(AndroidHostTest, MissingApisAnswerFalseOrRaise) {
  EXPECT_FALSE(AndroidPlugin::HasApi("DownloadManager"));
  // With no host at all, asking about an API gives false while using one raises.
  EXPECT_THROW(AndroidPlugin::IsAssetExists("a"), NoSuchHostApi);
  AndroidHost::SetCurrent(std::make_shared<DesktopAndroidHost>(root_));
  EXPECT_FALSE(AndroidPlugin::HasApi("DownloadManager"));
  EXPECT_THROW(AndroidPlugin::StartDownload(2), NoSuchHostApi);
}

TEST_F(AndroidHostTest, ScriptedHostAnswersRecordsAndFallsBack) {
  auto host = std::make_shared<ScriptedAndroidHost>(std::make_shared<DesktopAndroidHost>(root_));
  int asked = 0;
  host->On("AndroidAPIChecker", "hasAPI", [&](std::span<const HostArgument> args) -> HostAnswer {
    ++asked;
    return std::get<std::string>(args[0]) == "DownloadManager";
  });
  // An empty answer is enough for a call that returns nothing.
  host->On("com.quillbrook.ormo.DownloadManager", "AddDownloadFile", [](auto) { return HostAnswer{}; });
  AndroidHost::SetCurrent(host);

  EXPECT_TRUE(AndroidPlugin::HasApi("DownloadManager"));
  EXPECT_TRUE(AndroidPlugin::HasApi("DownloadManager"));
  EXPECT_FALSE(AndroidPlugin::HasApi("ObbDownloadManager"));
  EXPECT_EQ(asked, 2);  // one question per name

  AndroidPlugin::DownLoadFile("http://127.0.0.1/a", "/d/a", "a", "", true);
  const auto calls = host->CallsOf("AddDownloadFile");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments.size(), 5u);
  // std::get would throw if the flag had been recorded as another type.
  EXPECT_EQ(std::get<bool>(calls[0].arguments[4]), true);

  EXPECT_EQ(AndroidPlugin::GetAssetString("resources/a.txt"), "text");  // from the fallback
  // Neither a handler nor the fallback knows this call, so it ends as it would with no host.
  EXPECT_THROW(AndroidPlugin::IsObbFileExists("", 0), NoSuchHostApi);

  // Added while the host is current, the handler comes before the fallback, which could have
  // answered.
  host->On("AndroidHelper", "isAssetExists", [](auto) { return HostAnswer{std::string("yes")}; });
  EXPECT_THROW(AndroidPlugin::IsAssetExists("a"), Error);  // a wrongly typed answer is an error, not a guess
}

}  // namespace
}  // namespace ormo::engine
