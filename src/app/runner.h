// Runner: the process's frame loop. It opens the window (or none), gives the engine its folders and clocks,
// puts the boot object in place and runs frames until the application quits, the window closes, a signal
// arrives or the frame limit is reached; then it shuts the world down in order.
//
// Main thread only.
#pragma once

#include <memory>

#include "app/command_line.h"

namespace ormo::engine {
class Window;
}

namespace ormo::app {

class Runner {
 public:
  explicit Runner(CommandLine line);
  ~Runner();

  // Opens the window and boots. Answers false, having logged why, when the client cannot start.
  bool Start();
  // Runs one frame. Answers false once the loop should end.
  bool Step();
  // Quits: the quit hooks, the screenshot, the world's end. Answers the process's exit status.
  int Finish();

  // Start, Step until done, Finish.
  int Run();

  long frames_run() const { return frames_run_; }

 private:
  CommandLine line_;
  std::unique_ptr<engine::Window> window_;
  long frames_run_ = 0;
  double last_frame_ = 0;
  bool started_ = false;
};

}  // namespace ormo::app
