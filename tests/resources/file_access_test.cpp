/*
 * Checks the file helpers: guessing a text's encoding from its bytes, reading from the package or
 * from disk, unwrapping, and moving, copying, deleting and walking whole trees. The encoding tests
 * work on bytes in memory, while the others use the device fixture, which offers a data folder, a
 * package tree and the captured log. Most of them lay out a small tree, run one helper and compare
 * the complete tree afterwards, so that a file lost or left over shows up too. The log counts as
 * part of the result: some helpers must stay silent, others must record the failure they
 * swallowed.
 */
#include <gmock/gmock.h>

#include "resources/files/file_util.h"
#include "resources/files/loader_util.h"
#include "tests/resources/device_fixture.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;
using test::FileTree;

// Taking int lets characters and values such as 0xFF stand in one list. The cast keeps the low
// eight bits, so values should stay within 0 to 255.
Bytes Of(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// The number of leading one bits in a lead byte gives the length of the character. 0xE4 is 1110
// 0100, so two continuation bytes of the form 10xxxxxx must follow. Only this pattern counts: C0
// 80 passes, although strict UTF-8 forbids it.
TEST(Utf8SniffTest, LeadAndContinuationBytesDecide) {
  const struct {
    Bytes bytes;
    bool utf8;
  } cases[] = {
      {{}, true},
      {Of({'a', 'b'}), true},
      {Of({0xC0, 0x80}), true},
      {Of({0xE4, 0xB8, 0xAD}), true},
      {Of({0xFF}), false},                    // seven leading ones
      {Of({0x80}), false},                    // a continuation byte with no lead
      {Of({0xE4, 0x41, 0x41}), false},        // a lead followed by plain text
      {Of({0xFE, 0xFF, 0x00, 0x61}), false},  // UTF-16 text
  };
  for (const auto& [bytes, utf8] : cases) EXPECT_EQ(FileUtil::IsUTF8Bytes(bytes), utf8);
  // The text ends inside a character: E4 asks for two more bytes and gets one. That raises an
  // error instead of answering false, so callers have to expect both.
  EXPECT_THAT([] { FileUtil::IsUTF8Bytes(Of({0xE4, 0xB8})); }, testing::ThrowsMessage<Error>("wrong fat"));
}

// The first two rows are the same character, U+4E2D, in both byte orders, told apart by the mark
// in front. Without a mark, A0 is a continuation byte with no lead, so the text is not UTF-8 and
// falls to Default.
TEST(Utf8SniffTest, ByteOrderMarksAloneDecideUtf16) {
  EXPECT_EQ(FileUtil::GetEncodingType(Of({0xFE, 0xFF, 0x4E, 0x2D})), TextEncoding::BigEndianUnicode);
  EXPECT_EQ(FileUtil::GetEncodingType(Of({0xFF, 0xFE, 0x2D, 0x4E})), TextEncoding::Unicode);
  EXPECT_EQ(FileUtil::GetEncodingType(Of({0xEF, 0xBB, 0xBF, 'a'})), TextEncoding::UTF8);
  EXPECT_EQ(FileUtil::GetEncodingType(Of({0xA0, 'a'})), TextEncoding::Default);
}

using FileAccessTest = DeviceTest;

// The same helpers have to serve both places, choosing the way to read by the path alone.
TEST_F(FileAccessTest, PackagePathsAreReadThroughTheHostAndOthersFromDisk) {
  test::WriteFile(PackageTree() / "config/game.json", "{\"a\":1}");
  // The file starts with the UTF-8 byte order mark, which ReadAllText must drop: only "text" comes
  // back below.
  test::WriteFile(data / "plain.txt", "\xEF\xBB\xBFtext");
  const std::string packaged = (PackageTree() / "config/game.json").string();
  // Both classes have their own Exists, and the loop holds them to the same answers.
  for (const auto exists : {&FileUtil::Exists, &LoaderUtil::Exists}) {
    EXPECT_TRUE(exists(packaged));
    EXPECT_FALSE(exists((PackageTree() / "config/none.json").string()));
    EXPECT_TRUE(exists((data / "plain.txt").string()));
  }
  EXPECT_EQ(FileUtil::ReadAllText(packaged), "{\"a\":1}");
  EXPECT_EQ(FileUtil::ReadAllText((data / "plain.txt").string()), "text");
  const auto bytes = LoaderUtil::ReadAllBytes(packaged);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "{\"a\":1}");
  // Takes a path inside the package's assets instead of a full one, and has to reach the same
  // file.
  EXPECT_EQ(FileUtil::ReadBytesStreamAsset("resources/android/config/game.json"), bytes);
  EXPECT_EQ(FileUtil::ReadBytesStreamAsset("resources/android/config/none.json"), std::nullopt);

  // Missing files are no failure: nothing comes back and nothing is logged.
  EXPECT_EQ(FileUtil::ReadAllBytes((PackageTree() / "none.bin").string()), std::nullopt);
  EXPECT_EQ(LoaderUtil::ReadAllBytes((data / "none.bin").string()), std::nullopt);
  // Covers the whole test, so the lookups of missing files further up must have been silent as
  // well.
  EXPECT_THAT(Records(), testing::IsEmpty());
}

