#include "core/files/qv_file_func.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/files/path_check.h"
#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/base/log.h"

namespace ormo::core {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kCopyFailed = "拷贝文件夹出错";
constexpr double kPerKilo = 0.0009765625;  // 1 / 1024

// A folder's entries in name order. A link is reported as itself, never as what it points at.
std::vector<fs::directory_entry> Entries(const fs::path& folder) {
  CheckPath(folder.native());
  std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  return entries;
}

bool IsRealDirectory(const fs::directory_entry& entry) { return !entry.is_symlink() && entry.is_directory(); }
bool IsFileEntry(const fs::directory_entry& entry) { return !IsRealDirectory(entry); }

void RequireDirectory(const std::string& path) {
  if (!fs::is_directory(path)) throw Error("Could not find a part of the path '{}'.", path);
}

// The target folder with exactly one trailing separator.
std::string AsFolder(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

void Collect(const fs::path& folder, std::string_view pattern, bool recurse, bool files,
             std::vector<std::string>& found) {
  for (const fs::directory_entry& entry : Entries(folder)) {
    const bool is_file = IsFileEntry(entry);
    if (is_file == files && QvFileFunc::MatchesPattern(entry.path().filename().string(), pattern)) {
      found.push_back(entry.path().string());
    }
    if (recurse && !is_file) Collect(entry.path(), pattern, recurse, files, found);
  }
}

void WriteBytes(const std::string& path, std::string_view bytes, std::ios::openmode mode) {
  CheckPath(path);
  std::ofstream out(path, std::ios::binary | mode);
  if (!out) throw Error("The file '{}' cannot be opened for writing: {}", path, std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw Error("The file '{}' cannot be written: {}", path, std::strerror(errno));
}

bool IsUtf8(std::string_view encoding) {
  std::string name;
  for (const char c : encoding) {
    if (c != '-' && c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name == "utf8";
}

void RequireUtf8(std::string_view encoding) {
  if (!IsUtf8(encoding)) throw Error("'{}' is not a supported text encoding; use utf-8", encoding);
}

// Renames over an existing file; across file systems, copies and then removes the source.
void MoveFileReplacing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return;
  if (error != std::errc::cross_device_link)
    throw fs::filesystem_error("cannot move the file", from, to, error);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::remove(from);
}

// Copies or moves one folder level; a failure ends the level and is logged. Answers whether all went.
bool Transfer(const std::string& from, const std::string& to_folder, bool move) {
  const std::string to = AsFolder(to_folder);
  bool complete = true;
  try {
    RefuseIntoItself(move ? "MoveDirectory" : "CopyDirectory", PathOf(from), to);
    fs::create_directories(to);
    for (const fs::directory_entry& entry : Entries(from)) {
      const fs::path target = fs::path(to) / entry.path().filename();
      if (IsRealDirectory(entry)) {
        complete = Transfer(entry.path().string(), target.string(), move) && complete;
      } else if (move) {
        MoveFileReplacing(entry.path(), target);
      } else if (entry.is_symlink()) {
        if (fs::is_symlink(fs::symlink_status(target)) || fs::exists(target)) fs::remove(target);
        fs::copy_symlink(entry.path(), target);
      } else {
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
      }
    }
  } catch (const std::exception& error) {
    Logger::LogError(fmt::format("{}{}", kCopyFailed, error.what()), true, false);
    return false;
  }
  return complete;
}

}  // namespace

bool QvFileFunc::MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy match with one back-track point for the latest "*".
  std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool QvFileFunc::IsExistDirectory(const std::string& directoryPath) {
  return fs::is_directory(directoryPath);
}

bool QvFileFunc::IsExistFile(const std::string& filePath) { return fs::is_regular_file(filePath); }

bool QvFileFunc::IsEmptyDirectory(const std::string& directoryPath) {
  try {
    RequireDirectory(directoryPath);
    return fs::directory_iterator(directoryPath) == fs::directory_iterator();
  } catch (const std::exception& error) {
    Logger::LogError("FileUtil:IsEmptyDirectory;Common", error);
    return true;
  }
}

std::vector<std::string> QvFileFunc::GetFileNames(const std::string& directoryPath) {
  return GetFileNames(directoryPath, "*", false);
}

std::vector<std::string> QvFileFunc::GetFileNames(const std::string& directoryPath,
                                                  std::string_view searchPattern, bool isSearchChild) {
  RequireDirectory(directoryPath);
  std::vector<std::string> found;
  Collect(directoryPath, searchPattern, isSearchChild, true, found);
  return found;
}

std::vector<std::string> QvFileFunc::GetDirectories(const std::string& directoryPath) {
  return GetDirectories(directoryPath, "*", false);
}

std::vector<std::string> QvFileFunc::GetDirectories(const std::string& directoryPath,
                                                    std::string_view searchPattern, bool isSearchChild) {
  RequireDirectory(directoryPath);
  std::vector<std::string> found;
  Collect(directoryPath, searchPattern, isSearchChild, false, found);
  return found;
}

bool QvFileFunc::Contains(const std::string& directoryPath, std::string_view searchPattern,
                          bool isSearchChild) {
  try {
    return !GetFileNames(directoryPath, searchPattern, isSearchChild).empty();
  } catch (const std::exception& error) {
    Logger::LogError("FileUtil:Contains();Common", error);
    return false;
  }
}

int QvFileFunc::GetFilesCount(const std::string& directoryPath) {
  return static_cast<int>(GetFileNames(directoryPath, "*", true).size());
}

int QvFileFunc::GetLineCount(const std::string& filePath) {
  const std::string text = FileToString(filePath);
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') ++lines;
  }
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
  return lines;
}

std::int32_t QvFileFunc::GetFileSize(const std::string& filePath) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(fs::file_size(filePath)));
}

