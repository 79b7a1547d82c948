/*
 * Builds path strings by joining fixed folder and file names to the device roots from DevicePaths
 * or to the trees that ResPathUtil lays out. Many results sit in a function-local CachedPath,
 * which rebuilds its value when the generation of the roots changes. The cache holds its lock
 * while the maker runs, so a maker may call other members but must not reach its own cache again.
 * Members that choose between files test the preferred copies first and fall back to a path they
 * do not test.
 */
#include "resources/paths/path_util.h"

#include <algorithm>
#include <filesystem>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "engine/base/global.h"
#include "resources/files/file_util.h"
#include "resources/paths/device_roots.h"
#include "resources/registry/file_reflector_manager.h"

namespace ormo::resources {
namespace {

using core::Logger;

// Starts and ends with a slash: the roots carry no trailing one, and callers put a name such as
// "lua/" straight after it.
const std::string kResources = "/resources/" + std::string(ResPathUtil::kOS) + "/";
// The leading slash is needed because the package branch of UpdateOrPackage appends the name
// directly after kOS.
constexpr std::string_view kSplash = "/rawres/loading/splash.jpg";
constexpr std::string_view kLoginVideo = "/rawres/login/tesk2_login_sp.mp4";

Global<PathUtil::PackageNameSource> packageNameSource;

std::string PackageName() {
  const PathUtil::PackageNameSource source = *packageNameSource;
  return source ? source() : std::string();
}

std::string Streaming() { return DevicePaths::Get().streamingAssetsPath + kResources; }
std::string Persistent() { return DevicePaths::Get().persistentDataPath; }

// The error_code overload does not throw; a query that fails counts as a missing file.
bool OnFileSystem(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The platform's join: one "/" between the parts, unless the first ends with one.
std::string Join(std::string_view first, std::string_view second) {
  // With no first part the second comes back alone, without a slash that would make it absolute.
  if (first.empty()) return std::string(second);
  return std::string(first) + (first.back() == '/' ? "" : "/") + std::string(second);
}

// The update tree's copy of a raw file while versions are honoured and it exists, else the package's.
std::string UpdateOrPackage(std::string_view rawFile) {
  // Nothing is kept here, so an update copy that appears or goes is noticed at the next call.
  const std::string update = ResPathUtil::GetUpdateRootPath() + std::string(rawFile);
  if (!core::ConfigManager::IgnoreVersion() && OnFileSystem(update)) return update;
  return DevicePaths::Get().streamingAssetsPath + "/resources/" + std::string(ResPathUtil::kOS) +
         std::string(rawFile);
}

}  // namespace

void PathUtil::SetPackageNameSource(PackageNameSource source) { *packageNameSource = std::move(source); }

std::string PathUtil::streamAssetPath() { return DevicePaths::Get().streamingAssetsPath; }
std::string PathUtil::persistentDataPath() { return Persistent(); }
std::string PathUtil::dataPath() { return DevicePaths::Get().dataPath; }

std::string PathUtil::GetLuaJitName() { return sizeof(void*) == 8 ? "kvscript64.bytes" : "kvscript.bytes"; }

std::string PathUtil::GetLuaBasePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return Streaming() + "lua/" + GetLuaJitName(); });
}

std::string PathUtil::GetLuaUpdatePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetUpdateRootPath() + "lua/" + GetLuaJitName(); });
}

std::string PathUtil::GetLuaTempUpdatePath() { return GetTempUpdateRootPath() + "lua/" + GetLuaJitName(); }

std::string PathUtil::GetTestLuaPath() { return Persistent() + "/LuaScript/"; }

std::string PathUtil::GetDLLBasePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return Streaming() + "dll/" + GetDllName(); });
}

std::string PathUtil::GetDLLUpdatePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetUpdateRootPath() + "dll/" + GetDllName(); });
}

std::string PathUtil::GetDllUpdatePath() {
  return Persistent() + "/update" + kResources + "dll/" + GetDllName();
}