// Reading has to recognize by itself whether a file is wrapped: the wrapped and the plain file
// both give the same payload.
TEST_F(FileAccessTest, WrappedFilesUnwrapWithTheDefaultKey) {
  const Bytes payload(2000, 'x');
  const Bytes wrapped = QvEncryptDecryptTool::Encrypt(payload, 7, QvEncryptDecryptTool::Key);
  FileUtil::WriteAllBytes((data / "wrapped.bytes").string(), wrapped);
  FileUtil::WriteAllBytes((data / "plain.bytes").string(), payload);
  // The reader is told neither the 7 nor the key used for wrapping.
  EXPECT_EQ(FileUtil::ReadEncryptByte((data / "wrapped.bytes").string()), payload);
  EXPECT_EQ(FileUtil::ReadEncryptByte((data / "plain.bytes").string()), payload);
  EXPECT_EQ(FileUtil::DecodeDLL(FileUtil::EncodeDLL(payload)), payload);
  EXPECT_EQ(FileUtil::MD5File((data / "plain.bytes").string()), FileUtil::MD5Bytes(payload));
  // A missing file gives an empty text rather than an error, so a caller can compare it with a
  // digest and find no match.
  EXPECT_EQ(FileUtil::MD5File((data / "none.bytes").string()), "");
}

// The move merges into an existing target: files of the same name are replaced, others stay, and
// missing subfolders are made.
TEST_F(FileAccessTest, MoveDirectoryPutsEverythingInsideTheTarget) {
  test::WriteTree(data / "from", {{"a.txt", "new a"}, {"sub/b.txt", "b"}});
  test::WriteTree(data / "to", {{"a.txt", "old a"}, {"kept.txt", "k"}});
  FileUtil::MoveDirectory((data / "from").string(), (data / "to").string());
  EXPECT_EQ(test::ReadTree(data / "to"),
            (FileTree{{"a.txt", "new a"}, {"kept.txt", "k"}, {"sub/b.txt", "b"}}));
  EXPECT_TRUE(fs::is_directory(data / "from/sub"));  // emptied folders stay
  // ReadTree lists files, so it is empty here even though the folder from/sub still exists.
  EXPECT_THAT(test::ReadTree(data / "from"), testing::IsEmpty());
}

TEST_F(FileAccessTest, MoveFileWithoutASourceChangesNothing) {
  test::WriteFile(data / "target.txt", "kept");
  // The target must not be cleared before the source is known to exist.
  FileUtil::MoveFile((data / "missing.txt").string(), (data / "target.txt").string());
  // Both names lead to the same file. Removing the target first would destroy the source, so this
  // has to change nothing.
  FileUtil::MoveFile((data / "target.txt").string(), (data / "./target.txt").string());
  EXPECT_EQ(test::ReadFile(data / "target.txt"), "kept");
  test::WriteFile(data / "source.txt", "moved");
  FileUtil::MoveFile((data / "source.txt").string(), (data / "target.txt").string());
  // One file is left in the whole folder: the old target was replaced and the source is gone.
  EXPECT_EQ(test::ReadTree(data), (FileTree{{"target.txt", "moved"}}));
}

