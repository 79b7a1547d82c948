/*
 * Lays out the package, update and staging trees below the device roots and turns asset paths into
 * bundle names. The folder getters build on one another, each with its own CachedPath: a bundle
 * folder asks for its root, and a manifest path asks for its bundle folder. Locks are therefore
 * taken from the longer path to the shorter, and a new getter must keep that direction. The naming
 * functions are pure string rules that share the small helpers at the top and use no roots.
 */
#include "resources/paths/res_path_util.h"

#include <algorithm>
#include <array>

#include "resources/paths/device_roots.h"

namespace ormo::resources {
namespace {

// Each tree holds the platform's resources below this folder.
const std::string kResources = "/resources/" + std::string(ResPathUtil::kOS) + "/";

// A plain, case-sensitive search anywhere in the string, so the naming rules depend on
// PathToABName having lowered the path first.
bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Everything before the last `c`; nothing when there is none.
std::string_view BeforeLast(std::string_view s, char c) {
  // A missing mark gives an empty result, not the whole string. Rules that cut at '.' therefore
  // need a path with an extension.
  const auto at = s.rfind(c);
  return at == std::string_view::npos ? std::string_view() : s.substr(0, at);
}

// Accepts both separators because PathToAsName passes its path on unchanged.
std::string_view FileName(std::string_view s) {
  const auto at = s.find_last_of("/\\");
  return at == std::string_view::npos ? s : s.substr(at + 1);
}

// Cuts at the last dot only: "a.b.png" gives "a.b". Without a dot the whole file name stays.
std::string_view Stem(std::string_view s) {
  const std::string_view file = FileName(s);
  const auto dot = file.rfind('.');
  return dot == std::string_view::npos ? file : file.substr(0, dot);
}

// The name part of a path that is no template.
std::string PlainAssetName(std::string_view s) {
  // Must come before the folder rules below, or "ui/texture/emoji/a.png" would be named by
  // "emoji/" and miss its atlas.
  if (Has(s, "ui/texture")) {
    // Atlas pictures share one bundle per folder; scene maps and backgrounds have one each.
    std::string folder(BeforeLast(s, '/'));
    // 11 is the length of "ui/texture/". "ui/texture/common/ok.png" gives "altas/common", while
    // "ui/texture/bk/login.png" gives "altas/bk/login".
    if (const auto at = folder.find("ui/texture/"); at != std::string::npos) folder.erase(at, 11);
    std::string name = "altas/" + folder;
    if (Has(s, "/scenemap/") || Has(s, "/bk/")) name += "/" + std::string(Stem(s));
    return name;
  }
  if (!Has(s, "scene/")) {
    // These come one file to a bundle, named without the extension.
    constexpr std::array<std::string_view, 5> kOnePerFile = {"audio/", "filter/", "ui_image_gray.mat",
                                                             "emoji/", "font/"};
    if (std::any_of(kOnePerFile.begin(), kOnePerFile.end(),
                    [&](std::string_view part) { return Has(s, part); }))
      return std::string(BeforeLast(s, '.'));
    // Other files keep their extension: "data/item.json" ends up in "data/item.json.ab".
    return std::string(s);
  }
  // Must precede the next line, which also matches ".mat" but keeps the extension:
  // "scene/materials/rock.mat" loses it, "scene/town/rock.mat" does not.
  if (Has(s, "materials/") && Has(s, ".mat")) return std::string(BeforeLast(s, '.'));
  if (Has(s, "_scene") || Has(s, ".mat") || Has(s, "element")) return std::string(s);
  // The packer names such paths the same way; the scripts never ask for one.
  return "";
}

std::string Streaming(const DeviceRoots& roots) { return roots.streamingAssetsPath + kResources; }

}  // namespace

std::string ResPathUtil::GetStreamingAssetsPath() { return DevicePaths::Get().streamingAssetsPath; }

// "!assets" joins the package path without a slash: "/x/base.apk" gives
// "/x/base.apk!assets/resources/<kOS>/".
std::string ResPathUtil::GetBaseRootPath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots& roots) {
    return roots.dataPath + "!assets/resources/" + std::string(kOS) + "/";
  });
}

