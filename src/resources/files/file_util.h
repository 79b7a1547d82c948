// File access for every part of the client: tests, reads and digests of a file wherever it lies (inside the
// package, through the Android host's asset reader, or on the file system), and the file and folder helpers
// of the resource system. Stateless; any thread may call, the worker threads included (their paths lie in the
// persistent data folder, so they never reach the host).
//
// A missing file is no failure: tests answer false, reads answer nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/error.h"
#include "engine/describe/class_info.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

namespace ormo::resources {

enum class TextEncoding { Default, UTF8, BigEndianUnicode, Unicode };

class FileUtil {
 public:
  // Inside the package when the path holds the streaming root followed by "/"; the host then gets the rest.
  static std::optional<std::string> PackageRelative(std::string_view path);

  static bool Exists(std::string_view path);
  static bool ExistsStreamAsset(std::string_view path);
  static std::optional<std::string> ReadTextStreamAsset(std::string_view path);
  static std::optional<Bytes> ReadBytesStreamAsset(std::string_view path);
  static std::optional<std::string> ReadAllText(std::string_view path);
  static std::optional<Bytes> ReadAllBytes(std::string_view path);
  // Reads and unwraps with the default key; plain files come back as they are.
  static std::optional<Bytes> ReadEncryptByte(std::string_view path);
  static bool IsFileExist(std::string_view) { return false; }

  static std::string MD5File(std::string_view file);
  static std::string MD5Bytes(std::span<const std::uint8_t> buffer);
  static std::string ParseMD5Bytes(std::span<const std::uint8_t> bytes);

  static Bytes EncodeDLL(Bytes bytes);
  static Bytes DecodeDLL(Bytes bytes);

  static void DeleteFile(std::string_view filepath);
  static void CreatFilePath(std::string_view filepath);
  static void CreatPath(std::string_view path);
  static void DeleteDirectory(std::string_view path);
  static void SafeDeleteDirectory(std::string_view path);
  static void CopyDirectory(std::string_view sourcePath, std::string_view destinationPath);
  static void SafeCopyDirectory(std::string_view sourcePath, std::string_view destinationPath);
  static void MoveDirectory(std::string_view from, std::string_view to);
  static void MoveFile(std::string_view srcPath, std::string_view desPath);
  static void WriteAllBytes(std::string_view path, std::span<const std::uint8_t> data);
  static void GetAllFiles(std::vector<std::string>& files, std::string_view dir);
  static void RecursionFileExecute(std::string_view path, const char* expandName,
                                   const std::function<void(const std::string&)>& handle);
  static std::string RemoveExpandName(std::string_view name);
  static std::string GetFileNameByPath(std::string_view path);
  static std::string GetFileNameBySring(std::string_view path);

  static void ConvertFileEncoding(std::string_view sourceFile, std::string_view destFile,
                                  TextEncoding targetEncoding);
  static TextEncoding GetEncodingType(std::string_view fileName);
  static TextEncoding GetEncodingType(std::span<const std::uint8_t> data);
  // Raises "wrong fat" when the data ends inside a sequence.
  static bool IsUTF8Bytes(std::span<const std::uint8_t> data);

  // Development: sorts icon pictures under the application's data folder + path into costume folders
  // ("Fashion" + fashionId), or, with needCarrer, into class folders by the ids of "id,name#id,name..."
  // (id 1 "Zs", 2 "Fs", 4 "Ck", ... 128 "Hw"). An id that is no number, or lies outside 1 to 255, throws.
  static void ClassifyIcon(const std::string& icon, const std::string& path, bool needCarrer, int fashionId);
  // Moves path + icon + ".png" and its ".meta" into path + newFileName.
  static void DoFileMove(const std::string& icon, const std::string& newFileName, const std::string& path);

