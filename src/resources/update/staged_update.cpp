/*
 * Moves a staged tree into the update tree one rename at a time, with a marker file standing for
 * the staged tree being complete. Commit writes the marker when it is not there yet, while
 * CommitIfMarked acts only on an existing one; both then share the same move and removal. Progress
 * lives on the disk alone, so a repeated run lists the staged tree afresh and moves what is still
 * there.
 */
#include "resources/update/staged_update.h"

#include <set>
#include <vector>

#include "engine/base/error.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;

struct StagedFile {
  fs::path from;
  fs::path to;
};

// The staged tree's regular files and folders, by their place in the update tree. Links are left out: they
// go with the staged folder and never reach the update tree.
struct StagedListing {
  std::vector<fs::path> folders;  // parents before children
  std::vector<StagedFile> files;
};

// Targets are rebased by relative path: stagedRoot/ui/a.ab becomes updateRoot/ui/a.ab. The marker
// and names ending in .temp are left out, so neither moves with the files.
StagedListing List(const fs::path& stagedRoot, const fs::path& updateRoot, const fs::path& marker) {
  StagedListing listing;
  std::error_code error;
  fs::recursive_directory_iterator it(stagedRoot, fs::directory_options::none, error), end;
  for (; !error && it != end; it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (error) break;
    const fs::path target = updateRoot / it->path().lexically_relative(stagedRoot);
    if (fs::is_directory(status)) {
      listing.folders.push_back(target);
    } else if (fs::is_regular_file(status) && it->path() != marker &&
               !it->path().native().ends_with(StagedUpdate::kPartial)) {
      listing.files.push_back({it->path(), target});
    }
  }
  // A partial listing must not pass for the whole: the caller would go on to drop the marker and
  // delete the files it missed.
  if (error) throw Error("cannot list the staged update {}: {}", stagedRoot.string(), error.message());
  return listing;
}

}  // namespace

StagedUpdate::StagedUpdate(StagedUpdatePaths paths, FileOps& ops) : paths_(std::move(paths)), ops_(ops) {}

fs::path StagedUpdate::Marker() const { return paths_.stagedRoot / kMarker; }

bool StagedUpdate::IsStaged() const {
  std::error_code error;
  return fs::is_directory(paths_.stagedRoot, error);
}

bool StagedUpdate::IsMarked() const {
  std::error_code error;
  return fs::is_regular_file(Marker(), error);
}

void StagedUpdate::Commit() {
  if (!IsStaged()) return;
  // A marker already there means an earlier commit may have moved some files, and it still vouches
  // for the rest.
  if (!IsMarked()) Mark();
  MoveIntoUpdateTree();
  RemoveStagedFolder(false);
}

bool StagedUpdate::CommitIfMarked() {
  if (!IsMarked()) return false;
  MoveIntoUpdateTree();
  RemoveStagedFolder(true);
  return true;
}

// A file at any depth, even a .temp one, makes this false, and so does a failed listing, so a
// folder that could not be read is not taken for empty.
bool StagedUpdate::IsEmptyLeftover() const {
  std::error_code error;
  if (!fs::is_directory(paths_.stagedFolder, error)) return false;
  fs::recursive_directory_iterator it(paths_.stagedFolder, fs::directory_options::none, error), end;
  for (; !error && it != end; it.increment(error)) {
    if (!it->is_directory(error)) return false;
  }
  return !error;
}

void StagedUpdate::RemoveLeftover() { RemoveTree(ops_, paths_.stagedFolder); }

void StagedUpdate::Mark() {
  // Each download was flushed as it landed; flushing again costs little and covers files staged otherwise.
  const StagedListing listing = List(paths_.stagedRoot, paths_.updateRoot, Marker());
  std::set<fs::path> folders;
  for (const StagedFile& file : listing.files) {
    ops_.SyncFile(file.from);
    folders.insert(file.from.parent_path());
  }
  // Contents first, then the folders holding their names, and only then the marker, which could
  // otherwise survive a crash that lost a file it vouches for.
  for (const fs::path& folder : folders) ops_.SyncDirectory(folder);
  ops_.CreateEmptyFile(Marker());
  ops_.SyncDirectory(paths_.stagedRoot);
}

void StagedUpdate::MoveIntoUpdateTree() {
  const StagedListing listing = List(paths_.stagedRoot, paths_.updateRoot, Marker());
  ops_.CreateDirectories(paths_.updateRoot);
  std::set<fs::path> parents;
  for (const fs::path& folder : listing.folders) {
    ops_.CreateDirectories(folder);
    parents.insert(folder.parent_path());
  }
  for (const fs::path& parent : parents) ops_.SyncDirectory(parent);

  std::set<fs::path> touched;
  for (const StagedFile& file : listing.files) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(file.to, error))) {
      throw Error("cannot commit {}: a folder stands under that name", file.to.string());
    }
    ops_.Rename(file.from, file.to);
    touched.insert(file.to.parent_path());
  }
  // The moves must be on disk before the marker that makes a later boot redo them goes.
  for (const fs::path& folder : touched) ops_.SyncDirectory(folder);
}

// The marker leaves first, and that is flushed before the tree is deleted, so a deletion cut short
// leaves no marker beside a half-removed tree.
void StagedUpdate::RemoveStagedFolder(bool keepMarker) {
  if (keepMarker) {
    ops_.Rename(Marker(), paths_.updateRoot / kMarker);
  } else {
    ops_.RemoveFile(Marker());
  }
  ops_.SyncDirectory(paths_.stagedRoot);
  RemoveTree(ops_, paths_.stagedFolder);
}

}  // namespace ormo::resources
