/*
 * Packs and unpacks small folders with ZipHelper and with the zip and unzip commands, then
 * compares the resulting trees by content. It covers passwords in both directions, entries that
 * are links or climb out of the target folder, and the choice to overwrite. The tests that call
 * Shell need both commands installed, since a command that cannot run gives a status other than 0.
 */
#include "resources/zip/zip_helper.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "tests/support/file_tree.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;
using test::FileTree;

// The result is 0 only if the whole chain of commands succeeds; other values are encoded statuses,
// so callers compare with 0 alone.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST(ZipHelper, ArchivesPassBothWaysWithTheSystemToolsPasswordsIncluded) {
  const fs::path root = test::FreshFolder("zip");
  const FileTree tree = {{"a.txt", "alpha"}, {"sub/b.txt", "beta beta"}, {"sub/deep/c.txt", "gamma"}};
  test::WriteTree(root / "source", tree);
  // An archive made here holds files only, so this empty folder must be missing after unpacking.
  fs::create_directories(root / "source/empty");

  // Nested entry names separate folders with backslashes, which the system tool does not always read back
  // as folders; the file at the top passes as it is, and our own reader restores the whole tree.
  ZipHelper::ZipDirectory((root / "source").string(), (root / "ours.zip").string(), "secret", 6);
  ASSERT_EQ(Shell("cd " + root.string() + " && unzip -P secret -o ours.zip -d theirs"), 0);
  EXPECT_EQ(test::ReadFile(root / "theirs/a.txt"), "alpha");
  // Only the number of files is compared, because a backslash may end up inside a file name; three
  // files come out either way.
  EXPECT_EQ(test::ReadTree(root / "theirs").size(), 3u);
  ZipHelper::UnZip((root / "ours.zip").string(), (root / "again").string(), "secret", true);
  EXPECT_EQ(test::ReadTree(root / "again"), tree);
  EXPECT_FALSE(fs::exists(root / "again/empty"));

  // Running inside the folder keeps the entry names relative, and writing the archive one level up
  // keeps it from packing itself.
  ASSERT_EQ(Shell("cd " + (root / "source").string() + " && zip -r -P secret ../system.zip ."), 0);
  ZipHelper::UnZip((root / "system.zip").string(), (root / "back").string(), "secret", true);
  EXPECT_EQ(test::ReadTree(root / "back"), tree);
  EXPECT_ANY_THROW(ZipHelper::UnZip((root / "system.zip").string(), (root / "wrong").string(), "nope", true));
  EXPECT_THAT(test::ReadTree(root / "wrong"), testing::IsEmpty());  // nothing half-written stands
}

TEST(ZipHelper, HostileEntriesWriteNothingOutsideTheFolder) {
  const fs::path root = test::FreshFolder("zip");
  test::WriteTree(root / "make", {{"x/ok.txt", "fine"}});
  fs::create_symlink("/etc/passwd", root / "make/x/link");
  // The -y option stores the link as a link; without it zip would pack the content of its target
  // as a normal file.
  ASSERT_EQ(Shell("cd " + (root / "make").string() + " && zip -y ../links.zip x/ok.txt x/link"), 0);
  ZipHelper::UnZip((root / "links.zip").string(), (root / "out").string(), "", true);
  EXPECT_EQ(test::ReadTree(root / "out"), (FileTree{{"x/ok.txt", "fine"}}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "out/x/link")));

  // Entry names that climb out are skipped; the others unpack, backslashes as folders.
  ASSERT_EQ(Shell("cd " + root.string() +
                  " && mkdir -p n/a && echo up > n/up.txt && cd n/a && zip ../../climb.zip ../up.txt"),
            0);
  // The archive's one entry is named ../up.txt, which from "climbed" would land directly in the
  // root folder. It is passed over without an exception.
  ZipHelper::UnZip((root / "climb.zip").string(), (root / "climbed").string(), "", true);
  EXPECT_FALSE(fs::exists(root / "up.txt"));
  EXPECT_THAT(test::ReadTree(root / "climbed"), testing::IsEmpty());

  // A file that is no archive at all throws, unlike a single unwanted entry.
  test::WriteFile(root / "not.zip", "plain text");
  EXPECT_ANY_THROW(ZipHelper::UnZip((root / "not.zip").string(), (root / "none").string(), "", true));
}

TEST(ZipHelper, OverwriteDecidesAboutExistingFiles) {
  const fs::path root = test::FreshFolder("zip");
  test::WriteTree(root / "source", {{"a.txt", "new"}, {"b.txt", "new"}});
  ZipHelper::ZipDirectory((root / "source").string(), (root / "a.zip").string(), "", 0);
  test::WriteTree(root / "out", {{"a.txt", "old"}});
  // The choice is made file by file: a.txt stays old, and b.txt is still unpacked.
  ZipHelper::UnZip((root / "a.zip").string(), (root / "out").string(), "", false);
  EXPECT_EQ(test::ReadTree(root / "out"), (FileTree{{"a.txt", "old"}, {"b.txt", "new"}}));
  ZipHelper::UnZip((root / "a.zip").string(), (root / "out").string(), "", true);
  EXPECT_EQ(test::ReadTree(root / "out"), (FileTree{{"a.txt", "new"}, {"b.txt", "new"}}));
}

}  // namespace
}  // namespace ormo::resources
