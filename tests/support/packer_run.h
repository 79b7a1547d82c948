// Runs ormo-pack: the real program beside the running test, as a separate process, or its library in this
// process, where the test's own component classes are known too.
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
// Another of the programs beside the running test, with its command line.
PackerRun RunProgram(const std::string& program, const std::string& arguments);
// The same work in this process: status 0, or 1 with the line the program would print.
PackerRun PackHere(const std::filesystem::path& source, const std::filesystem::path& package);

}  // namespace ormo::test