double QvFileFunc::GetFileSizeByKB(const std::string& filePath) {
  return static_cast<double>(fs::file_size(filePath)) * kPerKilo;
}

double QvFileFunc::GetFileSizeByMB(const std::string& filePath) {
  return static_cast<double>(fs::file_size(filePath)) * kPerKilo * kPerKilo;
}

std::vector<std::string> QvFileFunc::FindAllFiles(const std::string& strPath,
                                                  std::string_view strSearchPattern, bool bSortByFileName) {
  if (strPath.empty()) return {};
  std::vector<std::string> found;
  std::function<void(const fs::path&)> search = [&](const fs::path& folder) {
    const std::vector<fs::directory_entry> entries = Entries(folder);
    for (const fs::directory_entry& entry : entries) {
      if (IsFileEntry(entry) && MatchesPattern(entry.path().filename().string(), strSearchPattern)) {
        found.push_back(entry.path().string());
      }
    }
    for (const fs::directory_entry& entry : entries) {
      if (IsRealDirectory(entry)) search(entry.path());
    }
  };
  search(strPath);
  if (bSortByFileName) {
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
      });
    });
  }
  return found;
}

void QvFileFunc::CreateDirectory(const std::string& directoryPath) { fs::create_directories(directoryPath); }

void QvFileFunc::CreateFile(const std::string& filePath) {
  CreateFile(filePath, std::span<const std::uint8_t>());
}

void QvFileFunc::CreateFile(const std::string& filePath, std::span<const std::uint8_t> buffer) {
  if (fs::exists(filePath)) return;
  WriteBytes(filePath, {reinterpret_cast<const char*>(buffer.data()), buffer.size()}, std::ios::trunc);
}

bool QvFileFunc::CreateFile(const std::string& filePath, std::string_view s, std::string_view encode) {
  RequireUtf8(encode);
  WriteBytes(filePath, s, std::ios::trunc);
  return true;
}

void QvFileFunc::ClearFile(const std::string& filePath) {
  fs::remove(filePath);
  CreateFile(filePath);
}

void QvFileFunc::WriteText(const std::string& filePath, std::string_view content) {
  WriteBytes(filePath, content, std::ios::trunc);
}

void QvFileFunc::AppendText(const std::string& filePath, std::string_view content) {
  WriteBytes(filePath, content, std::ios::app);
}

bool QvFileFunc::Save(const std::string& path, const std::optional<std::span<const std::uint8_t>>& bytes) {
  if (!bytes) {
    std::error_code ignored;
    fs::remove(path, ignored);
    return true;
  }
  try {
    WriteBytes(path, {reinterpret_cast<const char*>(bytes->data()), bytes->size()}, std::ios::trunc);
    return true;
  } catch (const std::exception& error) {
    Logger::Log(error.what());
    return false;
  }
}

QvFileFunc::Bytes QvFileFunc::StreamToBytes(std::istream& stream) {
  return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

QvFileFunc::Bytes QvFileFunc::FileToBytes(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) throw Error("The file '{}' cannot be opened: {}", filePath, std::strerror(errno));
  Bytes bytes = StreamToBytes(in);
  if (in.bad()) throw Error("The file '{}' cannot be read: {}", filePath, std::strerror(errno));
  return bytes;
}

std::string QvFileFunc::FileToString(const std::string& filePath) {
  const Bytes bytes = FileToBytes(filePath);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark is not text
  return std::string(text);
}

