// The records of the downloader: one resource-list entry as the list holds it (JsonInfo), and the
// downloader's record of one file (FileInfo), shared by the main thread, the check threads and the workers.
//
// A FileInfo's status and result are atomic; its other fields are written on the main thread only, except
// `tryCount` and `cdn`, which belong to whoever holds the entry's transfer (a worker, then the completion
// step), never two at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"

namespace ormo::resources {

struct JsonInfo {
  std::string path;
  std::string md5;
  std::string hash;
  std::int32_t size = 0;
  std::int32_t sort = 0;
  std::int32_t level = 0;
  std::int32_t pack = 0;
  std::string mini;

  static void Describe(auto& type) {
    type.Named("JsonInfo");
    type.Constructor(
        +[] { return JsonInfo{}; }, engine::Says("", "an empty resource list entry"));
    type.Field("path", &JsonInfo::path, engine::Says("the file's path under the bundle folder"));
    type.Field("md5", &JsonInfo::md5, engine::Says("the file's MD5 in hexadecimal, or \"\" when unchecked"));
    type.Field("hash", &JsonInfo::hash, engine::Says("not empty when the file is stored scrambled"));
    type.Field("size", &JsonInfo::size, engine::Says("the file's size in bytes"));
    type.Field("sort", &JsonInfo::sort, engine::Says("the download order, smaller first"));
    type.Field("level", &JsonInfo::level, engine::Says("the level group"));
    type.Field("pack", &JsonInfo::pack, engine::Says("the pack number"));
    type.Field("mini", &JsonInfo::mini, engine::Says("mini-game ids separated by \"#\", or \"999\""));
  }
};

enum class FileStatus : std::int32_t { INIT = 0, CHECK = 1, NEW = 2, OLD = 3, DOWNLOAD = 4 };
enum class FilePathType : std::int32_t { UPDAB = 0, TEMPAB = 1, DEFAULT = 2 };

// (path, ok, size)
using CompleteCallback = engine::Callback<void(const std::string&, bool, int)>;
using ProgressCallback = engine::Callback<void(int)>;

struct FileInfo {
  JsonInfo json;
  std::string url;  // explicit source; empty: a base address + json.path
  FilePathType filePathType = FilePathType::UPDAB;
  std::atomic<FileStatus> status = FileStatus::INIT;
  float progress = 0;
  bool breakPoint = true;
  std::atomic<bool> ret = false;
  std::atomic<int> tryCount = 0;
  bool unzip = false;
  std::atomic<bool> cdn = false;
  CompleteCallback onComplete;
  ProgressCallback onProgress;
  // Made by DownloadFile rather than read from a list.
  bool fromDownloadFile = false;
  // Failed completions of the DownloadFile call that owns this entry.
  int failures = 0;

  static void Describe(auto& type) {
    type.Named("FileInfo");
    type.Field("json", &FileInfo::json, engine::Says("the resource list entry"));
    type.Field("url", &FileInfo::url,
               engine::Says("an explicit source address; empty: a base address and the path"));
    type.Field("filePathType", &FileInfo::filePathType, engine::Says("where the file lives on the device"));
    type.Property(
        "status", +[](const FileInfo& info) { return info.status.load(); },
        engine::Says("where the entry stands"));
    type.Field("progress", &FileInfo::progress, engine::Says("unused"));
    type.Field("breakPoint", &FileInfo::breakPoint, engine::Says("unused"));
    type.Property(
        "ret", +[](const FileInfo& info) { return info.ret.load(); },
        engine::Says("the outcome of the last transfer"));
    type.Property(
        "tryCount", +[](const FileInfo& info) { return info.tryCount.load(); },
        engine::Says("tries of the current series"));
    type.Field("unzip", &FileInfo::unzip, engine::Says("unpack the file after its transfer"));
    type.Property(
        "cdn", +[](const FileInfo& info) { return info.cdn.load(); },
        engine::Says("set once the fallback address serves the entry"));
    type.Field("onComplete", &FileInfo::onComplete, engine::Says("callback(path, ok, size) of this entry"));
    type.Field("onProgress", &FileInfo::onProgress, engine::Says("unused"));
  }
};

using FileInfoPtr = std::shared_ptr<FileInfo>;

// Parses a resource list: a JSON object whose members are entries. Raises an Error for text that is not
// such an object or an entry of the wrong shape. The member names are not kept.
std::vector<JsonInfo> ParseResourceList(std::string_view text);
// The same, each entry with its member name, in the list's order.
std::vector<std::pair<std::string, JsonInfo>> ParseKeyedResourceList(std::string_view text);

// Whether a list path stays inside the folder it is relative to: not absolute, no ".." component, no NUL.
bool IsContainedPath(std::string_view path);

}  // namespace ormo::resources
