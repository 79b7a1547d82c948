// StackTrace: the current call stack as text, for error records and the log's threaded event.
//
// The script host can add a source of its own (the traceback of the running script); its text comes first,
// then the native frames. Any thread may ask; the source is asked on the asking thread and answers empty
// where it has nothing to tell (another thread than its machine's, no script running).
#pragma once

#include <functional>
#include <string>

#include "engine/describe/class_info.h"

namespace ormo::engine {

class StackTrace {
 public:
  // One line per frame, innermost first, each ending in "\n". `skip` leaves out that many of the innermost
  // native frames besides this function's own.
  static std::string Current(int skip = 0);
  // The script source's text alone, ending in "\n"; empty where it has nothing to tell.
  static std::string Script();

  // Empty removes the source.
  static void SetScriptSource(std::function<std::string()> source);
  static bool hasScriptSource();

  static void Describe(auto& type) {
    type.Named("StackTrace");
    type.Static("Current", &StackTrace::Current, Defaults(0),
                Says("skip",
                     "the current call stack as text, the running script's traceback first, then the native "
                     "frames; skip leaves out that many innermost native frames (left out: none)"));
  }
};

}  // namespace ormo::engine
