// How a state request's parameters cross from Lua: nil, booleans, numbers, strings, vectors and functions
// (the script-defined state's callback). Any number serves as an int or a float.
#pragma once

#include "entity/state/state_param.h"
#include "script/binding/value.h"

namespace ormo::script {

template <>
struct LuaValue<entity::StateParam> {
  static bool Is(lua_State* L, int i);
  static entity::StateParam Get(lua_State* L, int i);
  static void Push(lua_State* L, const entity::StateParam& value);
};

}  // namespace ormo::script
