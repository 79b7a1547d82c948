#include "resources/files/file_util.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/path_check.h"
#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/crypto/md5.h"
#include "engine/device/android_plugin.h"
#include "resources/files/file_ops.h"
#include "resources/files/text_encoding.h"
#include "resources/paths/device_roots.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;
using core::CheckPath;
using core::Logger;
using core::PathOf;

// Filler of wrapped code-module files.
constexpr std::uint8_t kDllFiller = 0x3C;

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  return fs::exists(status) && !fs::is_directory(status);
}

std::optional<Bytes> ReadFileBytes(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot open {}", path.string());
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Error("cannot read {}", path.string());
  return bytes;
}

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

fs::path WithSeparator(std::string_view path) {
  core::CheckPath(path);
  std::string text(path);
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

}  // namespace

std::optional<std::string> FileUtil::PackageRelative(std::string_view path) {
  const std::string root = DevicePaths::Get().streamingAssetsPath;
  if (root.empty()) return std::nullopt;
  const std::string marker = root + "/";
  const auto at = path.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(path.substr(at + marker.size()));
}

bool FileUtil::Exists(std::string_view path) {
  CheckPath(path);
  if (const auto relative = PackageRelative(path)) return ExistsStreamAsset(*relative);
  std::error_code error;
  return fs::exists(PathOf(path), error);
}

bool FileUtil::ExistsStreamAsset(std::string_view path) {
  CheckPath(path);
  return engine::AndroidPlugin::IsAssetExists(path);
}

std::optional<std::string> FileUtil::ReadTextStreamAsset(std::string_view path) {
  if (!ExistsStreamAsset(path)) return std::nullopt;
  return engine::AndroidPlugin::GetAssetString(path);
}

std::optional<Bytes> FileUtil::ReadBytesStreamAsset(std::string_view path) {
  if (!ExistsStreamAsset(path)) return std::nullopt;
  return engine::AndroidPlugin::GetAssetBytes(path);
}

std::optional<Bytes> FileUtil::ReadAllBytes(std::string_view path) {
  CheckPath(path);
  try {
    if (const auto relative = PackageRelative(path)) {
      if (auto bytes = engine::AndroidPlugin::GetAssetBytes(*relative)) return bytes;
    }
    return ReadFileBytes(PathOf(path));
  } catch (...) {
    Logger::LogError("[LogError] ReadAllBytes ex:" + CurrentErrorText());
    return std::nullopt;
  }
}

std::optional<std::string> FileUtil::ReadAllText(std::string_view path) {
  CheckPath(path);
  try {
    std::optional<std::string> hostText;
    if (const auto relative = PackageRelative(path)) {
      hostText = engine::AndroidPlugin::GetAssetString(*relative);
      if (hostText && !hostText->empty()) return DecodeText(*hostText);
    }
    if (auto bytes = ReadFileBytes(PathOf(path)))
      return DecodeText(std::string(bytes->begin(), bytes->end()));
    return hostText;
  } catch (...) {
    Logger::LogError("[LogError] ReadAllText ex:" + CurrentErrorText());
    return std::nullopt;
  }
}

std::optional<Bytes> FileUtil::ReadEncryptByte(std::string_view path) {
  auto bytes = ReadAllBytes(path);
  if (!bytes) return bytes;
  return QvEncryptDecryptTool::Decrypt(std::move(*bytes), QvEncryptDecryptTool::Key);
}

std::string FileUtil::MD5File(std::string_view file) {
  CheckPath(file);
  try {
    if (!PackageRelative(file)) {
      if (!IsFile(PathOf(file))) return "";
      return engine::Md5FileHex(PathOf(file));
    }
    const auto bytes = ReadAllBytes(file);
    return bytes ? engine::Md5Hex(*bytes) : "";
  } catch (const std::exception& error) {
    Logger::Log(std::string("[Log] md5file() fail, error:") + error.what() + " path:" + std::string(file));
    return "";
  }
}

std::string FileUtil::MD5Bytes(std::span<const std::uint8_t> buffer) {
  try {
    return engine::Md5Hex(buffer);
  } catch (const std::exception& error) {
    throw Error("md5file() fail, error:{}", error.what());
  }
}

