// The sample game as tests find it: the checkout that the running test program was built from, and the
// sample's server (ormo-sample-server, beside the test program) as a child process whose output the test
// reads. The server is stopped, as ./dev run stops it, when the object goes.
//
// Main thread only.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace ormo::test {

// The folder of the running test program, where the other programs are built too.
std::filesystem::path Programs();
// The first folder above the programs that holds the sample; empty when there is none.
std::filesystem::path Checkout();
// The sources of the sample's next version, as ./dev build lays them out: the sample's own with the files of
// its next/ folder laid over them, in a fresh folder of that name.
std::filesystem::path NextVersionSources(const std::filesystem::path& sample, std::string_view folder);

class SampleServer {
 public:
  // Serves the files of `content` over HTTP beside the game service, and the package `patch`, when given, as
  // the next version under /patch/.
  explicit SampleServer(const std::filesystem::path& content, const std::filesystem::path& patch = {});
  ~SampleServer();
  SampleServer(const SampleServer&) = delete;
  SampleServer& operator=(const SampleServer&) = delete;

  // The line in which the server gave its addresses.
  const std::string& firstLine() const { return first_; }
  // The address after `what` ("game" or "http") on the first line.
  std::string Address(std::string_view what) const;

  // Stops it; answers its exit status and the rest of its output.
  std::pair<int, std::string> Stop();

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string first_;
};

}  // namespace ormo::test
