/*
 * Runs the packer in two ways that fill the same PackerRun, so a test can compare or swap them.
 * The process form goes through a shell and collects its output until the pipe ends; the other
 * calls the library and turns an exception into status 1.
 */
#include "tests/support/packer_run.h"

#include <fmt/format.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "tools/pack/pack_error.h"
#include "tools/pack/packer.h"

namespace ormo::test {

PackerRun PackHere(const std::filesystem::path& source, const std::filesystem::path& package) {
  PackerRun run;
  try {
    pack::Pack(source, package);
    run.status = 0;
  } catch (const std::exception& error) {
    run.status = 1;
    run.output = fmt::format("ormo-pack: {}\n", error.what());
  }
  return run;
}

PackerRun RunPacker(const std::filesystem::path& source, const std::filesystem::path& package) {
  return RunPacker(fmt::format("'{}' '{}'", source.string(), package.string()));
}

PackerRun RunPacker(const std::string& arguments) { return RunProgram("ormo-pack", arguments); }

PackerRun RunProgram(const std::string& program, const std::string& arguments) {
  // The link names the running test's own file, so the program is found whatever the working
  // directory is.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / program;
  PackerRun run;
  // popen reads standard output only, hence the redirection. The arguments stay unquoted for the
  // shell to split.
  const std::string command = fmt::format("'{}' {} 2>&1", path.string(), arguments);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.output.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  // A program ended by a signal has no exit status and gives -1, as a failed popen does.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace ormo::test
