/*
 * Packs files or folder trees into zip archives and unpacks archives from disk or memory into a
 * folder. Packing adds entries to a ZipWriter and then closes it, with ZipStep walking folders
 * recursively. The two UnZip forms differ only in how they open the reader; both go through
 * Unpack, which works out each entry's target and hands file contents to UnpackEntry. Nested
 * folders are joined with backslashes when packing, and Unpack turns those into slashes.
 */
#include "resources/zip/zip_helper.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/logger.h"
#include "engine/archive/zip_archive.h"
#include "engine/base/error.h"
#include "resources/files/file_ops.h"
#include "resources/update/resource_entry.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;
using core::Logger;

constexpr int kDefaultLevel = 5;
constexpr const char* kUnpacking = ".unzipping";

void RequireFile(const std::string& fileToZip) {
  std::error_code error;
  if (!fs::is_regular_file(fileToZip, error)) {
    throw Error("指定要压缩的文件: {} 不存在!", fileToZip);
  }
}

std::time_t Now() { return std::time(nullptr); }

// Links are skipped, so the walk cannot loop through them, and an empty folder leaves no entry.
// Entries carry the time of packing, not the file's own. With an empty parentPath, the file
// c/d.txt under the folder is stored as c\d.txt.
void ZipStep(const fs::path& folder, engine::ZipWriter& writer, const std::string& parentPath, int level) {
  std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && !entry.is_symlink()) {
      ZipStep(entry.path(), writer, parentPath + name + "\\", level);
    } else if (entry.is_regular_file() && !entry.is_symlink()) {
      writer.AddFile(parentPath + name, entry.path(), level, Now());
    }
  }
}

void PackFolders(const std::vector<std::string>& folders, bool namedByFolder, const std::string& zipedFile,
                 const std::string& password, int level) {
  engine::ZipWriter writer(zipedFile);
  writer.SetPassword(password);
  for (const std::string& folder : folders) {
    fs::path named = fs::path(folder).lexically_normal();
    // A trailing slash leaves an empty file name: for /data/ui/ the parent path /data/ui supplies
    // ui, and a.png inside is stored as ui/a.png.
    if (named.filename().empty()) named = named.parent_path();
    ZipStep(folder, writer, namedByFolder ? named.filename().string() + "/" : "", level);
  }
  writer.Close();
}

// Writes one entry next to its target and puts it in place once the whole entry has been read and checked.
void UnpackEntry(engine::ZipReader& reader, std::size_t index, const fs::path& target) {
  const fs::path partial = target.string() + kUnpacking;
  // O_TRUNC clears what an interrupted unpack left under this name, and O_NOFOLLOW makes the open
  // fail when a link stands there.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) throw Error("cannot write {}: {}", partial.string(), std::strerror(errno));
  try {
    reader.Read(index, [&](std::span<const std::uint8_t> block) {
      std::size_t written = 0;
      while (written < block.size()) {
        const ssize_t result = ::write(fd, block.data() + written, block.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) throw Error("cannot write {}: {}", partial.string(), std::strerror(errno));
        // One write may take only part of a block: if 4096 of 10000 bytes go through, the next
        // call starts at 4096 with 5904 left.
        written += static_cast<std::size_t>(result);
      }
    });
    // Flushed before the rename, so that the final name does not come to stand for contents still
    // only in memory.
    if (::fsync(fd) != 0) throw Error("cannot flush {}: {}", partial.string(), std::strerror(errno));
    ::close(fd);
    FileOps::System().Rename(partial, target);
  } catch (...) {
    ::close(fd);
    ::unlink(partial.c_str());
    throw;
  }
}

void Unpack(engine::ZipReader reader, const std::string& strDirectory, bool overWrite) {
  std::string root = strDirectory.empty() ? fs::current_path().string() : strDirectory;
  if (!root.ends_with('/')) root += '/';
  const auto& entries = reader.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string name = entries[i].name;
    // Done before the check and the split below, so ..\x is seen as ../x and passed over.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || !IsContainedPath(name) || entries[i].link) continue;
    const auto slash = name.rfind('/');
    // For ui/a/b.png the last slash is at 4, giving the folder part ui/a/ and the file name b.png.
    // A name ending in a slash has no file part and only makes its folder.
    const std::string folderPart = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
    try {
      fs::create_directories(root + folderPart);
    } catch (const std::exception& error) {
      Logger::LogError(error.what());
    }
    if (fileName.empty()) continue;
    const fs::path target = root + folderPart + fileName;
    std::error_code error;
    // The status is that of a link itself, so even a dangling link counts as existing. The next
    // test leaves a folder under that name alone even with overWrite.
    if (fs::exists(fs::symlink_status(target, error)) && !overWrite) continue;
    if (fs::is_directory(fs::symlink_status(target, error))) continue;
    UnpackEntry(reader, i, target);
  }
}

}  // namespace

void ZipHelper::ZipFile(const std::string& fileToZip, const std::string& zipedFile, int compressionLevel,
                        int) {
  RequireFile(fileToZip);
  engine::ZipWriter writer(zipedFile);
  writer.AddFile(fs::path(fileToZip).filename().string(), fileToZip, compressionLevel, Now());
  writer.Close();
}

// Reads the whole file into memory and packs it at kDefaultLevel; the other form hands the writer
// the path and the caller's level.
void ZipHelper::ZipFile(const std::string& fileToZip, const std::string& zipedFile) {
  RequireFile(fileToZip);
  std::ifstream in(fileToZip, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  engine::ZipWriter writer(zipedFile);
  writer.AddBytes(fs::path(fileToZip).filename().string(), std::move(bytes), kDefaultLevel, Now());
  writer.Close();
}

// Entry names start inside the folder here, while ZipDirectorys puts each folder's own name in
// front.
void ZipHelper::ZipDirectory(const std::string& strDirectory, const std::string& zipedFile,
                             const std::string& password, int zipLevel) {
  PackFolders({strDirectory}, false, zipedFile, password, zipLevel);
}

void ZipHelper::ZipDirectorys(const std::vector<std::string>& strDirectorys, const std::string& zipedFile,
                              const std::string& password, int zipLevel) {
  PackFolders(strDirectorys, true, zipedFile, password, zipLevel);
}

void ZipHelper::UnZip(const std::string& zipedFile, const std::string& strDirectory,
                      const std::string& password, bool overWrite) {
  Unpack(engine::ZipReader::OpenFile(zipedFile, password), strDirectory, overWrite);
}

void ZipHelper::UnZip(std::span<const std::uint8_t> zipedStream, const std::string& strDirectory,
                      const std::string& password, bool overWrite) {
  Unpack(engine::ZipReader::OpenMemory(zipedStream, password), strDirectory, overWrite);
}

}  // namespace ormo::resources
