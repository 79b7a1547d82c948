// ormo-pack's work: from a source folder to a package. See docs/content.md for both.
//
// The same sources give the same bytes. A mistake in a source throws PackError before anything is written
// where the package goes: the package is built in a temporary folder beside it and put in place whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ormo::pack {

struct PackResult {
  std::vector<std::string> warnings;  // one line each, naming the file
  size_t bundles = 0;
  size_t assets = 0;
  size_t scripts = 0;
};

PackResult Pack(const std::filesystem::path& source, const std::filesystem::path& package);

}  // namespace ormo::pack
