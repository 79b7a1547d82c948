// The files of a source folder, as the packer sees them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ormo::pack {

// Every regular file below `root`, as "/"-separated paths relative to it, in byte order; files and folders
// whose names start with "." are left out. Empty when `root` is no folder.
std::vector<std::string> ListFiles(const std::filesystem::path& root);

}  // namespace ormo::pack
