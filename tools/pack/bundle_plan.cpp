/*
 * Runs in passes that depend on each other: assets get their bundle names first, the distinct
 * names are then numbered, and only after that can references be resolved, since a reference may
 * point at an asset that comes later in the list. The bundle numbers index the names, the writers,
 * the direct needs and the finished bundles alike, and the manifest refers to bundles by the same
 * numbers. Files are built last, because their hashes and names come from the finished bytes. A
 * tree packed as a single bundle skips the numbering but checks and names its references the same
 * way.
 */
#include "tools/pack/bundle_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/assets/bundle/bundle_writer.h"
#include "engine/base/error.h"
#include "engine/crypto/md5.h"
#include "tools/pack/default_bundle.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/package_layout.h"

namespace ormo::pack {
namespace {

using engine::AssetKind;

// The path under which the game asks for a scene's bundle: its name, lower case, in "scene/browse/".
std::string SceneBundlePath(const std::string& asset_path) {
  // Only the file's name counts, not its folder: "Maps/Town.scene" gives
  // "scene/browse/town_scene". The "scene/" and "_scene" parts are what DefaultBundleName looks
  // for to give a scene a name of its own.
  std::string name = std::filesystem::path(asset_path).stem().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return "scene/browse/" + name + "_scene";
}

// A rule of the settings wins and is returned as it stands; only a name derived from the path is
// checked here.
std::string BundleOf(const ImportedAsset& asset, const PackSettings& settings) {
  if (std::optional<std::string> ruled = settings.BundleOf(asset.path)) return *ruled;
  const std::string name =
      DefaultBundleName(asset.kind == AssetKind::Scene ? SceneBundlePath(asset.path) : asset.path);
  if (const std::string problem = BundleNameProblem(name); !problem.empty()) {
    throw PackError(asset.display, "", fmt::format("its path gives no usable bundle name (\"{}\")", name),
                    "give it one with a rule under \"bundles\" in pack.json");
  }
  return name;
}

// Puts the hash before every ".ab" in the name, not just the last: "ui/login.ab" becomes
// "ui/login_<md5>.ab". A name without ".ab" comes back unchanged.
std::string HashedFile(const std::string& bundle, const std::string& md5) {
  std::string file;
  for (size_t at = 0; at < bundle.size();) {
    if (bundle.compare(at, 3, ".ab") == 0) {
      file += "_" + md5 + ".ab";
      at += 3;
    } else {
      file += bundle[at++];
    }
  }
  return file;
}

// The records of one asset tree, each with the key of what it offers: (asset path, kind).
using Offered = std::set<std::pair<std::string, AssetKind>>;

// The kind is part of the key because one path can offer several records, as a picture does with
// its texture and sprite.
Offered OfferedBy(const std::vector<ImportedAsset>& assets) {
  Offered offered;
  for (const ImportedAsset& asset : assets) {
    for (const ImportedRecord& record : asset.records) offered.emplace(asset.path, record.kind);
  }
  return offered;
}

void CheckOffered(const Offered& offered, const ImportedAsset& asset, const PendingReference& reference) {
  if (reference.kind == AssetKind::Any) return;  // named by content, which found it among the sources
  if (!offered.contains({reference.asset_path, reference.kind})) {
    throw PackError(asset.display, "",
                    fmt::format("refers to the {} of {}, which gives none", engine::KindName(reference.kind),
                                reference.asset_path),
                    reference.kind == AssetKind::Sprite ? "let the picture give a sprite (\"sprite\": true)"
                                                        : "refer to an asset of that kind");
  }
}

// Each bundle's needs, deepest first, then by name: a bundle's own needs come before it.
std::vector<size_t> Needs(size_t bundle, const std::vector<std::set<size_t>>& direct) {
  // A need is appended after the visit to its own needs. If bundle 0 needs 1 and 2, and 1 needs 2,
  // the result for 0 is 2, 1. Starting `seen` with the bundle itself keeps it out of its own list
  // and, with the insert check, ends the walk when bundles need each other in a circle.
  std::vector<size_t> order;
  std::set<size_t> seen{bundle};
  const std::function<void(size_t)> visit = [&](size_t at) {
    for (size_t need : direct[at]) {
      if (!seen.insert(need).second) continue;
      visit(need);
      order.push_back(need);
    }
  };
  visit(bundle);
  return order;
}

}  // namespace

BundlePlan PlanBundles(const std::vector<ImportedAsset>& assets, const AssetImporter& importer,
                       const PackSettings& settings) {
  std::map<std::string, std::string> bundle_of;  // asset path -> bundle name
  std::map<std::string, size_t> bundle_index;
  for (const ImportedAsset& asset : assets) {
    const std::string bundle = BundleOf(asset, settings);
    bundle_of[asset.path] = bundle;
    // The 0 only holds the place; the real number follows once all names are known.
    bundle_index.emplace(bundle, 0);
  }
  std::vector<std::string> names;
  // The map iterates by name, so the numbers follow name order and not the order of the assets.
  for (auto& [name, index] : bundle_index) {
    index = names.size();
    names.push_back(name);
  }

  const Offered offered = OfferedBy(assets);
  std::vector<engine::BundleWriter> writers;
  for (const std::string& name : names) writers.emplace_back(name);
  std::vector<std::set<size_t>> direct(names.size());
  for (const ImportedAsset& asset : assets) {
    const size_t home = bundle_index[bundle_of[asset.path]];
    for (const ImportedRecord& record : asset.records) {
      std::vector<engine::AssetReference> references;
      for (const PendingReference& pending : record.references) {
        CheckOffered(offered, asset, pending);
        const auto source = bundle_of.find(pending.asset_path);
        // A bundle named by the content goes before the one the asset was placed in. A reference
        // of kind Any has passed CheckOffered unchecked, so its path may be missing from
        // `bundle_of`; the bundle is then "".
        const std::string bundle = !pending.bundle.empty()     ? pending.bundle
                                   : source != bundle_of.end() ? source->second
                                                               : "";
        const auto there = bundle_index.find(bundle);
        if (there == bundle_index.end()) {
          throw PackError(asset.display, "",
                          fmt::format("names \"{}:{}\", but no asset goes into bundle {}", bundle,
                                      pending.asset_path, bundle),
                          "name a bundle that pack.json or the path rule gives an asset");
        }
        // References within the bundle are no dependency; the set keeps one entry however many
        // records refer to the same bundle.
        if (there->second != home) direct[home].insert(there->second);
        // RecordName needs a real kind, since scenes can be named differently from other assets,
        // so Any is replaced by the kind of the file. The reference itself keeps Any.
        const AssetKind named =
            pending.kind == AssetKind::Any ? KindOfFile(pending.asset_path) : pending.kind;
        // An empty bundle name marks a reference to a record of the same bundle.
        references.push_back({there->second == home ? "" : bundle,
                              importer.RecordName(pending.asset_path, named), pending.kind});
      }
      try {
        // An Error from Add is reported as a name clash within the bundle, with the asset being
        // added as the one at fault.
        writers[home].Add(record.kind, record.name, record.bytes, std::move(references));
      } catch (const Error&) {
        throw PackError(asset.display, "",
                        fmt::format("gives the {} \"{}\", which another file of {} gives too",
                                    engine::KindName(record.kind), record.name, names[home]),
                        "rename one of the two files");
      }
    }
  }

  BundlePlan plan;
  plan.assets = assets.size();
  Json bundles = Json::array();
  for (size_t i = 0; i < names.size(); ++i) {
    PackedBundle& packed = plan.bundles.emplace_back();
    packed.name = names[i];
    // The order matters: the hash is taken over the built file, and the file name contains the
    // hash.
    packed.bytes = writers[i].BuildFile();
    packed.md5 = engine::Md5Hex(packed.bytes);
    packed.file = HashedFile(packed.name, packed.md5);
    // These positions also fit the manifest's "assetBundles" list, which is filled in the same
    // order.
    packed.dependencies = Needs(i, direct);
    Json dependencies = Json::array();
    for (size_t need : packed.dependencies) dependencies.push_back({{"index", need}, {"rely", 0}});
    bundles.push_back(
        {{"name", packed.name}, {"md5", packed.md5}, {"dependencies", std::move(dependencies)}});
  }
  std::map<std::string, size_t> asset_bundles;
  for (const ImportedAsset& asset : assets) {
    const size_t index = bundle_index[bundle_of[asset.path]];
    asset_bundles[asset.path] = index;
    // A scene is listed under its asset path and its lower-case scene path. With emplace the scene
    // path never replaces an entry already there, while the assignment above lets a real asset
    // path win in either order. Of two scenes with the same file name, the first keeps the shared
    // path.
    if (asset.kind == AssetKind::Scene) asset_bundles.emplace(SceneBundlePath(asset.path), index);
  }
  Json listed = Json::array();
  for (const auto& [path, index] : asset_bundles) listed.push_back({{"name", path}, {"index", index}});
  plan.manifest = {{"assetBundles", std::move(bundles)}, {"assets", std::move(listed)}};
  return plan;
}

// Needs a plan whose manifest is already filled, so it comes after PlanBundles.
engine::Bytes ManifestBundle(const BundlePlan& plan) {
  engine::BundleWriter writer{std::string(kManifestBundle)};
  const std::string text = plan.manifest.dump();
  writer.Add(AssetKind::Data, std::string(kManifestAsset), {text.begin(), text.end()});
  return writer.BuildFile();
}

engine::Bytes SingleBundle(const std::string& name, const std::vector<ImportedAsset>& assets,
                           const AssetImporter& importer) {
  const Offered offered = OfferedBy(assets);
  engine::BundleWriter writer(name);
  for (const ImportedAsset& asset : assets) {
    for (const ImportedRecord& record : asset.records) {
      std::vector<engine::AssetReference> references;
      for (const PendingReference& pending : record.references) {
        CheckOffered(offered, asset, pending);
        // There is just one bundle here, so a reference that names one is refused even if the name
        // is this bundle's own.
        if (!pending.bundle.empty()) {
          throw PackError(
              asset.display, "",
              fmt::format("names bundle {}, which packaged resources cannot reach", pending.bundle),
              "name resources by their path alone");
        }
        const AssetKind named =
            pending.kind == AssetKind::Any ? KindOfFile(pending.asset_path) : pending.kind;
        // The bundle part stays empty because every reference is resolved inside this one.
        references.push_back({"", importer.RecordName(pending.asset_path, named), pending.kind});
      }
      try {
        writer.Add(record.kind, record.name, record.bytes, std::move(references));
      } catch (const Error&) {
        throw PackError(asset.display, "",
                        fmt::format("is found by the name \"{}\", as another {} is", record.name,
                                    engine::KindName(record.kind)),
                        "rename one of the two files");
      }
    }
  }
  return writer.BuildFile();
}

}  // namespace ormo::pack
