/*
 * Parse turns the manifest text into plain records, and Init turns those into the lookup tables of
 * one process-wide Index. The tables are joined by bundle position: assetDict leads from an asset
 * path to a position, abNames and depDict are read at it, and hashDict leads from a bundle name
 * back to it and to the hashed file name. Lookups before Init find no bundle. The never-unload
 * fragments live in the same Index but work without a manifest.
 */
#include "resources/cache/loader_helper.h"

#include <array>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/data/json.h"

namespace ormo::resources {
namespace {

constexpr std::array<std::string_view, 4> kDefaultNotUnload = {"allshader", "microsoftyahei", "filterchat",
                                                               "scene/sceneelement/element"};

// Heterogeneous lookup, so that a string_view finds a key without a copy.
struct Hash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class V>
using Table = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

std::unordered_set<std::string, Hash, std::equal_to<>> Defaults() {
  std::unordered_set<std::string, Hash, std::equal_to<>> set;
  for (std::string_view fragment : kDefaultNotUnload) set.emplace(fragment);
  return set;
}

struct Index {
  std::vector<std::vector<AssetBundleIndex>> depDict;  // by bundle index
  Table<int> assetDict;
  Table<AbPathInfo> hashDict;
  std::optional<std::vector<std::string>> abNames;
  std::unordered_set<std::string, Hash, std::equal_to<>> notUnloadSet = Defaults();
};
Global<Index> index;

// Puts the md5 before each ".ab": "ui/a.ab" with md5 "0f3c" gives "ui/a_0f3c.ab", 12 characters,
// just what the reserve covers. A name without ".ab" comes back without the md5.
std::string HashedFileName(const std::string& name, const std::string& md5) {
  std::string file;
  file.reserve(name.size() + md5.size() + 1);
  for (size_t at = 0; at < name.size();) {
    if (name.compare(at, 3, ".ab") == 0) {
      file += "_";
      file += md5;
      file += ".ab";
      at += 3;
    } else {
      file += name[at++];
    }
  }
  return file;
}

std::string StringField(const Json& object, const char* key, const char* where) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string())
    throw Error("the manifest's {} has no text \"{}\"", where, key);
  return found->get<std::string>();
}

// A missing number counts as 0, so an absent index means the first bundle, while null or text
// throws. Reading 64 bits first lets 3000000000 be refused rather than wrapped.
int IntField(const Json& object, const char* key, const char* where) {
  const auto found = object.find(key);
  if (found == object.end()) return 0;
  if (!found->is_number_integer()) throw Error("the manifest's {} has no whole number \"{}\"", where, key);
  const auto value = found->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX)
    throw Error("the manifest's {} has \"{}\" out of range", where, key);
  return static_cast<int>(value);
}

const Json& ListField(const Json& object, const char* key, const char* where) {
  static const Json empty = Json::array();
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return empty;
  if (!found->is_array()) throw Error("the manifest's {} has no list \"{}\"", where, key);
  return *found;
}

}  // namespace

AssetBundleConfig AssetBundleConfig::Parse(std::string_view json) {
  // With these arguments bad JSON yields a discarded value instead of the parser's own exception,
  // and the next line turns it into an Error.
  const Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw Error("the manifest is no JSON object");
  AssetBundleConfig config;
  for (const Json& bundle : ListField(root, "assetBundles", "root")) {
    if (!bundle.is_object()) throw Error("the manifest lists a bundle that is no object");
    AssetBundleInfo& info = config.assetBundles.emplace_back();
    info.name = StringField(bundle, "name", "bundle");
    info.md5 = StringField(bundle, "md5", "bundle");
    for (const Json& need : ListField(bundle, "dependencies", "bundle")) {
      if (!need.is_object()) throw Error("the manifest lists a dependency that is no object");
      info.dependencies.push_back(
          {IntField(need, "index", "dependency"), IntField(need, "rely", "dependency")});
    }
  }
  for (const Json& asset : ListField(root, "assets", "root")) {
    if (!asset.is_object()) throw Error("the manifest lists an asset that is no object");
    // The index is not checked against the bundle count here; GetABName does that at lookup. With
    // 3 bundles, an asset index of 7 parses and later gives no bundle.
    config.assets.push_back({StringField(asset, "name", "asset"), IntField(asset, "index", "asset")});
  }
  return config;
}

