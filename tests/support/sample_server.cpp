/*
 * Finds the sample from the running program's place and runs its server as a child process. The
 * constructor forks, then blocks until the child has written its first line or closed its output;
 * Address reads from that line, and Stop collects what follows.
 */
#include "tests/support/sample_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "tests/support/file_tree.h"

namespace ormo::test {

namespace fs = std::filesystem;

fs::path Programs() { return fs::read_symlink("/proc/self/exe").parent_path(); }

fs::path Checkout() {
  // Tries the program folder itself, then each parent, and gives up before the root folder.
  for (fs::path at = Programs(); !at.empty() && at != at.root_path(); at = at.parent_path())
    if (fs::exists(at / "sample" / "pack.json")) return at;
  return {};
}

fs::path NextVersionSources(const fs::path& sample, std::string_view folder) {
  const fs::path sources = FreshFolder(std::string(folder));
  const auto overwrite = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(sample, sources, overwrite);
  // The first copy brought next/ along as an ordinary folder; it goes before its files are laid
  // over the rest.
  fs::remove_all(sources / "next");
  fs::copy(sample / "next", sources, overwrite);
  return sources;
}

SampleServer::SampleServer(const fs::path& content, const fs::path& patch) {
  int pipe[2];
  // Both ends close on exec, but the copy that dup2 makes as standard output doesn't, so the
  // server keeps just that one.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipe[1], STDOUT_FILENO);
    const std::string program = (Programs() / "ormo-sample-server").string();
    const std::string folder = content.string();
    const std::string next = patch.string();
    if (patch.empty()) {
      ::execl(program.c_str(), program.c_str(), "--content", folder.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execl(program.c_str(), program.c_str(), "--content", folder.c_str(), "--patch", next.c_str(),
              static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  ::close(pipe[1]);
  // The parent's write end is closed by now; while it stayed open, reads here would never see the
  // end of the output.
  output_ = ::fdopen(pipe[0], "r");
  // The first line gives the addresses.
  std::array<char, 256> line{};
  if (output_ && std::fgets(line.data(), line.size(), output_)) first_ = line.data();
}

SampleServer::~SampleServer() {
  Stop();
  if (output_) std::fclose(output_);
}

std::string SampleServer::Address(std::string_view what) const {
  // For a first line "game A http B", the key "http " gives "B": the value runs to the next blank
  // or line end.
  const std::string key = std::string(what) + " ";
  const size_t at = first_.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return first_.substr(start, first_.find_first_of(" \n", start) - start);
}

std::pair<int, std::string> SampleServer::Stop() {
  if (pid_ <= 0) return {-1, ""};
  ::kill(pid_, SIGTERM);
  std::string rest;
  std::array<char, 4096> buffer;
  // Reads to the end before waiting, since a child blocked on a full pipe would never exit.
  for (size_t got; output_ && (got = std::fread(buffer.data(), 1, buffer.size(), output_)) > 0;)
    rest.append(buffer.data(), got);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Marks the child as reaped, so the destructor's Stop after an explicit one does nothing.
  pid_ = -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, rest};
}

}  // namespace ormo::test
