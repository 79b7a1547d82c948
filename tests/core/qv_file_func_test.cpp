#include "core/files/qv_file_func.h"

#include <gmock/gmock.h>

#include <fstream>

#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "tests/core/test_folder.h"

namespace ormo::core {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class QvFileFuncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    listener =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
    engine::Log::SetEnabled(false);
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener);
    engine::Log::SetEnabled(true);
    ResetGlobals();
  }

  std::string Path(const std::string& relative) const { return (root.path() / relative).string(); }
  void Write(const std::string& relative, std::string_view text) const {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) const { return QvFileFunc::FileToString(Path(relative)); }

  TestFolder root;
  std::vector<std::string> log;
  int listener = 0;
};

TEST_F(QvFileFuncTest, TestsAndListings) {
  Write("top.log", "");
  Write("top.txt", "");
  Write("sub/deep.log", "");
  fs::create_directories(Path("sub/empty"));

  EXPECT_THAT(QvFileFunc::GetFileNames(Path("")), ElementsAre(Path("top.log"), Path("top.txt")));
  EXPECT_THAT(QvFileFunc::GetFileNames(Path(""), "*.log", true),
              ElementsAre(Path("sub/deep.log"), Path("top.log")));
  EXPECT_THAT(QvFileFunc::GetDirectories(Path(""), "*", true), ElementsAre(Path("sub"), Path("sub/empty")));
  EXPECT_THAT(QvFileFunc::FindAllFiles(Path(""), "*.log", false),
              ElementsAre(Path("top.log"), Path("sub/deep.log")));
  EXPECT_EQ(QvFileFunc::GetFilesCount(Path("")), 3);
  EXPECT_THROW(QvFileFunc::GetFileNames(Path("missing")), Error);

  EXPECT_FALSE(QvFileFunc::Contains(Path("sub/empty"), "*.log", false));
  Write("sub/empty/../only.bin", "");
  EXPECT_FALSE(QvFileFunc::Contains(Path(""), "*.bin", false)) << "a match in a subfolder only";
  EXPECT_TRUE(QvFileFunc::Contains(Path(""), "*.bin", true));
  EXPECT_FALSE(QvFileFunc::Contains(Path("missing"), "*", false));
  EXPECT_THAT(log, ElementsAre(HasSubstr("FileUtil:Contains();Common")));

  EXPECT_TRUE(QvFileFunc::IsEmptyDirectory(Path("sub/empty")));
  EXPECT_FALSE(QvFileFunc::IsEmptyDirectory(Path("sub")));
  EXPECT_TRUE(QvFileFunc::IsEmptyDirectory(Path("missing")));
  EXPECT_THAT(log.back(), HasSubstr("FileUtil:IsEmptyDirectory;Common"));
}

