// The bundle manifest and the index built from it: which bundles exist, the hashed file name of each, what
// each one needs, and which bundle holds each asset path. One index per process, rebuilt by every manifest
// load. It also keeps the never-unload fragments: a path that contains one of them is never unloaded.
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ormo::resources {

// The manifest as the packer stores it: the data asset "AssetBundleConfig" of "assetbundle.ab".
struct AssetBundleIndex {
  int index = 0;  // position of the needed bundle in assetBundles
  int rely = 0;
};

struct AssetBundleInfo {
  std::string name;  // "ui/login_template.ab"
  std::string md5;   // lower-case hex; also names the file
  std::vector<AssetBundleIndex> dependencies;
};

struct AssetAbInfo {
  std::string name;  // the asset path as callers pass it
  int index = 0;     // position of its bundle in assetBundles
};

struct AssetBundleConfig {
  std::vector<AssetBundleInfo> assetBundles;
  std::vector<AssetAbInfo> assets;

  // Throws ormo::Error naming what is wrong when the text is no manifest.
  static AssetBundleConfig Parse(std::string_view json);
};

struct AbPathInfo {
  int index = 0;
  std::string path;  // the hashed file name, relative to a bundle folder
};

class LoaderHelper {
 public:
  // Rebuilds the index. A bundle name or asset path listed twice throws ormo::Error, leaving the index as
  // far as it got.
  static void Init(const AssetBundleConfig& config);
  static void Reset();

  // Null before the first load.
  static const std::vector<std::string>* ABNames();
  // Nothing for a negative index, before the first load, or past the end.
  static std::optional<std::string> GetABName(int index);
  // The bundle the manifest names for an asset path; an unlisted path with no "." gives path + ".ab", any
  // other unlisted path (a bundle name among them) itself. A listed asset whose index is out of range gives
  // nothing.
  static std::optional<std::string> GetAssetABName(std::string_view asName);
  // The hashed file name of a bundle ("ui/a_<md5>.ab"), nothing for an unknown bundle.
  static std::optional<std::string> GetABPathWithOutMD5(std::string_view abName);
  static bool HasABPath(std::string_view abName);
  static int GetABIndex(std::string_view abName);
  // The bundle's dependency list, or null when the bundle is unknown.
  static const std::vector<AssetBundleIndex>* GetRelys(std::string_view abName);

  // Whether the path contains any never-unload fragment (case-sensitive).
  static bool IsNotUnload(std::string_view path);
  // Whether an asset is never unloaded: its path, or the name of the bundle that holds it, contains a
  // fragment. The built-in fragments are lower case, as bundle names are, so
  // "Scene/SceneElement/element.asset" keeps through its bundle "scene/sceneelement/element.ab".
  static bool IsNotUnloadAsset(std::string_view assetPath);
  static void AddNotUnload(std::string_view path);
  static void RemoveNotUnload(std::string_view path);
};

}  // namespace ormo::resources
