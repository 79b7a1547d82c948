// TryCall: calls a callback and hands its failure back as text, for callers whose log lines name the failure
// in words of their own. Everything else calls callbacks directly, and their own guard logs.
//
// Main thread only, like every call into Lua.
#pragma once

#include <optional>
#include <string>

#include "script/binding/invoke.h"

namespace ormo::script {

// Nothing when the callback ran, or is empty or inert; else a Lua error with its traceback, or the text of
// a C++ exception.
template <class... Args>
std::optional<std::string> TryCall(const engine::Callback<void(Args...)>& callback, Args... args) {
  return callback.Attempt(args...);
}

}  // namespace ormo::script
