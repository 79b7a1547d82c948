// What scripts print reaches a pipe line by line while the client runs, as it reaches a terminal: a log
// reader or a test harness sees each line when it is printed, not when the client ends.
#include <gmock/gmock.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;

// Prints a line once the boot is over and the client quiet, then runs until the file "go" appears in the
// data folder. The client runs in real time and writes nothing else meanwhile: only the line's own flush can
// bring it out before the end.
constexpr const char* kMain = R"(
  local data = Engine.Application.persistentDataPath
  local frames = 0
  TimerManager.AddTick(function()
    frames = frames + 1
    if frames == 60 then print('the scripts are running') end
    local go = io.open(data .. '/go')
    if go then
      go:close()
      Engine.Application.Quit(0)
    end
  end)
)";

TEST(PipedOutput, APrintedLineArrivesWhileTheClientRuns) {
  const test::PackageFolder package = test::TestClient::Pack(test::FileTree{{"lua/Main.lua", kMain}});
  const fs::path data = test::FreshFolder("piped-data");
  const fs::path ormo = fs::read_symlink("/proc/self/exe").parent_path() / "ormo";
  const std::string command = "'" + ormo.string() + "' --package '" + package.path.string() + "' --data '" +
                              data.string() + "' --headless --frames 100000";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (seen.find("the scripts are running\n") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd ready{::fileno(pipe), POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    std::array<char, 4096> buffer;
    const ssize_t got = ::read(::fileno(pipe), buffer.data(), buffer.size());
    if (got <= 0) break;  // the client ended
    seen.append(buffer.data(), size_t(got));
  }
  const bool running = !fs::exists(data / "go");
  std::ofstream(data / "go").flush();
  for (std::array<char, 4096> buffer; std::fread(buffer.data(), 1, buffer.size(), pipe) > 0;) {
  }
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_TRUE(running);
  EXPECT_THAT(seen, ::testing::HasSubstr("the scripts are running\n")) << "nothing came before the end";
}

}  // namespace
}  // namespace ormo::app
