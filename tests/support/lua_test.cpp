/*
 * Drops the Lua machine before the world and the globals are reset, and turns a raised ScriptError
 * into its text.
 */
#include "tests/support/lua_test.h"

#include "engine/base/global.h"
#include "engine/scene/world.h"

namespace ormo::test {

void LuaTest::TearDown() {
  machine.reset();
  engine::World::Clear();
  ResetGlobals();
}

std::string LuaTest::Fails(std::string_view text) {
  try {
    machine->Run(text);
    return "";
  } catch (const script::ScriptError& error) {
    return error.what();
  }
}

}  // namespace ormo::test
