// File-system chores on plain device paths: tests, listings with wildcard patterns, whole-file reads and
// writes, recursive copy, move and delete, and path-name pieces.
//
// Listings are in name order. Symbolic links are never followed into: a recursive walk treats a link as
// an entry of its own, so a delete removes the link and never what it points at. Operations say which
// failures they log and answer for; every other failure raises (std::filesystem::filesystem_error or
// ormo::Error). Stateless; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::core {

class QvFileFunc {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using ON_WALK_FILE = std::function<void(const std::string& strFilePath)>;

  static constexpr std::string_view NEW_LINE = "\r\n";

  // --- tests and listings ---
  static bool IsExistDirectory(const std::string& directoryPath);
  static bool IsExistFile(const std::string& filePath);
  // True when the folder holds nothing. A failure, a missing folder included, is logged and answers true.
  static bool IsEmptyDirectory(const std::string& directoryPath);
  static std::vector<std::string> GetFileNames(const std::string& directoryPath);
  static std::vector<std::string> GetFileNames(const std::string& directoryPath,
                                               std::string_view searchPattern, bool isSearchChild);
  static std::vector<std::string> GetDirectories(const std::string& directoryPath);
  static std::vector<std::string> GetDirectories(const std::string& directoryPath,
                                                 std::string_view searchPattern, bool isSearchChild);
  // Whether a file matches; a failure is logged and answers false.
  static bool Contains(const std::string& directoryPath, std::string_view searchPattern,
                       bool isSearchChild = false);
  static int GetFilesCount(const std::string& directoryPath);
  static int GetLineCount(const std::string& filePath);
  // The low 32 bits of the length, as a signed number.
  static std::int32_t GetFileSize(const std::string& filePath);
  static double GetFileSizeByKB(const std::string& filePath);
  static double GetFileSizeByMB(const std::string& filePath);
  // Every matching file of the tree, pre-order; optionally sorted by full path, ignoring case.
  static std::vector<std::string> FindAllFiles(const std::string& strPath, std::string_view strSearchPattern,
                                               bool bSortByFileName);

  // Whether `name` matches a pattern of "*" (any run) and "?" (any one character).
  static bool MatchesPattern(std::string_view name, std::string_view pattern);

  // --- creation, reading and writing ---
  static void CreateDirectory(const std::string& directoryPath);
  // Never touches an existing file.
  static void CreateFile(const std::string& filePath);
  static void CreateFile(const std::string& filePath, std::span<const std::uint8_t> buffer);
  // Replaces the content with `s` in the named encoding (UTF-8 is the only one this client writes).
  static bool CreateFile(const std::string& filePath, std::string_view s, std::string_view encode);
  static void ClearFile(const std::string& filePath);
  static void WriteText(const std::string& filePath, std::string_view content);
  static void AppendText(const std::string& filePath, std::string_view content);
  // No bytes deletes the file. A file that cannot be written is logged and answers false.
  static bool Save(const std::string& path, const std::optional<std::span<const std::uint8_t>>& bytes);
  // The rest of the stream.
  static Bytes StreamToBytes(std::istream& stream);
  // The whole file, read until its end; read-only files are fine.
  static Bytes FileToBytes(const std::string& filePath);
  static std::string FileToString(const std::string& filePath);
  static std::string FileToString(const std::string& filePath, std::string_view encoding);

  // --- copy, move and delete ---
  static void Copy(const std::string& sourceFilePath, const std::string& destFilePath);
  // Moves the file into the folder, replacing a file of the same name there; nothing when the folder is
  // missing. The old target stays in place until the move has succeeded.
  static void Move(const std::string& sourceFilePath, const std::string& descDirectoryPath);
  static void DeleteFile(const std::string& filePath);
  // A failure ends its folder level and is logged; the enclosing level goes on. Both answer whether
  // everything was copied or moved.
  static bool CopyDirectory(const std::string& from, const std::string& to);
  // Moves every file, replacing files of the same name; the source folders stay behind, empty.
  static bool MoveDirectory(const std::string& from, const std::string& to);
  static void ClearDirectory(const std::string& directoryPath);
  // Deletes the tree, calling deleteCallBack after each file. A file or folder that cannot be deleted is
  // reported on the engine log and ends that level; deleting the (then non-empty) folder itself raises.
  static void DeleteDirectory(const std::string& directoryPath,
                              const std::function<void()>& deleteCallBack = {});

  // --- names ---
  static std::string GetFileName(std::string_view filePath);
  // Up to the first ".": "archive.tar.gz" gives "archive", ".config" gives "".
  static std::string GetFileNameNoExtension(std::string_view filePath);
  static std::string GetDiretoryName(std::string_view filePath);
  static std::string GetExtension(std::string_view filePath);

  // --- enumeration ---
  // Reports every file of the tree; with isGetFile also each folder, just before its content.
  static void EnumFile(const std::string& strPath, const ON_WALK_FILE& fnWalk, bool isGetFile);
  // Reports every folder of the tree, deepest first, the root last.
  static void EnumDirectory(const std::string& strPath, const ON_WALK_FILE& fnWalk);
};

}  // namespace ormo::core
