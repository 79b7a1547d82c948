// The system clipboard's text: the window system's while a window system runs, else one kept by the process.
// Main thread only.
#pragma once

#include <string>

namespace ormo::engine {

class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string Text();
};

}  // namespace ormo::engine
