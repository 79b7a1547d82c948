/*
 * Turns the arguments into a CommandLine through CLI11, catching the library's parse exceptions so
 * that the caller gets a filled line, the help text or a one-line error.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

namespace ormo::app {

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  long frames = 0;
  CLI::App parser("The Ormo game client.", "ormo");
  parser.add_option("--package", line.package, "the installed package folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  parser.add_option("--data", line.data, "the persistent data folder (made when missing)")->required();
  parser.add_flag("--headless", line.headless, "run without a window");
  parser.add_option("--fixed-step", line.fixed_step, "advance the clocks by this many seconds each frame")
      ->check(CLI::PositiveNumber);
  auto* frames_option = parser.add_option("--frames", frames, "quit normally after this many frames")
                            ->check(CLI::PositiveNumber);
  parser.add_option("--screenshot", line.screenshot, "draw the last frame to this PNG file");
  CommandLineResult result;
  // CallForHelp is itself a kind of ParseError in CLI11, so its handler has to stand first, or
  // --help would come back as an error.
  try {
    parser.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.help = true;
    result.message = parser.help();
    return result;
  } catch (const CLI::ParseError& error) {
    result.message = std::string("ormo: ") + error.what() + " (see ormo --help)";
    return result;
  }
  // Copied when the option was given, so that a run without --frames keeps an empty value rather
  // than 0.
  if (*frames_option) line.frames = frames;
  result.line = line;
  return result;
}

}  // namespace ormo::app
