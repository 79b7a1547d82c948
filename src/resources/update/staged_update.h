// The commit of a staged update: the files of the temporary update tree replace those of the update tree.
//
// The marker "finish" in the staged tree vouches that the tree is complete. It is written, after every staged
// file has been flushed, before the first file moves, and it is kept until every other file has moved, so a
// boot after a crash, a kill or a full disk at any moment finishes the job (CommitIfMarked). Without the
// marker a staged tree is never moved: the boot runs the old version whole. Every move is one rename, and the
// update tree's folders are made before the first rename, so a full disk stops a commit before it has changed
// the update tree.
//
// Works on the caller's thread; one commit at a time per set of paths.
#pragma once

#include <filesystem>
#include <string_view>

#include "resources/files/file_ops.h"

namespace ormo::resources {

struct StagedUpdatePaths {
  std::filesystem::path stagedRoot;    // the temporary update tree, which mirrors the update tree
  std::filesystem::path updateRoot;    // the update tree
  std::filesystem::path stagedFolder;  // the folder above the staged tree, removed once the commit is done
};

class StagedUpdate {
 public:
  static constexpr std::string_view kMarker = "finish";
  // A transfer writes its file under the final name and this suffix until the content checks out; such a
  // file is never committed.
  static constexpr std::string_view kPartial = ".temp";

  explicit StagedUpdate(StagedUpdatePaths paths, FileOps& ops = FileOps::System());

  bool IsStaged() const;
  bool IsMarked() const;

  // Vouches for the staged tree and commits it. Nothing when there is no staged tree. Raises an Error on a
  // failure; the marker then stays when it was written, and the next CommitIfMarked finishes the job.
  void Commit();

  // The boot's part: finishes a commit that the marker vouches for, the marker joining the update tree with
  // the other files. Answers whether there was one.
  bool CommitIfMarked();

  // Whether the staged folder holds no file at all: what a commit cut short after its last move leaves.
  bool IsEmptyLeftover() const;
  void RemoveLeftover();

 private:
  std::filesystem::path Marker() const;
  void Mark();
  void MoveIntoUpdateTree();
  void RemoveStagedFolder(bool keepMarker);

  StagedUpdatePaths paths_;
  FileOps& ops_;
};

}  // namespace ormo::resources
