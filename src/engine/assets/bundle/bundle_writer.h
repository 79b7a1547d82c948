// Builds a bundle in memory: the packer's side of the bundle format. The same records, added in any order,
// give the same bytes.
//
// One instance per bundle being built, on one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle/byte_io.h"

namespace ormo::engine {

class BundleWriter {
 public:
  explicit BundleWriter(std::string name) : name_(std::move(name)) {}

  // Throws ormo::Error when the bundle already holds an asset of that name and kind, or for kind Any.
  void Add(AssetKind kind, std::string name, Bytes record, std::vector<AssetReference> references = {});

  // The bundle as openers read it from kBundleFileOffset on.
  Bytes Build() const;
  // The bundle file: the prefix, then the bundle.
  Bytes BuildFile() const;

  const std::string& name() const { return name_; }

 private:
  struct Asset {
    AssetKind kind;
    std::string name;
    Bytes record;
    std::vector<AssetReference> references;
  };

  std::string name_;
  std::vector<Asset> assets_;
};

}  // namespace ormo::engine
