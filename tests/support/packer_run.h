// Runs the real ormo-pack, found beside the running test program, as a separate process.
#pragma once

#include <filesystem>
#include <string>

namespace ormo::test {

struct PackerRun {
  int status = -1;
  std::string output;  // standard output and error together
};

PackerRun RunPacker(const std::filesystem::path& source, const std::filesystem::path& package);
// With a command line of its own, as a shell reads it.
PackerRun RunPacker(const std::string& arguments);

}  // namespace ormo::test
