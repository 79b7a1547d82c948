// ormo-sample-server: the sample game's server, on loopback only. It prints one line with its two addresses,
//
//   ormo-sample-server: game 127.0.0.1:41234 http 127.0.0.1:41235
//
// then a line per login and request, and runs until SIGINT or SIGTERM, or until the process that started it
// ends.
#include <fmt/format.h>
#include <signal.h>
#include <sys/prctl.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdio>

#include "net/frame/frame_protocol.h"
#include "tools/sample_server/content_service.h"
#include "tools/sample_server/game_service.h"

namespace {

// Set by the signal handler and read by main's loop, which makes it the one way to a normal stop.
std::atomic<bool> stopping = false;

void Stop(int) { stopping = true; }

void Report(const std::string& line) {
  std::printf("ormo-sample-server: %s\n", line.c_str());
  // Standard output to a pipe is buffered in blocks, so without the flush a program waiting for
  // the address line might not see it.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("The sample game's server: remote calls and content, on 127.0.0.1.", "ormo-sample-server");
  bool plain = false;
  int gamePort = 0;
  int httpPort = 0;
  std::string content = ".";
  std::string wireKey;
  std::string patch;
  app.add_flag("--plain", plain, "frames without encryption");
  app.add_option("--port", gamePort, "the game port; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--http-port", httpPort, "the content port; 0 picks a free one")
      ->check(CLI::Range(0, 65535));
  app.add_option("--content", content, "the folder served over HTTP")->check(CLI::ExistingDirectory);
  app.add_option("--patch", patch, "a packed package offered as the next version under /patch/")
      ->check(CLI::ExistingDirectory);
  app.add_option("--wire-key", wireKey, "the frames' key, when the game configuration names another");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    // CallForHelp is itself a ParseError, so it has to be caught first; otherwise asking for help
    // would end with code 2.
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "ormo-sample-server: %s (see ormo-sample-server --help)\n", error.what());
    return 2;
  }
  // Never outlive whoever started it.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  struct sigaction action {};
  action.sa_handler = &Stop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // Set before the services exist, and so before any client's protocol object is made.
  if (!wireKey.empty()) ormo::net::CProtocol::SetWireKey(wireKey);

  try {
    ormo::sample::GameService game(!plain, gamePort, &Report);
    ormo::sample::ContentService files(
        content, patch.empty() ? std::nullopt : std::optional<std::filesystem::path>(patch), httpPort,
        &Report);
    // Printed once both listeners are open, so the ports are the real ones even when 0 was asked
    // for, and a reader can connect straight away.
    Report(fmt::format("game 127.0.0.1:{} http 127.0.0.1:{}", game.port(), files.port()));
    std::vector<pollfd> polls;
    while (!stopping) {
      polls.clear();
      game.Watch(polls);
      // Marks where the game's entries end: with a listener and two clients it is 3, so files gets
      // the entries from index 3 on.
      const size_t gameCount = polls.size();
      files.Watch(polls);
      // The 100 ms limit bounds how long a signal that lands just before poll goes unnoticed. A
      // timeout or an interrupted poll has nothing to serve, so the loop goes back to test
      // `stopping`.
      if (::poll(polls.data(), polls.size(), 100) <= 0) continue;
      game.Serve(std::span(polls).first(gameCount));
      files.Serve(std::span(polls).subspan(gameCount));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ormo-sample-server: %s\n", error.what());
    return 1;
  }
  Report("stopped");
  return 0;
}
