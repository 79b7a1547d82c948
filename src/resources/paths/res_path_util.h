// The roots of the three resource trees on the device (the package, the update tree, the staged update tree),
// their bundle and raw-resource folders, the manifest's paths, and the rule that names the bundle of an
// asset path.
//
// Static; nothing to own. Every member may be called from any thread: the path getters build their value
// once from the device roots and keep it (DevicePaths::Set forgets what was kept), the name rules keep
// nothing.
#pragma once

#include <string>
#include <string_view>

namespace ormo::resources {

class ResPathUtil {
 public:
  static constexpr std::string_view kOS = "android";
  static constexpr std::string_view kMainABName = "assetbundle.ab";
  static constexpr std::string_view kAllShaderName = "allshader";
  static constexpr std::string_view kPreLoadShaderName = "preloadshader";

  static std::string GetOS() { return std::string(kOS); }
  static std::string GetMainABName() { return std::string(kMainABName); }
  static std::string GetAllShaderName() { return std::string(kAllShaderName); }
  static std::string GetPreLoadShaderName() { return std::string(kPreLoadShaderName); }

  // The package's read-only data as the engine names it; the file system cannot open it on a device.
  static std::string GetStreamingAssetsPath();
  // The package in the form the bundle opener reads: data path + "!assets/resources/android/".
  static std::string GetBaseRootPath();
  static std::string GetABBasePath();
  static std::string GetMainABBasePath();
  // The manifest inside the package in streaming form, for existence tests through the host.
  static std::string GetMainABBasePath2();
  static std::string GetStreamABBasePath();
  static std::string GetBaseRawResPath();
  // The package's raw folder in package-file form; despite the name, no folder of the update tree.
  static std::string GetUpdateRawResPath();

  static std::string GetUpdateRootPath();
  static std::string GetABUpdatePath();
  static std::string GetMainABUpdatePath();
  static std::string GetTempUpdateRootPath();
  static std::string GetTempABUpdatePath();
  static std::string GetMainABTempUpdatePath();
  // The folder above the staged tree, deleted once a staged patch has moved.
  static std::string GetTempUpdateRootDir();

  // The bundle, relative to a bundle folder and ending ".ab", that holds the asset of that path.
  static std::string PathToABName(std::string_view path);
  // The name part of a template bundle's path: "ui/login_template.ab" gives "login".
  static std::string PathToAsName(std::string_view path);
  // A hashed bundle name without its hash: "ui/login_template_1a2b.ab" gives "ui/login_template.ab".
  static std::string ABNameWithOutHash(std::string_view path);
  // The asset path of a scene's bundle, without ".ab".
  static std::string SceneNameToAb(std::string_view sceneName);
};

}  // namespace ormo::resources
