// The per-path caches of the bundle system: which copy of a bundle file to open (the update tree's or the
// package's), the name an asset has inside its bundle, file names without extension, and the bundle name
// of an asset path.
//
// A cached answer stays until Restart: bundle files carry their content's md5 in their names, so a changed
// bundle arrives under a new name rather than over an old one. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/manager.h"
#include "engine/base/callback.h"

namespace ormo::resources {

class FileManager : public core::SingletonManager<FileManager> {
 public:
  static constexpr std::string_view kAssetRoot = "Assets/RawResources/";
  // The asset cache's mode in which assets are read as loose files rather than from bundles.
  static constexpr int kRawResourceMode = 1;

  // Where GetABName learns the asset cache's resource mode; the cache sets it.
  using ResourceModeSource = engine::Callback<int()>;
  static void SetResourceModeSource(ResourceModeSource source);

  FileManager() = default;
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // Makes the update tree's bundle folder when it is missing.
  void Init() override;
  void NewUpdate() override {}
  void Restart() override;
  void Destroy() override { Restart(); }
  void CheckInitPath(bool) {}

  // The full path to open for a bundle path relative to a bundle folder: the update tree's copy when it is
  // on disk, else the package's in the form the opener reads; nothing, and nothing kept, when neither is.
  const std::string* GetABFullPath(const std::string& path);
  // "Assets/RawResources/" + path, unless path already starts so.
  const std::string& GetAssetFullPath(const std::string& path);
  const std::string& GetFileNameWithOut(const std::string& path);
  // The bundle of an asset path: the path itself in raw mode, else the review bundle or the usual rule.
  const std::string& GetABName(const std::string& path);
  // Paths under "audit/" go to one of three review bundles.
  static bool IsAduitAB(std::string_view path, std::string& abName);

  // A redirect table nobody fills: both answer as if it were empty.
  static std::string FullPathForFilename(const std::string& path);
  static bool IsFileExist(const std::string& path, bool absolute);

 private:
  std::unordered_map<std::string, std::string> fullPathDict_;
  std::unordered_map<std::string, std::string> abNameDict_;
  std::unordered_map<std::string, std::string> asNameDict_;
  std::unordered_map<std::string, std::string> fileNameWithoutDict_;
};

}  // namespace ormo::resources