std::string PathUtil::GetDllTempUpdatePath() { return GetTempUpdateRootPath() + "dll/" + GetDllName(); }

std::string PathUtil::GetPluginsDllBasePath() { return Streaming() + "dll/" + GetPluginsDllName(); }

std::string PathUtil::GetPluginsDllUpdatePath() {
  return Persistent() + "/update" + kResources + "dll/" + GetPluginsDllName();
}

std::string PathUtil::GetPluginsDllTempUpdatePath() {
  return GetTempUpdateRootPath() + "/dll/" + GetPluginsDllName();
}

// Built from the package name and not from the roots. It is not kept, because the source may be
// set after the first call and a kept "" would hide the name.
std::string PathUtil::GetPluginsDllInfoFilePath() {
  const std::string name = PackageName();
  if (name.empty()) return "";
  return "/data/data/" + name + "/files/basemodule.txt";
}

std::string PathUtil::GetResConfigPath() { return Streaming() + "assetbundle/resource.json"; }

std::string PathUtil::GetResConfigBasePath() {
  static CachedPath cached;
  return cached.GetNonEmpty(
      [](const DeviceRoots&) { return Streaming() + "assetbundle/resource_base.json"; });
}

std::string PathUtil::GetResConfigUpdatePath() {
  static CachedPath cached;
  // GetABUpdatePath ends with a slash, so Join adds none.
  return cached.GetNonEmpty([](const DeviceRoots&) { return Join(GetABUpdatePath(), "resource.json"); });
}

std::string PathUtil::GetResConfigTempUpdatePath() { return GetTempABUpdatePath() + "resource.json"; }

std::string PathUtil::GVoiceFileDir() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots& roots) { return roots.persistentDataPath + "/gvoice/"; });
}

std::string PathUtil::GetGVoiceFilePath(std::string_view fileId) {
  return GVoiceFileDir() + std::string(fileId) + ".dat";
}

std::string PathUtil::GetGVoiceRecPath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GVoiceFileDir() + "recording.dat"; });
}

std::string PathUtil::GetGameConfigPath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots& roots) {
    const std::string candidates[] = {roots.dataPath + "/TextAssets/Config/Game.json",
                                      Streaming() + "config/game.json"};
    // The order is the priority. This runs inside the cache, so a file added after the choice goes
    // unnoticed until the roots change.
    for (const std::string& candidate : candidates) {
      if (FileUtil::Exists(candidate)) return candidate;
    }
    return Streaming() + "config/game.bytes";
  });
}

std::string PathUtil::GetSplashPath() { return UpdateOrPackage(kSplash); }

std::string PathUtil::GetRawresLoginVedioPath() { return UpdateOrPackage(kLoginVideo); }

// IgnoreVersion is not asked here, so an update copy counts even while UpdateOrPackage would pass
// it over.
bool PathUtil::IsRawresPathExist(std::string_view path) {
  if (OnFileSystem(GetUpdateRootPath() + std::string(path))) return true;
  return FileUtil::Exists(DevicePaths::Get().streamingAssetsPath + "/resources/" +
                          std::string(ResPathUtil::kOS) + "/" + std::string(path));
}

std::string PathUtil::GetVideoAbsPath(std::string_view videoPath) {
  std::string relative = Join("Video", videoPath);
  // The whole relative path is lowered: "Intro/Open.MP4" becomes "video/intro/open.mp4". The
  // parameter is unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(relative.begin(), relative.end(), relative.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string path = Join(GetABUpdatePath(), relative);
  if (!FileUtil::Exists(path)) {
    Logger::Log("no file at update path for " + path);
    Logger::Log("return base path instead");
    path = Join(GetStreamABBasePath(), relative);
  }
  // Whichever copy was chosen, the caller gets the reflector's answer for it; the existence test
  // above saw the path before this step.
  path = FileReflectorManager::GetFilePath(path);
  Logger::Log("final Path" + path);
  return path;
}

}  // namespace ormo::resources