std::string ResPathUtil::GetABBasePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetBaseRootPath() + "assetbundle/"; });
}

std::string ResPathUtil::GetMainABBasePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetABBasePath() + std::string(kMainABName); });
}

std::string ResPathUtil::GetMainABBasePath2() {
  static CachedPath cached;
  return cached.Get(
      [](const DeviceRoots& roots) { return Streaming(roots) + "assetbundle/" + std::string(kMainABName); });
}

std::string ResPathUtil::GetStreamABBasePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots& roots) { return Streaming(roots) + "assetbundle/"; });
}

std::string ResPathUtil::GetBaseRawResPath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots& roots) { return Streaming(roots) + "rawres/"; });
}

std::string ResPathUtil::GetUpdateRawResPath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetBaseRootPath() + "rawres/"; });
}

// kResources brings the slash after "update", so none is written here.
std::string ResPathUtil::GetUpdateRootPath() {
  static CachedPath cached;
  return cached.Get(
      [](const DeviceRoots& roots) { return roots.persistentDataPath + "/update" + kResources; });
}

std::string ResPathUtil::GetABUpdatePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetUpdateRootPath() + "assetbundle/"; });
}

std::string ResPathUtil::GetMainABUpdatePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetABUpdatePath() + std::string(kMainABName); });
}

std::string ResPathUtil::GetTempUpdateRootPath() {
  static CachedPath cached;
  return cached.Get(
      [](const DeviceRoots& roots) { return roots.persistentDataPath + "/tempupdate" + kResources; });
}

std::string ResPathUtil::GetTempABUpdatePath() {
  static CachedPath cached;
  return cached.Get([](const DeviceRoots&) { return GetTempUpdateRootPath() + "assetbundle/"; });
}

// Not cached itself; only the folder it builds on is.
std::string ResPathUtil::GetMainABTempUpdatePath() {
  return GetTempABUpdatePath() + std::string(kMainABName);
}

std::string ResPathUtil::GetTempUpdateRootDir() {
  return DevicePaths::Get().persistentDataPath + "/tempupdate/";
}

std::string ResPathUtil::PathToABName(std::string_view path) {
  std::string s(path);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return c == '\\' ? '/' : static_cast<char>(std::tolower(c)); });
  // A path that already contains ".ab" passes through, so naming a result a second time changes
  // nothing.
  if (Has(s, ".ab")) return s;
  if (!Has(s, ".template")) return PlainAssetName(s) + ".ab";
  // Templates of one scene mesh folder share a bundle; every other template has its own.
  if (Has(s, "mesh/template/") && s.starts_with("scene/")) return std::string(BeforeLast(s, '/')) + ".ab";
  // "ui/login.template" gives "ui/login_template.ab", the mark that PathToAsName cuts at. The
  // shared case above turns "scene/town/mesh/template/rock.template" into
  // "scene/town/mesh/template.ab".
  return std::string(BeforeLast(s, '.')) + "_template.ab";
}

std::string ResPathUtil::PathToAsName(std::string_view path) {
  const std::string_view file = FileName(path);
  const auto at = file.find("_template");
  return std::string(at == std::string_view::npos ? file : file.substr(0, at));
}

// "ui/login_0a1b.ab" gives "ui/login.ab". The search covers the whole path, so the file name must
// hold the last underscore.
std::string ResPathUtil::ABNameWithOutHash(std::string_view path) {
  const auto at = path.rfind('_');
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, at)) + ".ab";
}

std::string ResPathUtil::SceneNameToAb(std::string_view sceneName) {
  std::string name(sceneName);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The "_scene" ending makes PlainAssetName keep this path whole.
  return "scene/browse/" + name + "_scene";
}

}  // namespace ormo::resources
