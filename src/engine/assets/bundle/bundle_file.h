// A bundle's index and the source of its records: what opening a bundle reads, before any asset is loaded.
//
// Opening reads the header and the index alone; a record is read, and checked, only when asked for. Once
// open, any thread may find entries and read records.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/bundle/bundle_format.h"
#include "engine/assets/bundle/bundle_source.h"

namespace ormo::engine {

class BundleFile {
 public:
  // Throws ormo::Error when the bundle is damaged, truncated or of another format.
  explicit BundleFile(std::unique_ptr<BundleSource> source);

  const std::string& name() const { return index_.name; }
  const std::vector<BundleEntry>& entries() const { return index_.entries; }
  std::string description() const { return source_->description(); }

  // The entry of that name and kind; with AssetKind::Any, the first of that name. Null when there is none.
  const BundleEntry* Find(std::string_view name, AssetKind kind) const;
  // Every entry of the name, whatever its kind.
  std::span<const BundleEntry> Named(std::string_view name) const;

  // The record's bytes, checked against the index. Throws ormo::Error when they cannot be read or fail
  // the check.
  Bytes Read(const BundleEntry& entry) const;

 private:
  std::unique_ptr<BundleSource> source_;
  BundleIndex index_;
};

}  // namespace ormo::engine
