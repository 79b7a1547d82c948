// The files of a package, gathered in memory and then written in one go: into a temporary folder beside
// the package, which then takes the package's place. A failure leaves the old package, or none, as it was.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/assets/bundle/byte_io.h"

namespace ormo::pack {

class PackageOutput {
 public:
  // `path` relative to the package folder, "/" separated. Throws PackError for a path given twice.
  void Add(const std::string& path, engine::Bytes bytes, const std::string& source);

  const std::map<std::string, engine::Bytes>& files() const { return files_; }

  // Replaces `package`, which must be missing, empty or an earlier package. Throws PackError.
  void WriteTo(const std::filesystem::path& package) const;

 private:
  std::map<std::string, engine::Bytes> files_;
  std::map<std::string, std::string> sources_;  // for the error when two sources write one file
};

}  // namespace ormo::pack
