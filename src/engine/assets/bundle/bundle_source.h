// Where an open bundle's bytes come from: a file, read from an offset on and only where asked, or bytes in
// memory.
//
// Reads may come from any thread at once (a worker loads an asset while the main thread loads another).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/bundle/byte_io.h"

namespace ormo::engine {

class BundleSource {
 public:
  virtual ~BundleSource() = default;

  // Bytes from the bundle's start on, which is the source's offset.
  virtual uint64_t size() const = 0;
  // Throws ormo::Error when the range cannot be read.
  virtual Bytes Read(uint64_t offset, uint64_t count) const = 0;
  // "file X" or "bundle in memory", for log lines.
  virtual std::string description() const = 0;

  // Null, and a log line, when the file cannot be opened or is shorter than the offset. A path in the
  // package-file form "PACKAGE!assets/..." opens "PACKAGE/assets/...".
  static std::unique_ptr<BundleSource> FromFile(const std::string& path, uint64_t offset);
  static std::unique_ptr<BundleSource> FromMemory(Bytes bytes, uint64_t offset = 0);
};

}  // namespace ormo::engine
