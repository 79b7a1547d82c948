// Which threads may call bound members.
//
// Engine objects belong to the main thread. The one other thread that ever runs Lua is the script host's
// collector, and the finalisers it runs are script code that may call anything a script can. A thread that
// made a machine is a script thread; a bound member called on any other raises a Lua error instead of
// racing the main thread. The check is one read of a thread-local flag.
#pragma once

namespace ormo::script {

inline constinit thread_local bool tScriptThread = false;

// Throws the error that a bound member raises off the script thread.
[[noreturn]] void RefuseForeignThread();

inline void CheckScriptThread() {
  if (!tScriptThread) [[unlikely]]
    RefuseForeignThread();
}

}  // namespace ormo::script
