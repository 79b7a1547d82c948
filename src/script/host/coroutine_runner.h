// CoroutineRunner: lets a script wait for something the engine finishes later and then be called back.
//
//   runner:YieldAndCallback(nil, f)          -- f in the next frame
//   runner:YieldAndCallback(2.5, f)          -- f after 2.5 seconds of game time
//   runner:YieldAndCallback(load, f)         -- f once a request (a scene load, an asset load) is done
//   runner:YieldAndCallback(routine, f)      -- f once a routine that an API handed out has ended
//
// Main thread only.
#pragma once

#include <memory>
#include <variant>

#include "engine/base/callback.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "script/binding/value.h"

namespace ormo::script {

// How a routine that an API hands to scripts is seen there: an opaque value to start or wait for.
struct RoutineHolder {
  static void Describe(auto& type) { type.Named("Routine"); }
};

// What a script may wait for.
struct Yieldable {
  std::variant<std::monostate, double, std::shared_ptr<engine::Request>, std::shared_ptr<engine::Routine>>
      what;
};

class CoroutineRunner : public engine::Component {
 public:
  // The script constructor: a runner on an object of its own that survives scene loads.
  static CoroutineRunner* Create();

  void YieldAndCallback(Yieldable toyield, engine::Callback<void()> callback);

  static void Describe(auto& type) {
    type.Named("CoroutineRunner");
    type.Base(engine::of<engine::Component>);
    type.Constructor(&CoroutineRunner::Create,
                     engine::Says("", "a runner on an object of its own that survives scene loads"));
    type.Method(
        "YieldAndCallback", &CoroutineRunner::YieldAndCallback,
        engine::Says(
            "toyield, callback",
            "waits for toyield (a routine, a wait or an operation; nil: one frame), then calls callback()"));
  }
};

template <>
struct LuaValue<Yieldable> {
  static bool Is(lua_State*, int) { return true; }
  static Yieldable Get(lua_State* L, int i);
};

// Routines handed to scripts: held by a shared pointer, started or awaited once.
template <>
struct LuaValue<engine::Routine> {
  static void Push(lua_State* L, engine::Routine routine);
};

}  // namespace ormo::script
