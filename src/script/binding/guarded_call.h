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
  // The copy keeps the target alive if the call drops or replaces the callback.
  const std::shared_ptr<typename engine::Callback<void(Args...)>::Target> target = callback.target();
  if (!target || !target->Alive()) return std::nullopt;
  if (auto* lua = dynamic_cast<LuaFunctionTarget<void, Args...>*>(target.get())) {
    lua_State* L = lua->ref().token->L;
    const int top = lua_gettop(L);
    PushRef(L, lua->ref());
    (LuaValue<Plain<Args>>::Push(L, args), ...);
    std::optional<std::string> failure = CallCatching(L, sizeof...(Args));
    lua_settop(L, top);
    return failure;
  }
  try {
    target->Invoke(args...);
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace ormo::script
