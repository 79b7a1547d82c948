/*
 * Runs a Lua chunk against a private table and forwards the component's hooks to functions found
 * there. Awake builds the table and keeps the functions as registry references; the later hooks
 * hand these to Call, which does nothing for LUA_NOREF or once the token's L is null. OnDestroy
 * and the destructor both end in Release, which gives the references back.
 */
#include "script/host/lua_behaviour.h"

#include "script/binding/machine.h"
#include "script/host/lua_manager.h"

namespace ormo::script {
namespace {

// Takes the function under `key` from the table on top of the stack into the registry.
int TakeFunction(lua_State* L, const char* key) {
  // The lookup follows __index, so a global function named `key` is taken when the script sets
  // none.
  lua_getfield(L, -1, key);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return LUA_NOREF;
  }
  // luaL_ref pops the function, leaving the table on top for the next key.
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

LuaBehaviour::~LuaBehaviour() { Release(); }

void LuaBehaviour::Awake() {
  if (!LuaManager::HasInstance() || !LuaManager::Instance().GetEnv())
    throw Error("there is no script machine");
  luaEnv_ = LuaManager::Instance().GetEnv();
  token_ = luaEnv_->token();
  lua_State* L = luaEnv_->state();
  const int top = lua_gettop(L);

  lua_newtable(L);  // the script's own table, falling back to the globals
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  PushObject(L, this);
  lua_setfield(L, -2, "self");
  for (const Injection& injection : injections) {
    PushObject(L, injection.value.get());
    lua_setfield(L, -2, injection.name.c_str());
  }
  lua_pushvalue(L, -1);
  scriptEnv_ = luaL_ref(L, LUA_REGISTRYINDEX);

  if (luaScript) {
    const std::string& text = luaScript->bytes;
    if (luaL_loadbuffer(L, text.data(), text.size(), "LuaBehaviour") != 0) {
      // Copied before the stack is cut, since Lua may then collect the string.
      std::string message = lua_tostring(L, -1);
      lua_settop(L, top);
      throw ScriptError(message);
    }
    // With the table as its environment, the chunk's `function update()` becomes a field there,
    // not a global.
    lua_pushvalue(L, -2);
    lua_setfenv(L, -2);
    if (!CallLogged(L, 0, 0, "LuaBehaviour")) {
      lua_settop(L, top);
      throw ScriptError("the behaviour's script failed; see the line above");
    }
  }
  const int awake = TakeFunction(L, "awake");
  luaStart_ = TakeFunction(L, "start");
  luaUpdate_ = TakeFunction(L, "update");
  luaOnDestroy_ = TakeFunction(L, "ondestroy");
  lua_settop(L, top);
  Call(awake, "awake");
  if (awake != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, awake);
}

void LuaBehaviour::Call(int ref, const char* what) {
  if (ref == LUA_NOREF || !token_ || !token_->L) return;
  lua_State* L = token_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  if (!CallLogged(L, 0, 0, what)) throw ScriptError(std::string("the behaviour's ") + what + " failed");
}

void LuaBehaviour::Start() { Call(luaStart_, "start"); }
void LuaBehaviour::Update() { Call(luaUpdate_, "update"); }

void LuaBehaviour::OnDestroy() {
  const int on_destroy = luaOnDestroy_;
  // Cleared first, so that Release cannot free the same reference a second time.
  luaOnDestroy_ = LUA_NOREF;
  Call(on_destroy, "ondestroy");
  if (token_ && token_->L && on_destroy != LUA_NOREF) luaL_unref(token_->L, LUA_REGISTRYINDEX, on_destroy);
  injections.clear();
  Release();
}

void LuaBehaviour::Release() {
  // After OnDestroy the token is gone, so the destructor's call ends here.
  if (!token_) return;
  if (lua_State* L = token_->L)
    for (int* ref : {&scriptEnv_, &luaStart_, &luaUpdate_, &luaOnDestroy_})
      if (*ref != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, *ref);
  scriptEnv_ = luaStart_ = luaUpdate_ = luaOnDestroy_ = LUA_NOREF;
  token_.reset();
  luaEnv_ = nullptr;
}

}  // namespace ormo::script
