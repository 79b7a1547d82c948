// The host's helper classes by their own class and method names: packaged assets, the downloaders, the probe
// of optional APIs and the media scanner. A thin layer over the current AndroidHost; any thread may call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/android_host.h"

namespace ormo::engine {

class AndroidPlugin {
 public:
  // Asset reads take a path relative to the package's streaming root. A missing asset gives false or nothing.
  static bool IsAssetExists(std::string_view path);
  static std::optional<std::string> GetAssetString(std::string_view path);
  static std::optional<HostBytes> GetAssetBytes(std::string_view path);

  // Whether the host implements the named API. Asked once per name and kept until the host is replaced;
  // false when the host has no API checker.
  static bool HasApi(std::string_view name);

  // The host's file downloader. It reports each file through the host bridge later. Errors propagate.
  static void DownLoadFile(std::string_view url, std::string_view fullPath, std::string_view path,
                           std::string_view md5, bool unzip);
  static void StartDownload(int threadCount);
  static void ClearDownloadQueue();

  // Tells the platform's media scanner of a file the game has saved, so that the device's media
  // applications see it. Errors propagate.
  static void ScanFile(std::string_view path);

  // The host's expansion-file downloader.
  static bool IsObbFileExists(std::string_view md5, std::int64_t size);
  static void StartDownloadObbFile(std::string_view md5, std::int64_t size);
};

}  // namespace ormo::engine