TEST_F(QvFileFuncTest, PatternsAndNames) {
  struct Case {
    std::string_view name, pattern;
    bool matches;
  };
  for (const Case& c :
       {Case{"log_1.log", "*.log", true}, Case{"a.logx", "*.log", false}, Case{"abc", "a?c", true},
        Case{"ac", "a?c", false}, Case{"aXbXc", "a*b*c", true}, Case{"", "*", true}}) {
    EXPECT_EQ(QvFileFunc::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
  EXPECT_EQ(QvFileFunc::GetFileName("a/b/archive.tar.gz"), "archive.tar.gz");
  EXPECT_EQ(QvFileFunc::GetFileNameNoExtension("a/b/archive.tar.gz"), "archive");
  EXPECT_EQ(QvFileFunc::GetFileNameNoExtension("a/.config"), "");
  EXPECT_EQ(QvFileFunc::GetFileNameNoExtension("readme"), "readme");
  EXPECT_EQ(QvFileFunc::GetExtension("a/archive.tar.gz"), ".gz");
  EXPECT_EQ(QvFileFunc::GetExtension("a.b/readme"), "");
  EXPECT_EQ(QvFileFunc::GetDiretoryName("a/b/"), "b");
}

TEST_F(QvFileFuncTest, ReadsAndWrites) {
  const std::vector<std::uint8_t> first{1, 2, 3};
  QvFileFunc::CreateFile(Path("data.bin"), first);
  QvFileFunc::CreateFile(Path("data.bin"), std::vector<std::uint8_t>{9});
  EXPECT_THAT(QvFileFunc::FileToBytes(Path("data.bin")), ElementsAre(1, 2, 3)) << "an existing file stays";

  fs::permissions(Path("data.bin"), fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_THAT(QvFileFunc::FileToBytes(Path("data.bin")), ElementsAre(1, 2, 3)) << "read-only is readable";
  EXPECT_THROW(QvFileFunc::FileToBytes(Path("missing")), Error);

  QvFileFunc::WriteText(Path("text.txt"), "one\r\ntwo\n");
  QvFileFunc::AppendText(Path("text.txt"), "three");
  EXPECT_EQ(Read("text.txt"), "one\r\ntwo\nthree");
  EXPECT_EQ(QvFileFunc::GetLineCount(Path("text.txt")), 3);
  EXPECT_TRUE(QvFileFunc::CreateFile(Path("text.txt"), "new", "UTF-8"));
  EXPECT_EQ(Read("text.txt"), "new");
  EXPECT_THROW(QvFileFunc::CreateFile(Path("text.txt"), "x", "latin1"), Error);
  QvFileFunc::ClearFile(Path("text.txt"));
  EXPECT_EQ(QvFileFunc::GetFileSize(Path("text.txt")), 0);

  const std::vector<std::uint8_t> kilo(2048, 7);
  EXPECT_TRUE(QvFileFunc::Save(Path("saved"), std::span<const std::uint8_t>(kilo)));
  EXPECT_DOUBLE_EQ(QvFileFunc::GetFileSizeByKB(Path("saved")), 2.0);
  EXPECT_TRUE(QvFileFunc::Save(Path("saved"), std::nullopt));
  EXPECT_FALSE(fs::exists(Path("saved")));
  Logger::ENABLE_NORMAL = true;
  EXPECT_FALSE(QvFileFunc::Save(Path("no/such/folder/file"), std::span<const std::uint8_t>(kilo)));
  EXPECT_THAT(log, ElementsAre(HasSubstr("cannot be opened")));
}

TEST_F(QvFileFuncTest, MoveReplacesWithoutLosingTheTarget) {
  Write("src/a.txt", "new");
  Write("dst/a.txt", "old");
  QvFileFunc::Move(Path("src/a.txt"), Path("dst"));
  EXPECT_EQ(Read("dst/a.txt"), "new");
  EXPECT_FALSE(fs::exists(Path("src/a.txt")));

  // A missing source or a move onto itself leaves the target as it was.
  EXPECT_ANY_THROW(QvFileFunc::Move(Path("src/a.txt"), Path("dst")));
  EXPECT_EQ(Read("dst/a.txt"), "new");
  QvFileFunc::Move(Path("dst/a.txt"), Path("dst"));
  EXPECT_EQ(Read("dst/a.txt"), "new");

  QvFileFunc::Move(Path("dst/a.txt"), Path("nowhere"));
  EXPECT_TRUE(fs::exists(Path("dst/a.txt"))) << "no folder, no move";
}

TEST_F(QvFileFuncTest, MoveAndCopyTrees) {
  Write("from/a/b.txt", "fresh");
  Write("from/top.txt", "top");
  Write("to/a/b.txt", "stale");
  Write("to/keep.txt", "keep");

  EXPECT_TRUE(QvFileFunc::CopyDirectory(Path("from"), Path("copy")));
  EXPECT_EQ(Read("copy/a/b.txt"), "fresh");

  EXPECT_TRUE(QvFileFunc::MoveDirectory(Path("from"), Path("to")));
  EXPECT_EQ(Read("to/a/b.txt"), "fresh");
  EXPECT_EQ(Read("to/top.txt"), "top");
  EXPECT_EQ(Read("to/keep.txt"), "keep");
  EXPECT_TRUE(fs::is_directory(Path("from/a")));
  EXPECT_TRUE(QvFileFunc::IsEmptyDirectory(Path("from/a")));

  // A level that fails is logged and reported; the others still move.
  Write("again/x/one.txt", "1");
  Write("again/y/two.txt", "2");
  Write("blocked/x", "a file where a folder must go");
  Logger::ENABLE_ERROR = true;
  EXPECT_FALSE(QvFileFunc::MoveDirectory(Path("again"), Path("blocked")));
  EXPECT_EQ(Read("blocked/y/two.txt"), "2");
  EXPECT_TRUE(fs::exists(Path("again/x/one.txt")));
  EXPECT_THAT(log, ElementsAre(HasSubstr("拷贝文件夹出错")));
}

// A copy or move into the folder itself, or below it, would walk its own output for ever; a path with a NUL
// would list a shorter path than it names. Both are refused before anything changes.
TEST_F(QvFileFuncTest, ATreeIntoItselfAndPathsWithANulAreRefused) {
  Write("tree/a/b.txt", "b");
  Logger::ENABLE_ERROR = true;
  EXPECT_FALSE(QvFileFunc::CopyDirectory(Path("tree"), Path("tree/a/inner")));
  EXPECT_FALSE(QvFileFunc::MoveDirectory(Path("tree"), Path("tree/./")));
  EXPECT_FALSE(fs::exists(Path("tree/a/inner")));
  EXPECT_EQ(Read("tree/a/b.txt"), "b");
  EXPECT_THAT(log, ElementsAre(HasSubstr("the target lies inside the source"),
                               HasSubstr("the target lies inside the source")));
  const std::string nul = Path("tree") + std::string(1, '\0') + "x";
  EXPECT_THROW(QvFileFunc::GetFileNames(nul), Error);
  EXPECT_THROW(QvFileFunc::EnumFile(
                   nul, [](const std::string&) {}, true),
               Error);
  EXPECT_THROW(QvFileFunc::WriteText(nul, "x"), Error);
  EXPECT_FALSE(QvFileFunc::CopyDirectory(nul, Path("copy")));
  EXPECT_FALSE(fs::exists(Path("copy")));
}

TEST_F(QvFileFuncTest, DeleteNeverFollowsLinks) {
  Write("outside/precious.txt", "keep me");
  Write("tree/a/file.txt", "x");
  fs::create_directory_symlink(Path("outside"), Path("tree/a/link"));
  fs::create_symlink(Path("outside/precious.txt"), Path("tree/file-link"));
  int deleted = 0;
  QvFileFunc::DeleteDirectory(Path("tree"), [&] { ++deleted; });
  EXPECT_FALSE(fs::exists(Path("tree")));
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(Read("outside/precious.txt"), "keep me");
  QvFileFunc::DeleteDirectory(Path("tree"));  // missing: nothing
}

TEST_F(QvFileFuncTest, AFailedNestedDeleteLeavesTheFolderAndRaises) {
  Write("tree/inner/one.txt", "1");
  Write("tree/inner/two.txt", "2");
  int calls = 0;
  const auto failing = [&] {
    if (++calls == 1) throw Error("refused");
  };
  EXPECT_ANY_THROW(QvFileFunc::DeleteDirectory(Path("tree"), failing));
  EXPECT_THAT(log, ElementsAre(HasSubstr("Delete file failed: "), "refused"));
  EXPECT_TRUE(fs::exists(Path("tree/inner/two.txt")));
}

TEST_F(QvFileFuncTest, ClearAndEnumerate) {
  Write("tree/a.txt", "");
  Write("tree/sub/b.txt", "");
  Write("tree/sub/deeper/c.txt", "");
  std::vector<std::string> seen;
  const auto record = [&](const std::string& path) {
    seen.push_back(fs::relative(path, Path("tree")).string());
  };

  QvFileFunc::EnumFile(Path("tree"), record, true);
  EXPECT_THAT(seen, ElementsAre("a.txt", "sub", "sub/b.txt", "sub/deeper", "sub/deeper/c.txt"));
  seen.clear();
  QvFileFunc::EnumFile(Path("tree"), record, false);
  EXPECT_THAT(seen, ElementsAre("a.txt"));
  seen.clear();
  QvFileFunc::EnumDirectory(Path("tree"), record);
  EXPECT_THAT(seen, ElementsAre("sub/deeper", "sub", "."));

  QvFileFunc::ClearDirectory(Path("tree"));
  EXPECT_TRUE(fs::is_directory(Path("tree")));
  EXPECT_THAT(QvFileFunc::GetDirectories(Path("tree")), IsEmpty());
  EXPECT_THAT(QvFileFunc::GetFileNames(Path("tree")), IsEmpty());
}

}  // namespace
}  // namespace ormo::core
