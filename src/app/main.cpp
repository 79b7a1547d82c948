// ormo: the game client. See app/command_line.h for its command line.
#include <cstdio>

#include "app/command_line.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  // A line that a script prints is out when it ends, into a pipe or a file as on a terminal.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  const ormo::app::CommandLineResult parsed = ormo::app::ParseCommandLine(argc, argv);
  if (parsed.help) {
    std::fputs(parsed.message.c_str(), stdout);
    return 0;
  }
  if (!parsed.line) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return 2;
  }
  return ormo::app::Runner(*parsed.line).Run();
}
