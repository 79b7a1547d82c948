/*
 * Breaks off the commit of a staged update at each of its file operations and checks that the next
 * boot finds either the old version or the new one whole. The turning point is a marker file:
 * before it is written a boot may leave the old version in place, and after that it must finish
 * the commit. A stop is made in two ways, by an exception from FailingFileOps or by killing a
 * child process. Each sweep first runs complete commits to count the operations and to find the
 * one that writes the marker, so the number of operations has to be the same for the same trees.
 */
#include "resources/update/staged_update.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "tests/support/failing_file_ops.h"
#include "tests/support/file_tree.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;
using test::FileTree;

// keep_1.ab has no staged counterpart, so it shows whether a commit spares files the update does
// not mention.
const FileTree kOld = {
    {"lua/kvscript64.bytes", "old scripts"},
    {"assetbundle/assetbundle.ab", "old manifest"},
    {"assetbundle/resource.json", "old list"},
    {"assetbundle/keep_1.ab", "kept bundle"},
};
// Three files replace old ones, and new_2.ab needs a folder that the update tree does not have
// yet.
const FileTree kStaged = {
    {"lua/kvscript64.bytes", "new scripts"},
    {"assetbundle/assetbundle.ab", "new manifest"},
    {"assetbundle/resource.json", "new list"},
    {"assetbundle/ui/new_2.ab", "new bundle"},
};

FileTree NewVersion() {
  FileTree tree = kOld;
  for (const auto& [path, content] : kStaged) tree[path] = content;
  return tree;
}

// The staged folder lies above the staged root, so removing it also takes away the folders in
// between.
StagedUpdatePaths PathsBelow(const fs::path& data) {
  return {data / "tempupdate/resources/android", data / "update/resources/android", data / "tempupdate"};
}

// The sweeps use one folder again and again, so whatever the previous stop left has to go first.
void Prepare(const fs::path& data) {
  fs::remove_all(data);
  test::WriteTree(data / "update/resources/android", kOld);
  test::WriteTree(data / "tempupdate/resources/android", kStaged);
}

// What a boot finds: the old version whole, or the new one whole with the staged folder gone.
void ExpectOneWholeVersion(const fs::path& data, bool mustBeNew, const std::string& context) {
  // This plays the next boot, with ordinary file operations that do not fail.
  const StagedUpdatePaths paths = PathsBelow(data);
  StagedUpdate(paths).CommitIfMarked();
  FileTree found = test::ReadTree(paths.updateRoot);
  // A commit that a boot finished leaves its marker in the update tree.
  found.erase(std::string(StagedUpdate::kMarker));
  // Only a complete match counts as new. A mixture of both versions falls to the other branch and
  // fails there against the old tree.
  if (found == NewVersion()) {
    EXPECT_THAT(test::ReadTree(paths.stagedFolder), testing::IsEmpty()) << context;
  } else {
    EXPECT_EQ(found, kOld) << context;
    EXPECT_FALSE(mustBeNew) << context << ": the marker was written, so the boot must finish the commit";
  }
}

// Runs the commit in a process of its own, which the parent kills at a chosen file operation. The child
// reports each operation on a pipe, and waits before the chosen one, so that the kill lands just there.
constexpr const char* kChildFolder = "ORMO_COMMIT_CHILD_FOLDER";
// The number of the pipe's write end, as text. The descriptor stays open across exec, so the
// number still holds in the new program.
constexpr const char* kChildPipe = "ORMO_COMMIT_CHILD_PIPE";
constexpr const char* kChildStop = "ORMO_COMMIT_CHILD_STOP";

