#include "resources/files/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/error.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
  throw Error("cannot {} {}: {}", what, path.string(), std::strerror(error));
}

void Sync(const fs::path& path, int flags, const char* what) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) Fail(what, path, errno);
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0 && error != EINVAL) Fail(what, path, error);  // EINVAL: the volume cannot sync folders
}

class SystemFileOps : public FileOps {
 public:
  void CreateDirectories(const fs::path& folder) override {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw Error("cannot create the folder {}: {}", folder.string(), error.message());
  }

  void Rename(const fs::path& from, const fs::path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      throw Error("cannot move {} to {}: {}", from.string(), to.string(), std::strerror(errno));
    }
  }

  void RemoveFile(const fs::path& file) override {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) Fail("remove", file, errno);
  }

  void RemoveDirectory(const fs::path& folder) override {
    if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) Fail("remove the folder", folder, errno);
  }

  void CreateEmptyFile(const fs::path& file) override {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("create", file, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) Fail("flush", file, error);
  }

  void SyncFile(const fs::path& file) override { Sync(file, O_RDONLY, "flush"); }

  void SyncDirectory(const fs::path& folder) override {
    Sync(folder, O_RDONLY | O_DIRECTORY, "flush the folder");
  }
};

}  // namespace

FileOps& FileOps::System() {
  static SystemFileOps ops;
  return ops;
}

void RemoveTree(FileOps& ops, const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder, error);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) {
    ops.RemoveFile(folder);
    return;
  }
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  if (error) throw Error("cannot list {}: {}", folder.string(), error.message());
  for (const fs::path& entry : entries) RemoveTree(ops, entry);
  ops.RemoveDirectory(folder);
}

}  // namespace ormo::resources
