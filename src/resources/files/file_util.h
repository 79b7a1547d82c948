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
    type.Static("Exists", &FileUtil::Exists,
                engine::Says("path", "true when the file exists, inside the package or on disk"));
    type.Static("ExistsStreamAsset", &FileUtil::ExistsStreamAsset,
                engine::Says(
                    "path", "true when the package holds the file at this path relative to its data folder"));
    type.Static("ReadTextStreamAsset", &FileUtil::ReadTextStreamAsset,
                engine::Says("path", "the text of a package file, or nil"));
    type.Static("ReadBytesStreamAsset", &FileUtil::ReadBytesStreamAsset,
                engine::Says("path", "the bytes of a package file, or nil"));
    // The encodings scripts pass are opaque here: text is UTF-8 with a byte-order mark detected.
    type.Static(
        "ReadAllText", +[](std::string_view path, std::optional<std::string>) { return ReadAllText(path); },
        engine::Defaults(std::optional<std::string>()),
        engine::Says("path, encoding",
                     "the file's text, inside the package or on disk; the encoding is detected, not taken"));
    type.Static(
        "ReadAllBytes", +[](std::string_view path, std::optional<std::string>) { return ReadAllBytes(path); },
        engine::Defaults(std::optional<std::string>()),
        engine::Says("path, encoding", "the file's bytes, inside the package or on disk"));
    type.Static(
        "ReadEncryptByte",
        +[](std::string_view path, std::optional<std::string>) { return ReadEncryptByte(path); },
        engine::Defaults(std::optional<std::string>()),
        engine::Says("path, encoding", "the bytes of a scrambled file, unwrapped"));
    type.Static("IsFileExist", &FileUtil::IsFileExist, engine::Says("path", "always false"));
    type.Static(
        "MD5File", &FileUtil::MD5File,
        engine::Says("file", "the MD5 of the file as 32 hexadecimal digits, or \"\" when it cannot be read"));
    type.Static(
        "MD5Bytes",
        +[](const std::optional<Bytes>& buffer) { return buffer ? MD5Bytes(*buffer) : std::string(); },
        engine::Says("buffer", "the MD5 of the bytes, \"\" for nil"));
    type.Static(
        "ParseMD5Bytes", +[](const Bytes& bytes) { return ParseMD5Bytes(bytes); },
        engine::Says("bytes", "the bytes as hexadecimal text"));
    type.Static("EncodeDLL", &FileUtil::EncodeDLL,
                engine::Says("bytes", "wraps a code-module file in the scrambled form"));
    type.Static("DecodeDLL", &FileUtil::DecodeDLL,
                engine::Says("bytes", "unwraps a scrambled code-module file"));
    type.Static("DeleteFile", &FileUtil::DeleteFile,
                engine::Says("filepath", "deletes the file when it exists; a failure is logged"));
    type.Static("CreatFilePath", &FileUtil::CreatFilePath,
                engine::Says("filepath", "makes the folder that the file path lies in"));
    type.Static("CreatPath", &FileUtil::CreatPath, engine::Says("path", "makes the folder"));
    type.Static("DeleteDirectory", &FileUtil::DeleteDirectory,
                engine::Says("path", "deletes every file below the folder, leaving the folders empty"));
    type.Static("SafeDeleteDirectory", &FileUtil::SafeDeleteDirectory,
                engine::Says(
                    "path", "deletes the folder's contents, folders too, logging each failure and going on"));
    type.Static("CopyDirectory", &FileUtil::CopyDirectory,
                engine::Says("sourcePath, destinationPath",
                             "copies a folder's tree into another, skipping .DS_Store"));
    type.Static("SafeCopyDirectory", &FileUtil::SafeCopyDirectory,
                engine::Says("sourcePath, destinationPath",
                             "copies a folder's tree, logging each failed file and going on"));
    type.Static("MoveDirectory", &FileUtil::MoveDirectory,
                engine::Says("from, to", "moves a folder's contents into another, replacing files"));
    type.Static("MoveFile", &FileUtil::MoveFile,
                engine::Says("srcPath, desPath", "moves a file, replacing the destination"));
    type.Static(
        "WriteAllBytes", +[](std::string_view path, const Bytes& data) { WriteAllBytes(path, data); },
        engine::Says("path, data", "writes the whole file"));
    // A Lua list cannot be changed in place from here: the extended list comes back.
    type.Static(
        "GetAllFiles",
        +[](std::vector<std::string> files, std::string_view dir) {
          GetAllFiles(files, dir);
          return files;
        },
        engine::Says("files, dir", "the files of the folder and every folder below, appended to the list"));
    type.Static(
        "RecursionFileExecute",
        +[](std::string_view path, std::optional<std::string> expandName,
            engine::Callback<void(const std::string&)> handle) {
          // A script's failing handler is logged for its file, as any other failure of a handler.
          RecursionFileExecute(path, expandName ? expandName->c_str() : nullptr,
                               [&handle](const std::string& file) {
                                 if (std::optional<std::string> failure = handle.Try(file))
                                   throw Error("{}", *failure);
                               });
        },
        engine::Says("path, expandName, handle",
                     "calls handle(path) for each file below the folder whose name ends in expandName"));
    type.Static("RemoveExpandName", &FileUtil::RemoveExpandName,
                engine::Says("name", "the name without its last extension"));
    type.Static("GetFileNameByPath", &FileUtil::GetFileNameByPath,
                engine::Says("path", "the last part of the path"));
    type.Static("GetFileNameBySring", &FileUtil::GetFileNameBySring,
                engine::Says("path", "the text after the last \"/\""));
    type.Static("ClassifyIcon", &FileUtil::ClassifyIcon,
                engine::Says("icon, path, needCarrer, fashionId",
                             "development: sorts icon pictures into class or costume folders"));
    type.Static("ConvertFileEncoding", &FileUtil::ConvertFileEncoding,
                engine::Says("sourceFile, destFile, targetEncoding",
                             "rewrites a text file in another encoding, into destFile or in place"));
    type.Static(
        "GetEncodingType", +[](std::string_view fileName) { return GetEncodingType(fileName); },
        engine::Says("fileName", "the detected encoding of a text file"));
    type.Static(
        "IsUTF8Bytes", +[](const Bytes& data) { return IsUTF8Bytes(data); },
        engine::Says("data", "true when the bytes are valid UTF-8"));
    type.Enum("Encoding", {{"Default", 0}, {"UTF8", 1}, {"BigEndianUnicode", 2}, {"Unicode", 3}},
              engine::Says("text encodings"));
  }
};

}  // namespace ormo::resources
