// What the optional "pack.json" at the root of a source folder says: which assets go into which bundle,
// how the bundles are grouped for download, and which outputs are scrambled.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ormo::pack {

struct BundleRule {
  std::string assets;  // pattern of asset paths
  std::string bundle;  // the bundle they go into
};

// The download grouping of the resource list, for the bundles a pattern matches.
struct DownloadRule {
  std::string bundles;
  int sort = 0;
  int level = 0;
  int pack = 0;
  std::string mini;
};

struct PackSettings {
  bool scramble_config = false;
  bool scramble_resource_list = false;
  std::vector<std::string> scramble_raw;  // patterns of paths under rawres/
  std::vector<BundleRule> bundles;        // the first that matches wins
  std::vector<DownloadRule> downloads;    // likewise

  // The settings of a source folder; defaults when it has no pack.json. Throws PackError.
  static PackSettings Read(const std::filesystem::path& source);

  // The bundle a rule gives the asset path, or nothing.
  std::optional<std::string> BundleOf(const std::string& asset_path) const;
  DownloadRule DownloadOf(const std::string& bundle) const;
  bool Scrambled(const std::string& raw_path) const;
};

// Why a bundle name cannot be used ("it must end in .ab"), or "" when it can.
std::string BundleNameProblem(const std::string& name);

}  // namespace ormo::pack
