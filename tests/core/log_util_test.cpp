/*
 * Exercises the text logs that LogUtil writes, by making its static calls and then reading the
 * resulting files back from disk. The fixture points the application's data path into a temporary
 * package folder, so the logs land in data/logs below it. LogUtil keeps its level, its flag and
 * its memory of written lines in global state, so ResetGlobals runs before and after each test.
 * The paths have to be set after that reset and before the first log call.
 */
#include "core/logging/log_util.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "core/files/qv_file_func.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "tests/core/test_folder.h"

namespace ormo::core {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LogUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    engine::Application::SetPaths(package.path().string(), (package.path() / "data").string());
  }
  void TearDown() override { ResetGlobals(); }

  // Under the persistent data folder: the engine's data path is the installed package.
  fs::path logs() const { return package.path() / "data/logs"; }
  // The lines of the one file whose name starts with `prefix` (and not with `except`).
  std::vector<std::string> Lines(const std::string& prefix, const std::string& except = "~") {
    // The default "~" starts no log name used here, so it excludes nothing. "ABLog-" is also a
    // prefix of the "ABLog-Miss-" file, so a reader of the plain log has to pass the exception.
    // The count check is not fatal: with two matching files the lines of both are returned
    // together.
    std::vector<std::string> lines;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(logs())) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(prefix) || name.starts_with(except)) continue;
      ++files;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    EXPECT_EQ(files, 1) << prefix;
    return lines;
  }

  TestFolder package;
};

// In the AB log a SetRoleLv call brings a new mark before the next line even at an equal level,
// hence the second "#5" before d. The template log is marked again only by a higher level, so
// going from 3 to 2 adds none.
TEST_F(LogUtilTest, LineLogsMarkLevelsAndSkipRepeats) {
  LogUtil::LogAB("ui/a.ab");
  LogUtil::LogAB("ui/a.ab");
  LogUtil::SetRoleLv(5);
  LogUtil::LogAB("ui/b.ab");
  LogUtil::LogAB("ui/c.ab");
  LogUtil::SetRoleLv(5);
  LogUtil::LogAB("ui/d.ab");
  EXPECT_THAT(Lines("ABLog-", "ABLog-Miss"),
              ElementsAre("#0", "ui/a.ab", "#5", "ui/b.ab", "ui/c.ab", "#5", "ui/d.ab"));

  LogUtil::SetRoleLv(3);
  LogUtil::LogTemplate("t1");
  LogUtil::LogTemplate("t2");  // level 3 already marked
  LogUtil::SetRoleLv(2);
  LogUtil::LogTemplate("t3");  // the level did not rise
  EXPECT_THAT(Lines("TemplateLog-"), ElementsAre("#3", "t1", "t2", "t3"));

  LogUtil::SetRoleLv(0);
  LogUtil::MissAB("x");
  LogUtil::MissAB("y");
  // The repeat is dropped although y came in between, so more than the last line is remembered. In
  // this log each new line carries its own mark.
  LogUtil::MissAB("x");
  EXPECT_THAT(Lines("ABLog-Miss-"), ElementsAre("#0", "x", "#0", "y"));
  EXPECT_THAT(Lines("ABLog-Miss-").size(), 4u);
  // LogPath ends in a slash, which is cut off here so that the last part of the path is the
  // folder's name.
  EXPECT_THAT(QvFileFunc::GetFileName(LogUtil::LogPath().substr(0, LogUtil::LogPath().size() - 1)), "logs");
}

TEST_F(LogUtilTest, AssetLogKeepsTheLowestLevelAcrossRuns) {
  struct Case {
    int level;
    std::string saved;
  };
  for (const Case& c : {Case{4, "4#a"}, Case{9, "7#a"}}) {
    // Saving works once per run, so each case needs a new run. Level 4 is below the stored 7 and
    // replaces it; level 9 is above and leaves "7#a". The line "x#b" has no numeric level and is
    // gone after either save.
    ResetGlobals();
    engine::Application::SetPaths(package.path().string(), (package.path() / "data").string());
    fs::create_directories(logs());
    std::ofstream(logs() / "AssetLog.txt") << "7#a\nx#b\n";
    LogUtil::SetRoleLv(c.level);
    LogUtil::LogAsset("a");
    EXPECT_EQ(QvFileFunc::FileToString((logs() / "AssetLog.txt").string()), "7#a\nx#b\n")
        << "the earlier runs' log stays until the save";
    LogUtil::SaveAssetLog();
    EXPECT_EQ(QvFileFunc::FileToString((logs() / "AssetLog.txt").string()), c.saved + "\n");
    LogUtil::LogAsset("new");
    LogUtil::SaveAssetLog();
    EXPECT_EQ(QvFileFunc::FileToString((logs() / "AssetLog.txt").string()), c.saved + "\n")
        << "one save only";
  }
}

TEST_F(LogUtilTest, OffMeansNoFiles) {
  LogUtil::SetMarkFlag(false);
  LogUtil::LogAB("a");
  LogUtil::LogTemplate("a");
  LogUtil::MissAB("a");
  LogUtil::LogAsset("a");
  LogUtil::SaveAssetLog();
  EXPECT_FALSE(fs::exists(logs()));

  // File and FileParts do not depend on the mark flag, and they create the logs folder on demand.
  // They do not create folders named inside the file name, which is why the last call throws.
  LogUtil::File("plain.txt", "text");
  LogUtil::FileParts("parts.txt", {"a", "b", "c"});
  EXPECT_EQ(QvFileFunc::FileToString((logs() / "plain.txt").string()), "text");
  EXPECT_EQ(QvFileFunc::FileToString((logs() / "parts.txt").string()), "abc");
  EXPECT_THROW(LogUtil::File("no/such/folder.txt", "x"), Error);
}

TEST_F(LogUtilTest, NamesThatLeaveTheFolderAreRefusedAndAskingForItMakesNothing) {
  EXPECT_EQ(LogUtil::LogPath(), (package.path() / "data/logs/").string());
  EXPECT_FALSE(fs::exists(logs())) << "reading the folder's name creates nothing";
  // Both relative names resolve to data/x.txt, one level above logs: "a/../../x.txt" enters a,
  // then climbs twice. The absolute and the empty name are refused as well.
  for (const char* name : {"../x.txt", "a/../../x.txt", "/tmp/x.txt", ""}) {
    EXPECT_THROW(LogUtil::File(name, "x"), Error) << name;
  }
  EXPECT_FALSE(fs::exists(package.path() / "data/x.txt"));
  EXPECT_FALSE(fs::exists(package.path() / "x.txt"));
}

}  // namespace
}  // namespace ormo::core
