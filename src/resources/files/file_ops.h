// The file-system operations that change what stands on disk, behind one interface, so that the code which
// must survive a crash at any moment (the commit of a staged update, the move of a verified download into
// place) can be run by tests against a layer that fails at a chosen operation.
//
// Every operation either completes or raises an Error naming the path and the reason. The system layer is
// stateless: any thread may use it.
#pragma once

#include <filesystem>

namespace ormo::resources {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // Creates the folder with its missing parents; an existing folder is no error.
  virtual void CreateDirectories(const std::filesystem::path& folder) = 0;
  // Puts `from` under the name `to` in one step, replacing a file of that name. Both lie on one volume.
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes a file or a link (never what a link points to); a missing one is no error.
  virtual void RemoveFile(const std::filesystem::path& file) = 0;
  // Removes an empty folder; a missing one is no error.
  virtual void RemoveDirectory(const std::filesystem::path& folder) = 0;
  // Creates an empty file, or empties an existing one, and flushes it to disk.
  virtual void CreateEmptyFile(const std::filesystem::path& file) = 0;
  // Flushes the file's content to disk.
  virtual void SyncFile(const std::filesystem::path& file) = 0;
  // Flushes the folder's entries, so that names created, renamed or removed in it survive a power cut.
  virtual void SyncDirectory(const std::filesystem::path& folder) = 0;

  static FileOps& System();
};

// Removes the folder and everything below it through `ops`, deepest first. Links are removed, never followed.
void RemoveTree(FileOps& ops, const std::filesystem::path& folder);

}  // namespace ormo::resources