TEST_F(FileAccessTest, CopiesStopOrGoOnAtAnExistingTarget) {
  test::WriteTree(data / "src", {{"a.txt", "a"}, {"b.txt", "b"}, {".DS_Store", "x"}});
  test::WriteTree(data / "dst", {{"a.txt", "old"}});
  // The target already holds a.txt, and this copy refuses to overwrite it.
  EXPECT_THROW(FileUtil::CopyDirectory((data / "src").string(), (data / "dst").string()), std::exception);
  FileUtil::SafeCopyDirectory((data / "src").string(), (data / "dst").string());
  // The lenient copy leaves the existing a.txt alone and goes on to the rest. It also brings
  // .DS_Store along, which the strict copy below leaves out.
  EXPECT_EQ(test::ReadTree(data / "dst"), (FileTree{{".DS_Store", "x"}, {"a.txt", "old"}, {"b.txt", "b"}}));
  EXPECT_FALSE(Records().empty());  // the failed copy was logged

  FileUtil::CopyDirectory((data / "src").string(), (data / "fresh").string());
  EXPECT_EQ(test::ReadTree(data / "fresh"), (FileTree{{"a.txt", "a"}, {"b.txt", "b"}}));
}

// One delete removes the files and keeps the folder structure, the other removes the subfolders
// too but leaves the top folder.
TEST_F(FileAccessTest, DeletesLeaveFoldersOrRemoveThem) {
  const FileTree tree = {{"a.txt", "a"}, {"sub/b.txt", "b"}, {"sub/deeper/c.txt", "c"}};
  test::WriteTree(data / "keep", tree);
  FileUtil::DeleteDirectory((data / "keep").string());
  EXPECT_THAT(test::ReadTree(data / "keep"), testing::IsEmpty());
  EXPECT_TRUE(fs::is_directory(data / "keep/sub/deeper"));

  test::WriteTree(data / "gone", tree);
  FileUtil::SafeDeleteDirectory((data / "gone").string());
  // is_empty raises an error for a path that does not exist, so this also shows that the folder
  // itself is still there.
  EXPECT_TRUE(fs::is_empty(data / "gone"));
}

TEST_F(FileAccessTest, WalksVisitFilesBeforeSubfoldersAndSurviveAFailingHandler) {
  test::WriteTree(data / "walk", {{"b.ab", ""}, {"a.txt", ""}, {"sub/c.ab", ""}, {"sub/d.ab", ""}});
  std::vector<std::string> seen;
  // The extension is given without its dot. The file a.txt does not match and is never passed to
  // the handler.
  FileUtil::RecursionFileExecute((data / "walk").string(), "ab", [&](const std::string& file) {
    seen.push_back(fs::path(file).lexically_relative(data / "walk").string());
    // Throws on the second call, at sub/c.ab. The walk has to log this and still reach sub/d.ab.
    if (seen.size() == 2) throw Error("refused");
  });
  // The order counts: b.ab at the top comes before anything in the subfolder.
  EXPECT_THAT(seen, testing::ElementsAre("b.ab", "sub/c.ab", "sub/d.ab"));
  EXPECT_TRUE(Logged("[LogError] RecursionFileExecute Error :"));

  std::vector<std::string> files;
  FileUtil::GetAllFiles(files, (data / "walk").string());
  EXPECT_EQ(files.size(), 4u);
  // Only the last extension is cut off, so the dot inside b.c stays.
  EXPECT_EQ(FileUtil::RemoveExpandName("a/b.c.d"), "a/b.c");
  EXPECT_EQ(FileUtil::GetFileNameBySring("a/b/c.txt"), "c.txt");
}

TEST_F(FileAccessTest, EncodingConversionKeepsTheText) {
  const std::string text = "\xE4\xB8\xAD\xE6\x96\x87 text";  // "中文 text"
  test::WriteFile(data / "utf8.txt", text);
  FileUtil::ConvertFileEncoding((data / "utf8.txt").string(), (data / "utf16.txt").string(),
                                TextEncoding::Unicode);
  const std::string utf16 = test::ReadFile(data / "utf16.txt");
  ASSERT_GE(utf16.size(), 2u);
  // FF FE marks little-endian UTF-16. The first character, U+4E2D, follows as 2D 4E, so the third
  // byte is 2D.
  EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");
  // A UTF-16 file whose third byte is neither 00 nor 41 must still be read as UTF-16.
  FileUtil::ConvertFileEncoding((data / "utf16.txt").string(), "", TextEncoding::UTF8);
  // The empty target path above means that the file is converted in place, so the same name is
  // read again.
  const std::string back = test::ReadFile(data / "utf16.txt");
  // Searches for the text instead of comparing the whole file, because a byte order mark may stand
  // in front of it.
  EXPECT_NE(back.find(text), std::string::npos);
}

}  // namespace
}  // namespace ormo::resources