std::string FileUtil::ParseMD5Bytes(std::span<const std::uint8_t> bytes) { return engine::HexText(bytes); }

Bytes FileUtil::EncodeDLL(Bytes bytes) {
  return QvEncryptDecryptTool::Encrypt(std::move(bytes), kDllFiller, QvEncryptDecryptTool::Key);
}

Bytes FileUtil::DecodeDLL(Bytes bytes) {
  return QvEncryptDecryptTool::Decrypt(std::move(bytes), QvEncryptDecryptTool::Key);
}

void FileUtil::DeleteFile(std::string_view filepath) {
  if (filepath.empty()) return;
  CheckPath(filepath);
  try {
    if (IsFile(PathOf(filepath))) FileOps::System().RemoveFile(PathOf(filepath));
  } catch (...) {
    Logger::LogError("[LogError] DeleteFile ex:" + CurrentErrorText());
  }
}

void FileUtil::CreatFilePath(std::string_view filepath) {
  const fs::path folder = PathOf(filepath).parent_path();
  if (!folder.empty() && !fs::exists(folder)) fs::create_directories(folder);
}

void FileUtil::CreatPath(std::string_view path) {
  if (!fs::exists(PathOf(path))) fs::create_directories(PathOf(path));
}

void FileUtil::DeleteDirectory(std::string_view path) {
  for (const fs::path& entry : Entries(PathOf(path))) {
    if (IsFolder(entry)) DeleteDirectory(entry.string());
  }
  for (const fs::path& entry : Entries(PathOf(path))) {
    if (IsFile(entry)) fs::remove(entry);
  }
}

void FileUtil::SafeDeleteDirectory(std::string_view path) {
  CheckPath(path);
  std::vector<fs::path> entries;
  try {
    entries = Entries(PathOf(path));
  } catch (...) {
    Logger::LogError(CurrentErrorText());
    return;
  }
  for (const fs::path& entry : entries) {
    if (!IsFolder(entry)) continue;
    SafeDeleteDirectory(entry.string());
    try {
      fs::remove(entry);
    } catch (...) {
      Logger::LogError(CurrentErrorText());
    }
  }
  for (const fs::path& entry : entries) {
    if (!IsFile(entry)) continue;
    try {
      fs::remove(entry);
    } catch (...) {
      Logger::LogError(CurrentErrorText());
    }
  }
}

void FileUtil::CopyDirectory(std::string_view sourcePath, std::string_view destinationPath) {
  core::RefuseIntoItself("CopyDirectory", PathOf(sourcePath), PathOf(destinationPath));
  fs::create_directories(PathOf(destinationPath));
  for (const fs::path& entry : Entries(PathOf(sourcePath))) {
    const fs::path target = PathOf(destinationPath) / entry.filename();
    if (target.string().ends_with(".DS_Store")) continue;
    if (IsFolder(entry)) {
      fs::create_directories(target);
      CopyDirectory(entry.string(), target.string());
    } else if (fs::is_regular_file(fs::symlink_status(entry))) {
      fs::copy_file(entry, target, fs::copy_options::none);
    }
  }
}

void FileUtil::SafeCopyDirectory(std::string_view sourcePath, std::string_view destinationPath) {
  core::RefuseIntoItself("SafeCopyDirectory", PathOf(sourcePath), PathOf(destinationPath));
  fs::create_directories(PathOf(destinationPath));
  for (const fs::path& entry : Entries(PathOf(sourcePath))) {
    const fs::path target = PathOf(destinationPath) / entry.filename();
    if (IsFolder(entry)) {
      fs::create_directories(target);
      SafeCopyDirectory(entry.string(), target.string());
    } else if (fs::is_regular_file(fs::symlink_status(entry))) {
      try {
        fs::copy_file(entry, target, fs::copy_options::none);
      } catch (...) {
        Logger::LogError(CurrentErrorText());
      }
    }
  }
}

