// The command line of `ormo`:
//
//   ormo --package DIR --data DIR [--headless] [--fixed-step SECONDS] [--frames N] [--screenshot FILE]
//
// Parsing never exits the process itself: a mistake comes back as one line for the caller to print.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace ormo::app {

struct CommandLine {
  std::string package;  // the installed package; its "assets" folder is the streaming root
  std::string data;     // the persistent data folder
  bool headless = false;
  double fixed_step = 0;  // seconds per frame; 0 follows the machine's clock
  std::optional<long> frames;
  std::string screenshot;
};

// The parsed line, or the one line that says what is wrong (with "help" text for --help).
struct CommandLineResult {
  std::optional<CommandLine> line;
  std::string message;
  bool help = false;
};

CommandLineResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace ormo::app
