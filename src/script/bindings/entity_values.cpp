/*
 * Converts one state parameter between a Lua stack slot and the variant entity::StateParam. Is and
 * Get switch over the same Lua types, so a kind added to one has to be added to the other. Push
 * goes back the other way by visiting the variant and handing the held value to that type's own
 * LuaValue. A missing argument and nil both become std::monostate, which is pushed as nil.
 */
#include "script/bindings/entity_values.h"

#include "script/binding/invoke.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {

bool LuaValue<entity::StateParam>::Is(lua_State* L, int i) {
  // lua_type gives the actual type without coercion, so the string "12" stays a string, where
  // lua_isnumber would accept it as a number.
  switch (lua_type(L, i)) {
    case LUA_TNONE:
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
    case LUA_TFUNCTION:
      return true;
    default:
      return LuaValue<Vector3>::Is(L, i);
  }
}

entity::StateParam LuaValue<entity::StateParam>::Get(lua_State* L, int i) {
  switch (lua_type(L, i)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return std::monostate{};
    case LUA_TBOOLEAN:
      return lua_toboolean(L, i) != 0;
    case LUA_TNUMBER:
      // Whole numbers become doubles too: 3 is held as 3.0, and the variant does not record that
      // it was whole.
      return static_cast<double>(lua_tonumber(L, i));
    case LUA_TSTRING:
      return LuaValue<std::string>::Get(L, i);
    case LUA_TFUNCTION:
      return LuaValue<entity::CustomStateCallback>::Get(L, i);
    default:
      if (LuaValue<Vector3>::Is(L, i)) return LuaValue<Vector3>::Get(L, i);
      // Nothing is returned after this call, so it must leave by throwing.
      ThrowArgument(L, i, "nil, a boolean, a number, a string, a Vector3 or a function");
  }
}

void LuaValue<entity::StateParam>::Push(lua_State* L, const entity::StateParam& value) {
  std::visit(
      [L](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        // std::monostate stands for nil and is handled apart; the other alternatives each need a
        // LuaValue, or this visitor does not compile.
        if constexpr (std::is_same_v<T, std::monostate>)
          lua_pushnil(L);
        else
          LuaValue<T>::Push(L, held);
      },
      value);
}

}  // namespace ormo::script