void LoaderHelper::Init(const AssetBundleConfig& config) {
  Reset();
  Index& at = *index;
  at.abNames.emplace(config.assetBundles.size());
  // Sized up front so that position i means the same bundle in abNames, depDict and hashDict, as
  // the manifest's indexes expect.
  at.depDict.assign(config.assetBundles.size(), {});
  for (size_t i = 0; i < config.assetBundles.size(); ++i) {
    const AssetBundleInfo& bundle = config.assetBundles[i];
    (*at.abNames)[i] = bundle.name;
    at.depDict[i] = bundle.dependencies;
    const auto [entry, added] = at.hashDict.try_emplace(
        bundle.name, AbPathInfo{static_cast<int>(i), HashedFileName(bundle.name, bundle.md5)});
    if (!added) throw Error("the manifest lists bundle {} twice", bundle.name);
  }
  // Reset leaves this table alone, so the previous manifest's assets are removed here.
  at.assetDict.clear();
  for (const AssetAbInfo& asset : config.assets) {
    if (!at.assetDict.try_emplace(asset.name, asset.index).second) {
      throw Error("the manifest lists asset {} twice", asset.name);
    }
  }
}

// Also forgets the fragments added by AddNotUnload. Init calls this, so they have to be added
// again after each manifest load. abNames and assetDict stay as they were.
void LoaderHelper::Reset() {
  Index& at = *index;
  at.depDict.clear();
  at.hashDict.clear();
  at.notUnloadSet = Defaults();
}

const std::vector<std::string>* LoaderHelper::ABNames() {
  const auto& names = index->abNames;
  return names ? &*names : nullptr;
}

std::optional<std::string> LoaderHelper::GetABName(int i) {
  const auto& names = index->abNames;
  if (i < 0 || !names || static_cast<size_t>(i) >= names->size()) return std::nullopt;
  return (*names)[static_cast<size_t>(i)];
}

std::optional<std::string> LoaderHelper::GetAssetABName(std::string_view asName) {
  const Index& at = *index;
  if (const auto found = at.assetDict.find(asName); found != at.assetDict.end())
    return GetABName(found->second);
  // The dot is looked for in the whole path, not just the file name: "ui/icon" gives "ui/icon.ab",
  // but "v1.2/icon" comes back unchanged.
  if (asName.find('.') == std::string_view::npos) return std::string(asName) + ".ab";
  return std::string(asName);
}

std::optional<std::string> LoaderHelper::GetABPathWithOutMD5(std::string_view abName) {
  const Index& at = *index;
  const auto found = at.hashDict.find(abName);
  if (found == at.hashDict.end()) return std::nullopt;
  return found->second.path;
}

bool LoaderHelper::HasABPath(std::string_view abName) { return index->hashDict.contains(abName); }

int LoaderHelper::GetABIndex(std::string_view abName) {
  const Index& at = *index;
  const auto found = at.hashDict.find(abName);
  return found == at.hashDict.end() ? -1 : found->second.index;
}

// A known bundle without dependencies gives an empty list, not null. The pointer leads into
// depDict and must not be kept across Init or Reset.
const std::vector<AssetBundleIndex>* LoaderHelper::GetRelys(std::string_view abName) {
  const Index& at = *index;
  const int i = GetABIndex(abName);
  if (i < 0 || static_cast<size_t>(i) >= at.depDict.size()) return nullptr;
  return &at.depDict[static_cast<size_t>(i)];
}

bool LoaderHelper::IsNotUnload(std::string_view path) {
  for (const std::string& fragment : index->notUnloadSet) {
    if (path.find(fragment) != std::string_view::npos) return true;
  }
  return false;
}

bool LoaderHelper::IsNotUnloadAsset(std::string_view assetPath) {
  if (IsNotUnload(assetPath)) return true;
  const std::optional<std::string> bundle = GetAssetABName(assetPath);
  return bundle && IsNotUnload(*bundle);
}

void LoaderHelper::AddNotUnload(std::string_view path) {
  // An empty fragment is contained in every path and would mark them all as never unloaded, so it
  // is ignored.
  if (!path.empty()) index->notUnloadSet.emplace(path);
}

// Removes only a fragment equal to the path; the path stays kept while another fragment matches
// it. Removing a built-in fragment lasts until the next Reset.
void LoaderHelper::RemoveNotUnload(std::string_view path) {
  if (path.empty()) return;
  auto& set = index->notUnloadSet;
  if (const auto found = set.find(path); found != set.end()) set.erase(found);
}

}  // namespace ormo::resources
