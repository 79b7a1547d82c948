// Places the assets of the source folder's "assets/" in bundles, links their references across bundles,
// works out each bundle's dependencies and writes the bundle files and the manifest.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/bundle/byte_io.h"
#include "tools/pack/asset_import.h"
#include "tools/pack/json_field.h"
#include "tools/pack/pack_settings.h"

namespace ormo::pack {

struct PackedBundle {
  std::string name;                  // "ui/login.ab"
  std::string file;                  // "ui/login_<md5>.ab", relative to the bundle folder
  std::string md5;                   // of the file
  engine::Bytes bytes;               // the file: prefix, then the bundle
  std::vector<size_t> dependencies;  // positions in the plan's bundles, each bundle's own needs first
};

struct BundlePlan {
  std::vector<PackedBundle> bundles;  // by name
  Json manifest;                      // the AssetBundleConfig
  size_t assets = 0;
};

// Throws PackError.
BundlePlan PlanBundles(const std::vector<ImportedAsset>& assets, const AssetImporter& importer,
                       const PackSettings& settings);

// The manifest bundle that holds the AssetBundleConfig.
engine::Bytes ManifestBundle(const BundlePlan& plan);

// A bundle of a tree whose references stay inside it: the packaged resource folder.
engine::Bytes SingleBundle(const std::string& name, const std::vector<ImportedAsset>& assets,
                           const AssetImporter& importer);

}  // namespace ormo::pack