  static void Describe(auto& type) {
    type.Named("FileUtil");
    type.Static("Exists", &FileUtil::Exists);
    type.Static("ExistsStreamAsset", &FileUtil::ExistsStreamAsset);
    type.Static("ReadTextStreamAsset", &FileUtil::ReadTextStreamAsset);
    type.Static("ReadBytesStreamAsset", &FileUtil::ReadBytesStreamAsset);
    // The encodings scripts pass are opaque here: text is UTF-8 with a byte-order mark detected.
    type.Static(
        "ReadAllText", +[](std::string_view path, std::optional<std::string>) { return ReadAllText(path); },
        engine::Defaults(std::optional<std::string>()));
    type.Static(
        "ReadAllBytes", +[](std::string_view path, std::optional<std::string>) { return ReadAllBytes(path); },
        engine::Defaults(std::optional<std::string>()));
    type.Static(
        "ReadEncryptByte",
        +[](std::string_view path, std::optional<std::string>) { return ReadEncryptByte(path); },
        engine::Defaults(std::optional<std::string>()));
    type.Static("IsFileExist", &FileUtil::IsFileExist);
    type.Static("MD5File", &FileUtil::MD5File);
    type.Static(
        "MD5Bytes",
        +[](const std::optional<Bytes>& buffer) { return buffer ? MD5Bytes(*buffer) : std::string(); });
    type.Static(
        "ParseMD5Bytes", +[](const Bytes& bytes) { return ParseMD5Bytes(bytes); });
    type.Static("EncodeDLL", &FileUtil::EncodeDLL);
    type.Static("DecodeDLL", &FileUtil::DecodeDLL);
    type.Static("DeleteFile", &FileUtil::DeleteFile);
    type.Static("CreatFilePath", &FileUtil::CreatFilePath);
    type.Static("CreatPath", &FileUtil::CreatPath);
    type.Static("DeleteDirectory", &FileUtil::DeleteDirectory);
    type.Static("SafeDeleteDirectory", &FileUtil::SafeDeleteDirectory);
    type.Static("CopyDirectory", &FileUtil::CopyDirectory);
    type.Static("SafeCopyDirectory", &FileUtil::SafeCopyDirectory);
    type.Static("MoveDirectory", &FileUtil::MoveDirectory);
    type.Static("MoveFile", &FileUtil::MoveFile);
    type.Static(
        "WriteAllBytes", +[](std::string_view path, const Bytes& data) { WriteAllBytes(path, data); });
    // A Lua list cannot be changed in place from here: the extended list comes back.
    type.Static(
        "GetAllFiles", +[](std::vector<std::string> files, std::string_view dir) {
          GetAllFiles(files, dir);
          return files;
        });
    type.Static(
        "RecursionFileExecute", +[](std::string_view path, std::optional<std::string> expandName,
                                    engine::Callback<void(const std::string&)> handle) {
          // A script's failing handler is logged for its file, as any other failure of a handler.
          RecursionFileExecute(path, expandName ? expandName->c_str() : nullptr,
                               [&handle](const std::string& file) {
                                 if (std::optional<std::string> failure = handle.Try(file))
                                   throw Error("{}", *failure);
                               });
        });
    type.Static("RemoveExpandName", &FileUtil::RemoveExpandName);
    type.Static("GetFileNameByPath", &FileUtil::GetFileNameByPath);
    type.Static("GetFileNameBySring", &FileUtil::GetFileNameBySring);
    type.Static("ClassifyIcon", &FileUtil::ClassifyIcon);
    type.Static("ConvertFileEncoding", &FileUtil::ConvertFileEncoding);
    type.Static(
        "GetEncodingType", +[](std::string_view fileName) { return GetEncodingType(fileName); });
    type.Static(
        "IsUTF8Bytes", +[](const Bytes& data) { return IsUTF8Bytes(data); });
    type.Enum("Encoding", {{"Default", 0}, {"UTF8", 1}, {"BigEndianUnicode", 2}, {"Unicode", 3}});
  }
};

}  // namespace ormo::resources
