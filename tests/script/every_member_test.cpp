// Calls every member that scripts can reach with nil, wrong types, extreme numbers and destroyed objects:
// each call gives a result or a Lua error, never a crash. It runs in a throwaway working and data folder,
// since some members write or delete files.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/device/application.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// Visits the class tables under the globals and under Engine. For each static function, each instance
// method and each property, tries the argument lists below; then calls each instance member with its self
// replaced by what is not an instance of its class; then, from the seed, a number of argument lists drawn
// from the same values. Errors are expected and counted.
constexpr const char* kWalk = R"(
local seed = walkSeed
local long = string.rep("A", 300000)
local tries = {
  {}, {nil}, {nil, nil, nil, nil}, {0}, {-1}, {1e308, -1e308}, {0/0, 0/0, 0/0}, {2^53, 2^63},
  {4}, {-2^31}, {2^31, 2^31}, {1e9}, {100000, 100000},
  {"", ""}, {"x/../..", "x"}, {"a\0x", "a\0x"}, {long}, {"\255\254\0"},
  {{}}, {true, false}, {function() end},
}
local cyclic = {}
cyclic.self = cyclic
local values = {
  false, 0, -1, 4, -2^31, 2^31, 1e9, 0/0, 1/0, 2^63, "", "a\0x", long, "x/../..", {}, cyclic, {1, 2, 3},
  function() end, true,
}
local skip = { Quit = true, QuitkApp = true }
local calls, failures, misplaced = 0, 0, nil
local place = '[string "every member"]:'
local function call(f, ...)
  calls = calls + 1
  local ok, message = pcall(f, ...)
  if ok then return end
  failures = failures + 1
  -- Every refusal names the script's own line, never the binding's.
  if type(message) ~= "string" or message:sub(1, #place) ~= place then misplaced = misplaced or tostring(message) end
end
local function try(f, ...)
  for _, args in ipairs(tries) do
    local all = {...}
    for _, a in ipairs(args) do all[#all + 1] = a end
    call(f, unpack(all, 1, table.maxn(all)))
  end
end
local function drawn(f, self)
  for _ = 1, 4 do
    local args, count = {}, math.random(0, 4)
    for i = 1, count do args[i] = values[math.random(#values + 1)] end  -- one past the end is nil
    if self then call(f, self, unpack(args, 1, count)) else call(f, unpack(args, 1, count)) end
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
math.randomseed(seed)
for i = #list, 2, -1 do
  local j = math.random(i)
  list[i], list[j] = list[j], list[i]
end
local host = Engine.SceneObject("host")
local foreign = Engine.Vector3(1, 2, 3)
local hostTransform = host.transform  -- a member may destroy the host on the way
for _, entry in ipairs(list) do
  local dead = Engine.SceneObject("dead")
  Engine.Object.DestroyImmediate(dead)
  local name, class = entry[1], entry[2]
  for key, value in pairs(class) do
    if type(value) == "function" and not skip[key] then
      try(value)
      drawn(value)
    end
  end
  -- An instance: a component on an object of its own, or what calling the class makes.
  local ok, instance = pcall(function() return Engine.SceneObject(name):AddComponent(class) end)
  if not (ok and instance) then ok, instance = pcall(class) end
  if ok and type(instance) == "userdata" then
    local mt = debug.getmetatable(instance)
    local members = {}
    for key, method in pairs(mt.__methods or {}) do
      if not skip[key] then members[#members + 1] = method end
    end
    for _, getter in pairs(mt.__getters or {}) do members[#members + 1] = getter end
    for _, setter in pairs(mt.__setters or {}) do members[#members + 1] = setter end
    local selves = {false, 0, "self", {}, cyclic, function() end, host, dead, foreign, hostTransform}
    for _, member in ipairs(members) do
      try(member, instance)
      drawn(member, instance)
      for _, self in ipairs(selves) do
        if self ~= instance then call(member, self) call(member, self, 4) end
      end
    end
  end
  for key, value in pairs(class) do
    if type(value) == "function" and not skip[key] then try(value, host) try(value, dead) end
  end
end
return calls, failures, misplaced
)";

class EveryMemberTest : public test::LuaTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryMemberTest, EveryMemberAnswersOrRaisesWhateverItIsGiven) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder = test::FreshFolder("throwaway");
  std::filesystem::create_directories(folder / "package" / "assets");
  std::filesystem::current_path(folder);
  engine::Application::SetPaths((folder / "package").string(), (folder / "data").string());
  lua_State* L = machine->state();
  const int top = lua_gettop(L);
  machine->Run("walkSeed = " + std::to_string(GetParam()));
  const int results = machine->DoString(kWalk, "every member");
  ASSERT_EQ(results, 3);
  const double calls = lua_tonumber(L, top + 1);
  const double failures = lua_tonumber(L, top + 2);
  const std::string misplaced = lua_isstring(L, top + 3) ? lua_tostring(L, top + 3) : "";
  lua_settop(L, top);
  std::filesystem::current_path(before);
  RecordProperty("calls", static_cast<int>(calls));
  EXPECT_GT(calls, 1000);
  EXPECT_GT(failures, 0);  // the walk reaches members that refuse what they are given
  EXPECT_EQ(misplaced, "") << "an error that does not name the calling line";
  EXPECT_TRUE(std::filesystem::exists(before)) << "a member deleted the working folder";
}

// Each seed orders the classes and draws the arguments differently.
INSTANTIATE_TEST_SUITE_P(Seeds, EveryMemberTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace ormo::script
