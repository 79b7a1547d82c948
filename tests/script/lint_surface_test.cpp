// The list of globals and members that the Lua lint checks scripts against, as ormo-api-doc writes it from
// the classes' descriptions: it names what scripts see, with bases and objects' members, and no misspelling.
#include <gmock/gmock.h>

#include "tests/support/lua_test.h"
#include "tests/support/packer_run.h"

namespace ormo::test {
namespace {

class LintSurface : public LuaTest {};

TEST_F(LintSurface, ListsTheGlobalsScriptsSeeWithTheirMembers) {
  const PackerRun run = RunProgram("ormo-api-doc", "--luacheck");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.output.find("]==]"), std::string::npos);
  EXPECT_EQ(Fails("surface = assert(loadstring([==[" + run.output + "]==]))().read_globals"), "");
  EXPECT_EQ(Fails(R"(
    local listed = 0
    for name in pairs(surface) do
      assert(rawget(_G, name) ~= nil, name .. ' is listed, and scripts have no such global')
      listed = listed + 1
    end
    assert(listed > 100, listed)
    local engine = surface.Engine.fields
    for name in pairs(engine) do assert(rawget(Engine, name) ~= nil, 'Engine.' .. name) end
  )"),
            "");
  // a static and its misspelling, a class of Engine and its, a static's object and an inherited member
  EXPECT_EQ(Fails(R"(
    local timers = surface.TimerManager.fields
    assert(timers.AddTimer and not timers.AddTimr)
    assert(surface.Engine.fields.Camera and not surface.Engine.fields.Camra)
    local main = surface.Engine.fields.Camera.fields.main.fields
    assert(main.sceneObject and main.transform and main.orthographicSize, 'a camera and its component members')
    assert(surface.ResourceManager.fields.Instance.fields.LoadTemplate)
    assert(surface.Engine.fields.Text.fields.TextAnchor.fields.MiddleLeft, 'an enumeration and its values')
  )"),
            "");
  // what scripts may set on a class is not read-only for the lint; a method is
  EXPECT_EQ(Fails(R"(
    assert(surface.EntityBehavior.fields.onStopNavigationCallback.read_only == false)
    assert(surface.TimerManager.fields.AddTimer.read_only == nil)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::test