// The initialiser runs before main, so a process started with the three variables carries out the
// commit and leaves before any test begins. In an ordinary run the variables are absent and this
// is just false. The exit codes tell the ends apart: 0 for a finished commit, 2 for an exception,
// 3 for a pipe that takes no byte; the parent's branch adds 4 for a failed exec.
const bool kChildDone = [] {
  const char* folder = std::getenv(kChildFolder);
  const char* pipe = std::getenv(kChildPipe);
  const char* stop = std::getenv(kChildStop);
  if (!folder || !pipe || !stop) return false;
  const int fd = std::atoi(pipe);
  const int stopAt = std::atoi(stop);
  test::FailingFileOps ops;
  ops.BeforeEach([fd, stopAt](int operation) {
    const char tick = 1;
    if (::write(fd, &tick, 1) != 1) ::_exit(3);
    // The byte is written before the wait, so the parent knows that the child has reached the
    // chosen operation. The long sleep only gives the kill time to arrive.
    if (operation == stopAt) std::this_thread::sleep_for(std::chrono::seconds(30));
  });
  try {
    StagedUpdate(PathsBelow(folder), ops).Commit();
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}();

int OperationsOfOneCommit(const fs::path& data) {
  Prepare(data);
  test::FailingFileOps counter;
  StagedUpdate(PathsBelow(data), counter).Commit();
  return counter.count();
}

int OperationsUntilMarked(const fs::path& data) {
  Prepare(data);
  test::FailingFileOps ops;
  int marked = 0;
  const StagedUpdatePaths paths = PathsBelow(data);
  ops.BeforeEach([&](int operation) {
    // The callback runs before an operation, so a marker first seen before operation 6 was written
    // by operation 5. The result stays 0 if the marker is never seen.
    if (!marked && fs::exists(paths.stagedRoot / StagedUpdate::kMarker)) marked = operation - 1;
  });
  StagedUpdate(paths, ops).Commit();
  return marked;
}

TEST(StagedUpdate, CommitReplacesFilesKeepsTheRestAndRemovesTheStagedFolder) {
  const fs::path data = test::FreshFolder("data");
  Prepare(data);
  const StagedUpdatePaths paths = PathsBelow(data);
  StagedUpdate update(paths);
  EXPECT_TRUE(update.IsStaged());
  EXPECT_FALSE(update.IsMarked());
  update.Commit();
  EXPECT_EQ(test::ReadTree(paths.updateRoot), NewVersion());
  EXPECT_FALSE(fs::exists(paths.stagedFolder));
  // The staged folder is gone, so a boot after a complete commit has nothing to finish.
  EXPECT_FALSE(update.CommitIfMarked());
  update.Commit();  // nothing staged: nothing happens
  EXPECT_EQ(test::ReadTree(paths.updateRoot), NewVersion());
}

TEST(StagedUpdate, ABootCommitBringsTheMarkerAlongAndUnfinishedTransfersNeverMove) {
  const fs::path data = test::FreshFolder("data");
  Prepare(data);
  const StagedUpdatePaths paths = PathsBelow(data);
  test::WriteTree(paths.stagedRoot, {{"finish", ""}, {"assetbundle/half_3.ab.temp", "cut short"}});
  StagedUpdate update(paths);
  EXPECT_TRUE(update.CommitIfMarked());
  FileTree expected = NewVersion();
  // Commit leaves no marker in the update tree, as the test above shows, but a commit done by
  // CommitIfMarked moves it across with the other files.
  expected["finish"] = "";
  EXPECT_EQ(test::ReadTree(paths.updateRoot), expected);
  EXPECT_FALSE(fs::exists(paths.stagedFolder));

  // A commit cut after its last move leaves empty folders, which are a leftover; a file is not.
  fs::create_directories(paths.stagedRoot / "assetbundle/ui");
  EXPECT_TRUE(update.IsEmptyLeftover());
  update.RemoveLeftover();
  EXPECT_FALSE(fs::exists(paths.stagedFolder));
  EXPECT_FALSE(update.IsEmptyLeftover());
  test::WriteTree(paths.stagedRoot, {{"assetbundle/resource.json", "a staged list"}});
  EXPECT_FALSE(update.IsEmptyLeftover());
}

TEST(StagedUpdate, BootLeavesAnUnmarkedStagedTreeAlone) {
  const fs::path data = test::FreshFolder("data");
  Prepare(data);
  EXPECT_FALSE(StagedUpdate(PathsBelow(data)).CommitIfMarked());
  EXPECT_EQ(test::ReadTree(data / "update/resources/android"), kOld);
  EXPECT_EQ(test::ReadTree(data / "tempupdate/resources/android"), kStaged);
}

TEST(StagedUpdate, LinksInTheStagedTreeNeverReachTheUpdateTree) {
  const fs::path data = test::FreshFolder("data");
  Prepare(data);
  const fs::path outside = data / "outside";
  test::WriteTree(outside, {{"precious.txt", "keep me"}});
  // One link leads to a folder and one to a file. Following either would bring outside content
  // into the update tree, and clearing the staged folder through the first could delete
  // precious.txt.
  fs::create_symlink(outside, data / "tempupdate/resources/android/lua/linked");
  fs::create_symlink(outside / "precious.txt", data / "tempupdate/resources/android/link.txt");
  StagedUpdate(PathsBelow(data)).Commit();
  EXPECT_EQ(test::ReadTree(data / "update/resources/android"), NewVersion());
  // symlink_status looks at the link itself, so a link whose target is missing would be noticed
  // too.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "update/resources/android/lua/linked")));
  EXPECT_EQ(test::ReadTree(outside), (FileTree{{"precious.txt", "keep me"}}));
  EXPECT_FALSE(fs::exists(data / "tempupdate"));
}

TEST(StagedUpdate, StoppedAtEachFileOperationTheNextBootFindsOneWholeVersion) {
  const fs::path data = test::FreshFolder("data");
  const int operations = OperationsOfOneCommit(data);
  const int marked = OperationsUntilMarked(data);
  // These two checks make sure that the sweep has stops on both sides of the marker, with at least
  // five operations after it.
  ASSERT_GT(marked, 0);
  ASSERT_GT(operations, marked + 4);
  for (int stop = 1; stop <= operations; ++stop) {
    Prepare(data);
    test::FailingFileOps ops;
    ops.FailAt(stop);
    EXPECT_THROW(StagedUpdate(PathsBelow(data), ops).Commit(), test::InjectedFailure);
    // If operation 5 writes the marker, a failure at 5 may leave either version, while from 6 on
    // only the new one is accepted.
    ExpectOneWholeVersion(data, stop > marked, fmt::format("commit stopped at operation {}", stop));
  }
}

TEST(StagedUpdate, ABootStoppedAtEachFileOperationIsFinishedByTheNextOne) {
  const fs::path data = test::FreshFolder("data");
  const int marked = OperationsUntilMarked(data);
  for (const int firstStop : {marked + 1, marked + 3, marked + 6}) {
    Prepare(data);
    test::FailingFileOps first;
    first.FailAt(firstStop);
    EXPECT_THROW(StagedUpdate(PathsBelow(data), first).Commit(), test::InjectedFailure);
    // The half-finished state is saved before the counting boot completes it, and restored for
    // each stop, since every boot changes it. The copy stands beside the data folder, so clearing
    // that folder does not touch it.
    const fs::path saved = data.string() + ".saved";
    fs::remove_all(saved);
    fs::copy(data, saved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    test::FailingFileOps counter;
    StagedUpdate(PathsBelow(data), counter).CommitIfMarked();
    for (int stop = 1; stop <= counter.count(); ++stop) {
      fs::remove_all(data);
      fs::copy(saved, data, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
      test::FailingFileOps boot;
      boot.FailAt(stop);
      EXPECT_THROW(StagedUpdate(PathsBelow(data), boot).CommitIfMarked(), test::InjectedFailure);
      // The first stop came after the marker was written, so the new version is required however
      // early the boot was cut.
      ExpectOneWholeVersion(data, true, fmt::format("commit stopped at {}, boot at {}", firstStop, stop));
    }
  }
}

TEST(StagedUpdate, AKilledCommittingProcessLeavesOneWholeVersion) {
  const fs::path data = test::FreshFolder("data");
  const int operations = OperationsOfOneCommit(data);
  const int marked = OperationsUntilMarked(data);
  // The extra round past the last operation covers a child that gets through the whole commit.
  for (int kill = 1; kill <= operations + 1; ++kill) {
    Prepare(data);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The strings are built before the fork because putenv keeps the pointer and makes no copy;
    // they must live until exec.
    const std::string folderVariable = std::string(kChildFolder) + "=" + data.string();
    const std::string pipeVariable = std::string(kChildPipe) + "=" + std::to_string(pipe[1]);
    const std::string stopVariable = std::string(kChildStop) + "=" + std::to_string(kill);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      ::putenv(const_cast<char*>(folderVariable.c_str()));
      ::putenv(const_cast<char*>(pipeVariable.c_str()));
      ::putenv(const_cast<char*>(stopVariable.c_str()));
      ::execl("/proc/self/exe", "staged_update_child", static_cast<char*>(nullptr));
      ::_exit(4);
    }
    ::close(pipe[1]);
    // The parent has closed its own write end, so read reports the end of the pipe once the child
    // is gone and cannot block for ever. For a kill at 3 the third byte means that operations 1
    // and 2 are done and 3 has not begun.
    int seen = 0;
    char tick;
    while (seen < kill && ::read(pipe[0], &tick, 1) == 1) ++seen;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipe[0]);
    // In the extra round the child may exit by itself before the signal comes, so its status is
    // left open.
    if (kill <= operations) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before operation " << kill;
    }
    // A kill before operation n leaves n - 1 operations done. With the marker written by operation
    // 5, a kill before 6 is still allowed either version, and from 7 on the new one is required.
    ExpectOneWholeVersion(data, kill > marked + 1, fmt::format("killed before operation {}", kill));
  }
}

}  // namespace
}  // namespace ormo::resources
