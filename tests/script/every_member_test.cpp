// Calls every member that scripts can reach with nil, wrong types, extreme numbers and destroyed objects:
// each call gives a result or a Lua error, never a crash. It runs in a throwaway working and data folder,
// since some members write or delete files.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "engine/device/application.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// Visits the class tables under the globals and under Engine. For each static function, each instance
// method and each property, tries the argument lists below; errors are expected and counted.
constexpr const char* kWalk = R"(
local tries = {
  {}, {nil}, {nil, nil, nil, nil}, {0}, {-1}, {1e308, -1e308}, {0/0, 0/0, 0/0}, {2^53, 2^63},
  {"", ""}, {"x/../..", "x"}, {{}}, {true, false}, {function() end},
}
local skip = { Quit = true, QuitkApp = true }
local calls, failures = 0, 0
local function try(f, ...)
  for _, args in ipairs(tries) do
    local all = {...}
    for _, a in ipairs(args) do all[#all + 1] = a end
    calls = calls + 1
    local ok = pcall(f, unpack(all, 1, table.maxn(all)))
    if not ok then failures = failures + 1 end
  end
end
local function classes(into, from)
  for name, value in pairs(from) do
    if type(value) == "table" then
      local mt = debug.getmetatable(value)
      if mt and mt.__classinfo then into[#into + 1] = {name, value} end
    end
  end
end
local list = {}
classes(list, _G)
classes(list, Engine)
table.sort(list, function(a, b) return a[1] < b[1] end)
local host = Engine.SceneObject("host")
for _, entry in ipairs(list) do
  local dead = Engine.SceneObject("dead")
  Engine.Object.DestroyImmediate(dead)
  local name, class = entry[1], entry[2]
  for key, value in pairs(class) do
    if type(value) == "function" and not skip[key] then try(value) end
  end
  -- An instance: a component on an object of its own, or what calling the class makes.
  local ok, instance = pcall(function() return Engine.SceneObject(name):AddComponent(class) end)
  if not (ok and instance) then ok, instance = pcall(class) end
  if ok and type(instance) == "userdata" then
    local mt = debug.getmetatable(instance)
    for key, method in pairs(mt.__methods or {}) do
      if not skip[key] then try(method, instance) end
    end
    for key, getter in pairs(mt.__getters or {}) do try(getter, instance) end
    for key, setter in pairs(mt.__setters or {}) do try(setter, instance) end
  end
  for key, value in pairs(class) do
    if type(value) == "function" and not skip[key] then try(value, host) try(value, dead) end
  end
end
return calls, failures
)";

class EveryMemberTest : public test::LuaTest {};

TEST_F(EveryMemberTest, EveryMemberAnswersOrRaisesWhateverItIsGiven) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder = test::FreshFolder("throwaway");
  std::filesystem::create_directories(folder / "package" / "assets");
  std::filesystem::current_path(folder);
  engine::Application::SetPaths((folder / "package").string(), (folder / "data").string());
  lua_State* L = machine->state();
  const int top = lua_gettop(L);
  const int results = machine->DoString(kWalk, "every member");
  ASSERT_EQ(results, 2);
  const double calls = lua_tonumber(L, top + 1);
  const double failures = lua_tonumber(L, top + 2);
  lua_settop(L, top);
  std::filesystem::current_path(before);
  RecordProperty("calls", static_cast<int>(calls));
  EXPECT_GT(calls, 1000);
  EXPECT_GT(failures, 0);  // the walk reaches members that refuse what they are given
  EXPECT_TRUE(std::filesystem::exists(before)) << "a member deleted the working folder";
}

}  // namespace
}  // namespace ormo::script