std::string QvFileFunc::FileToString(const std::string& filePath, std::string_view encoding) {
  RequireUtf8(encoding);
  return FileToString(filePath);
}

void QvFileFunc::Copy(const std::string& sourceFilePath, const std::string& destFilePath) {
  fs::copy_file(sourceFilePath, destFilePath, fs::copy_options::overwrite_existing);
}

void QvFileFunc::Move(const std::string& sourceFilePath, const std::string& descDirectoryPath) {
  if (!fs::is_directory(descDirectoryPath)) return;
  MoveFileReplacing(sourceFilePath, fs::path(descDirectoryPath) / fs::path(sourceFilePath).filename());
}

void QvFileFunc::DeleteFile(const std::string& filePath) {
  if (fs::is_regular_file(fs::symlink_status(filePath)) || fs::is_symlink(fs::symlink_status(filePath))) {
    fs::remove(filePath);
  }
}

bool QvFileFunc::CopyDirectory(const std::string& from, const std::string& to) {
  return Transfer(from, to, false);
}

bool QvFileFunc::MoveDirectory(const std::string& from, const std::string& to) {
  return Transfer(from, to, true);
}

void QvFileFunc::ClearDirectory(const std::string& directoryPath) {
  if (!fs::is_directory(directoryPath)) return;
  const std::vector<fs::directory_entry> entries = Entries(directoryPath);
  for (const fs::directory_entry& entry : entries) {
    if (IsFileEntry(entry)) fs::remove(entry.path());
  }
  for (const fs::directory_entry& entry : entries) {
    if (IsRealDirectory(entry)) DeleteDirectory(entry.path().string());
  }
}

void QvFileFunc::DeleteDirectory(const std::string& directoryPath,
                                 const std::function<void()>& deleteCallBack) {
  if (!fs::is_directory(fs::symlink_status(directoryPath))) return;
  const std::vector<fs::directory_entry> entries = Entries(directoryPath);
  for (const fs::directory_entry& entry : entries) {
    if (!IsFileEntry(entry)) continue;
    try {
      if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
      fs::remove(entry.path());
      if (deleteCallBack) deleteCallBack();
    } catch (const std::exception& error) {
      engine::Log::Error("Delete file failed: {}", entry.path().string());
      engine::Log::Error("{}", error.what());
      return;
    }
  }
  for (const fs::directory_entry& entry : entries) {
    if (!IsRealDirectory(entry)) continue;
    try {
      DeleteDirectory(entry.path().string(), deleteCallBack);
    } catch (const std::exception& error) {
      engine::Log::Error("Delete dir failed: {}", entry.path().string());
      engine::Log::Error("{}", error.what());
      return;
    }
  }
  fs::remove(directoryPath);
}

std::string QvFileFunc::GetFileName(std::string_view filePath) {
  const auto slash = filePath.find_last_of('/');
  return std::string(slash == std::string_view::npos ? filePath : filePath.substr(slash + 1));
}

std::string QvFileFunc::GetFileNameNoExtension(std::string_view filePath) {
  const std::string name = GetFileName(filePath);
  return name.substr(0, name.find('.'));
}

std::string QvFileFunc::GetDiretoryName(std::string_view filePath) {
  while (filePath.size() > 1 && filePath.back() == '/') filePath.remove_suffix(1);
  return GetFileName(filePath);
}

std::string QvFileFunc::GetExtension(std::string_view filePath) {
  const std::string name = GetFileName(filePath);
  const auto dot = name.find_last_of('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return {};
  return name.substr(dot);
}

void QvFileFunc::EnumFile(const std::string& strPath, const ON_WALK_FILE& fnWalk, bool isGetFile) {
  if (strPath.empty() || !fs::is_directory(strPath)) return;
  for (const fs::directory_entry& entry : Entries(strPath)) {
    if (IsFileEntry(entry)) {
      if (fnWalk) fnWalk(entry.path().string());
    } else if (isGetFile && fnWalk) {
      fnWalk(entry.path().string());
      EnumFile(entry.path().string(), fnWalk, isGetFile);
    }
  }
}

void QvFileFunc::EnumDirectory(const std::string& strPath, const ON_WALK_FILE& fnWalk) {
  if (strPath.empty() || !fs::is_directory(strPath)) return;
  for (const fs::directory_entry& entry : Entries(strPath)) {
    if (IsRealDirectory(entry)) EnumDirectory(entry.path().string(), fnWalk);
  }
  if (fnWalk) fnWalk(strPath);
}

}  // namespace ormo::core
