/*
 * Lets a script wait for something and then be called back. LuaValue turns the Lua argument into a
 * Yieldable, and YieldAndCallback starts a routine on this runner that waits according to the kind
 * held and then runs the callback once.
 */
#include "script/host/coroutine_runner.h"

#include "engine/object/object.h"
#include "engine/scene/scene_object.h"

namespace ormo::script {
namespace {

// The parameters are taken by value because the routine outlives the call that starts it. An empty
// or finished routine skips the wait, so the callback runs without waiting a frame.
engine::Routine WaitThenCall(Yieldable toyield, engine::Callback<void()> callback, CoroutineRunner* host) {
  if (auto* routine = std::get_if<std::shared_ptr<engine::Routine>>(&toyield.what)) {
    if (*routine && !(*routine)->done()) {
      // The move hands the routine to the host, so from here on it is waited for by id.
      const engine::RoutineId id = host->StartRoutine(std::move(**routine));
      co_await engine::Running(id);
    }
  } else if (auto* seconds = std::get_if<double>(&toyield.what)) {
    co_await engine::Seconds(*seconds);
  } else if (auto* request = std::get_if<std::shared_ptr<engine::Request>>(&toyield.what)) {
    co_await engine::Until(*request);
  } else {
    co_await engine::NextFrame();
  }
  callback();
}

}  // namespace

CoroutineRunner* CoroutineRunner::Create() {
  engine::SceneObject* object = engine::SceneObject::Create("CoroutineRunner");
  engine::SurviveSceneLoads(object);
  return object->AddComponent<CoroutineRunner>();
}

void CoroutineRunner::YieldAndCallback(Yieldable toyield, engine::Callback<void()> callback) {
  StartRoutine(WaitThenCall(std::move(toyield), std::move(callback), this));
}

Yieldable LuaValue<Yieldable>::Get(lua_State* L, int i) {
  Yieldable yieldable;
  // Tests the exact type, as lua_isnumber would also accept a numeric string such as "2".
  if (lua_type(L, i) == LUA_TNUMBER) {
    yieldable.what = lua_tonumber(L, i);
    return yieldable;
  }
  if (lua_isnoneornil(L, i)) return yieldable;
  if (ProxyHeader* header = ToProxy(L, i); header && header->kind == ProxyKind::kShared) {
    // Only a routine or something to wait for: any other shared thing (a tween, a session) is refused.
    auto* proxy = static_cast<SharedProxy*>(GetBoxed(L, i, ProxyKind::kShared, *header->type));
    if (header->type == &engine::ClassOf<RoutineHolder>()) {
      // The cast is sound only because Push stores an engine::Routine under this same class tag.
      yieldable.what = std::static_pointer_cast<engine::Routine>(proxy->pointer);
      return yieldable;
    }
    if (proxy->request) {
      // Points at the request but shares ownership of the whole object, keeping it alive during
      // the wait.
      yieldable.what = std::shared_ptr<engine::Request>(proxy->pointer, proxy->request);
      return yieldable;
    }
  }
  ThrowArgument(L, i, "nil, seconds, a request or a routine");
}

void LuaValue<engine::Routine>::Push(lua_State* L, engine::Routine routine) {
  PushShared(L, std::make_shared<engine::Routine>(std::move(routine)), engine::ClassOf<RoutineHolder>());
}

}  // namespace ormo::script