void FileUtil::MoveDirectory(std::string_view from, std::string_view to) {
  core::RefuseIntoItself("MoveDirectory", PathOf(from), PathOf(to));
  const fs::path target = WithSeparator(to);
  fs::create_directories(target);
  for (const fs::path& entry : Entries(PathOf(from))) {
    if (IsFolder(entry)) {
      MoveDirectory(entry.string(), (target / entry.filename()).string());
    } else {
      FileOps::System().Rename(entry, target / entry.filename());  // replaces in one step
    }
  }
}

void FileUtil::MoveFile(std::string_view srcPath, std::string_view desPath) {
  const fs::path source = PathOf(srcPath), target = PathOf(desPath);
  if (!IsFile(source)) return;
  std::error_code error;
  if (fs::exists(target, error) && fs::equivalent(source, target, error)) return;
  FileOps::System().Rename(source, target);
}

void FileUtil::WriteAllBytes(std::string_view path, std::span<const std::uint8_t> data) {
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw Error("cannot write {}", path);
}

void FileUtil::GetAllFiles(std::vector<std::string>& files, std::string_view dir) {
  const std::vector<fs::path> entries = Entries(PathOf(dir));
  for (const fs::path& entry : entries) {
    if (IsFile(entry)) files.push_back(entry.string());
  }
  for (const fs::path& entry : entries) {
    if (IsFolder(entry)) GetAllFiles(files, entry.string());
  }
}

void FileUtil::RecursionFileExecute(std::string_view path, const char* expandName,
                                    const std::function<void(const std::string&)>& handle) {
  const std::vector<fs::path> entries = Entries(PathOf(path));
  const std::string suffix = expandName ? std::string(".") + expandName : "";
  for (const fs::path& entry : entries) {
    if (!IsFile(entry)) continue;
    const std::string file = entry.string();
    try {
      if (!expandName || entry.filename().string().ends_with(suffix)) handle(file);
    } catch (...) {
      Logger::LogError("[LogError] RecursionFileExecute Error :" + file + " Exception:" + CurrentErrorText());
    }
  }
  for (const fs::path& entry : entries) {
    if (IsFolder(entry)) RecursionFileExecute(entry.string(), expandName, handle);
  }
}

std::string FileUtil::RemoveExpandName(std::string_view name) {
  const auto dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string FileUtil::GetFileNameByPath(std::string_view path) { return fs::path(path).filename().string(); }

std::string FileUtil::GetFileNameBySring(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool FileUtil::IsUTF8Bytes(std::span<const std::uint8_t> data) {
  int count = 1;
  for (const std::uint8_t byte : data) {
    if (count == 1) {
      if (byte & 0x80) {
        int ones = 0;
        for (std::uint8_t probe = byte; probe & 0x80; probe = static_cast<std::uint8_t>(probe << 1)) ++ones;
        if (ones == 1 || ones > 6) return false;
        count = ones;
      }
    } else {
      if ((byte & 0xC0) != 0x80) return false;
      --count;
    }
  }
  if (count > 1) throw Error("wrong fat");
  return true;
}

TextEncoding FileUtil::GetEncodingType(std::span<const std::uint8_t> data) {
  if (IsUTF8Bytes(data)) return TextEncoding::UTF8;
  if (data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF) return TextEncoding::BigEndianUnicode;
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) return TextEncoding::Unicode;
  if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return TextEncoding::UTF8;
  return TextEncoding::Default;
}

TextEncoding FileUtil::GetEncodingType(std::string_view fileName) {
  const auto bytes = ReadFileBytes(PathOf(fileName));
  if (!bytes) throw Error("cannot open {}", fileName);
  return GetEncodingType(*bytes);
}

void FileUtil::ConvertFileEncoding(std::string_view sourceFile, std::string_view destFile,
                                   TextEncoding targetEncoding) {
  const auto bytes = ReadFileBytes(PathOf(sourceFile));
  if (!bytes) throw Error("cannot open {}", sourceFile);
  const std::string text = DecodeAs(*bytes, GetEncodingType(*bytes));
  const Bytes encoded = EncodeAs(text, targetEncoding);
  WriteAllBytes(destFile.empty() ? sourceFile : destFile, encoded);
}

}  // namespace ormo::resources
