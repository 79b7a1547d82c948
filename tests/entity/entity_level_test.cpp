// Entities on a level packed from its sources: a ground cut by a wall, a second island that only a link
// reaches, and a character whose clips carry the key events that pace its skills. Scripts drive the
// entities; the frames are stepped between the chunks.
#include <gmock/gmock.h>

#include "core/world/layer_mask.h"
#include "engine/animation/animator.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/bundle/bundle_format.h"
#include "engine/assets/material.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/facade/entity_behavior.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"
#include "tools/pack/asset_import.h"
#include "tools/pack/bundle_plan.h"

namespace ormo::entity {
namespace {

// The wall stands on x in [-0.5, 0.5] from z = -10 to z = 4; the link leaps the gap from x = 9 to x = 15.
const test::FileTree kSources = {
    {"Level/level.navmesh", R"({
      "agent": {"radius": 0.5, "height": 2, "maxClimb": 0.4},
      "boxes": [
        {"min": [-10, -1, -10], "max": [10, 0, 10]},
        {"min": [-0.5, 0, -10], "max": [0.5, 3, 4]},
        {"min": [14, -1, -10], "max": [24, 0, 10]}
      ],
      "links": [{"start": [9, 0, 0], "end": [15, 0, 0]}]
    })"},
    {"Hero/idle.anim", R"({"length": 1, "loop": true})"},
    {"Hero/guard.anim", R"({"length": 1, "loop": true})"},
    {"Hero/run.anim", R"({"length": 0.6, "loop": true})"},
    {"Hero/guard_run.anim", R"({"length": 0.6, "loop": true})"},
    // Root motion of 3 units forward over the clip.
    {"Hero/charge.anim", R"({
      "length": 1,
      "events": [{"time": 0.1, "function": "key", "text": "hj"}, {"time": 0.2, "function": "key", "text": "hit"},
                 {"time": 0.8, "function": "key", "text": "bs"}, {"time": 0.9, "function": "key", "text": "end"}],
      "tracks": [{"path": "", "position": {"z": [[0, 0], [1, 3]]}}]
    })"},
    // Airborne from "hj" to "stop_move": 0.4 s.
    {"Hero/leap.anim", R"({
      "length": 1,
      "events": [{"time": 0.2, "function": "key", "text": "hj"}, {"time": 0.5, "function": "key", "text": "hit"},
                 {"time": 0.6, "function": "key", "text": "stop_move"},
                 {"time": 0.7, "function": "key", "text": "bs"}, {"time": 0.9, "function": "key", "text": "end"}]
    })"},
    // "hj" with no "stop_move": no time in the air at all.
    {"Hero/hop.anim", R"({
      "length": 1,
      "events": [{"time": 0.2, "function": "key", "text": "hj"}, {"time": 0.5, "function": "key", "text": "hit"},
                 {"time": 0.7, "function": "key", "text": "bs"}, {"time": 0.9, "function": "key", "text": "end"}]
    })"},
    {"Hero/dash.anim", R"({
      "length": 1,
      "events": [{"time": 0.1, "function": "key", "text": "hj"}, {"time": 0.2, "function": "key", "text": "hit"},
                 {"time": 0.8, "function": "key", "text": "bs"}, {"time": 0.9, "function": "key", "text": "end"}]
    })"},
    {"Hero/stroll.anim", R"({
      "length": 1.2,
      "events": [{"time": 0.1, "function": "key", "text": "hj"}, {"time": 0.7, "function": "key", "text": "stop_move"},
                 {"time": 0.8, "function": "key", "text": "hit"}, {"time": 0.9, "function": "key", "text": "bs"},
                 {"time": 1.1, "function": "key", "text": "end"}]
    })"},
    {"Hero/spin_pre.anim", R"({
      "length": 0.3,
      "events": [{"time": 0.05, "function": "key", "text": "hj"}, {"time": 0.2, "function": "key", "text": "pre_end"}]
    })"},
    {"Hero/spin_idle.anim", R"({"length": 0.5, "loop": true})"},
    {"Hero/spin_cast.anim", R"({
      "length": 0.5,
      "events": [{"time": 0.1, "function": "key", "text": "hit"}, {"time": 0.2, "function": "key", "text": "bs"},
                 {"time": 0.4, "function": "key", "text": "end"}]
    })"},
    {"Hero/hero.controller", R"({"layers": [{"name": "Base", "default": "idle", "states": [
      {"name": "idle", "clip": "Hero/idle.anim"}, {"name": "guard", "clip": "Hero/guard.anim"},
      {"name": "run", "clip": "Hero/run.anim"}, {"name": "guard_run", "clip": "Hero/guard_run.anim"},
      {"name": "charge", "clip": "Hero/charge.anim"}, {"name": "leap", "clip": "Hero/leap.anim"},
      {"name": "hop", "clip": "Hero/hop.anim"}, {"name": "dash", "clip": "Hero/dash.anim"},
      {"name": "stroll", "clip": "Hero/stroll.anim"}, {"name": "spin_pre", "clip": "Hero/spin_pre.anim"},
      {"name": "spin_idle", "clip": "Hero/spin_idle.anim"}, {"name": "spin_cast", "clip": "Hero/spin_cast.anim"}
    ]}]})"},
};

// Each test starts from what SetUp builds: kSources packed into a bundle, a level and two
// characters made from it, and the Lua globals that kSetUp defines. A test then alternates between
// Lua chunks, which request states and assert, and Frames or StepUntil, which let the engine act
// on those requests. Chunks run one after another in the same Lua state, so a value that a later
// chunk reads, such as start or path, must stay global; a local ends with its chunk.
class EntityLevelTest : public test::LuaTest {
 protected:
  // The order matters: the sources are imported before the bundle is packed, the bundle is loaded
  // before the level and the characters take assets from it, and the characters stand in the scene
  // before the Lua chunk looks them up by name.
  void SetUp() override {
    // Frames passes the same 0.02 s to RunFrame, so 50 frames make a second and the frame counts
    // in the tests follow from the clips' event times: a key at 0.2 s falls on about the tenth
    // frame.
    engine::Time::SetFixedStep(kStep);
    const auto root = test::FreshFolder("entity_level");
    test::WriteTree(root / "assets", kSources);
    // The paths of kSources come back in the asset names: Level/level.navmesh is loaded below as
    // Assets/RawResources/Level/level.navmesh. Renaming an entry of the table means renaming it in
    // these loads as well, and in the controller's clip paths.
    pack::AssetImporter importer(root / "assets", "assets/", pack::AssetImporter::Naming::kAssetPath);
    const auto assets = importer.ImportAll();
    bundle = engine::AssetBundle::LoadFromMemory(pack::SingleBundle("level.ab", assets, importer),
                                                 engine::kBundleFileOffset);
    // A fatal failure here leaves SetUp at once; gtest then skips the test body but still calls
    // TearDown, so no later line meets a null bundle.
    ASSERT_NE(bundle, nullptr);

    auto* level = engine::SceneObject::Create("level");
    level->SetLayer(core::LayerMask::LayerNumber("Walkable"));
    level->AddComponent<engine::NavMeshSurface>()->SetNavMeshData(
        bundle->LoadAsset<engine::NavMeshData>("Assets/RawResources/Level/level.navmesh"));
    // Half the collider's height of 1 makes up for the offset of -0.5, so its top face lies at y =
    // 0, level with the first box of the navmesh, and it spans the same 20 by 20 units. The second
    // island, from x = 14 on, gets no collider of its own.
    level->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20, 1, 20));
    level->transform().SetPosition(Vector3(0, -0.5f, 0));

    // Checked once here, because Character loads the same path for every character without looking
    // at the result.
    ASSERT_NE(bundle->LoadAsset<engine::AnimatorControllerAsset>("Assets/RawResources/Hero/hero.controller"),
              nullptr);
    // These are the names kSetUp hands to make, which finds an object by name and adds the entity
    // to it, so both have to exist before the next line runs.
    for (const char* name : {"hero", "monster"}) Character(name);
    Lua(kSetUp);
  }
  // A character: a skeleton with a seat to carry riders on, a skinned body in a character material, and
  // an animator with the level's controller.
  engine::SceneObject* Character(const char* name) {
    // Seat hangs under B_Root, which is also the one bone of the skinned body; the random run
    // links riders to Seat by name. No EntityBehavior is added here. The Lua side does that, which
    // lets a test choose the order in which an entity gets its companions, as the one with "early"
    // does.
    engine::SceneObject* character = engine::SceneObject::Create(name);
    engine::SceneObject* skeleton = engine::SceneObject::Create("B_Root");
    skeleton->transform().SetParent(&character->transform());
    engine::SceneObject::Create("Seat")->transform().SetParent(&skeleton->transform());
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    body->transform().SetParent(&character->transform());
    auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    // A new material for each call, named after the character, so two bodies do not start out
    // sharing one: the hero's is "hero skin".
    auto* material = engine::Asset::Make<engine::Material>(std::string(name) + " skin");
    material->shader_name = "Velk/Character/Character";
    skin->SetSharedMaterials({material});
    skin->SetBones({&skeleton->transform()});
    character->AddComponent<engine::Animator>()->SetController(
        bundle->LoadAsset<engine::AnimatorControllerAsset>("Assets/RawResources/Hero/hero.controller"));
    return character;
  }
  void TearDown() override {
    // The level and the characters were given assets out of the bundle, so the base fixture is
    // torn down first and the bundles are unloaded last, along with what was loaded from them.
    test::LuaTest::TearDown();
    engine::AssetBundle::UnloadAllAssetBundles(true);
  }
  // Fails gives back the error text of a chunk, empty when it ran through, so the Lua message
  // shows up in the test output. ASSERT_EQ returns from this helper alone: after a failed chunk
  // the test carries on with its next line.
  void Lua(std::string_view chunk) { ASSERT_EQ(Fails(chunk), ""); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(kStep);
  }
  // Steps a frame at a time, running `each` after every frame, until `done` holds; fails after `limit`.
  void StepUntil(std::string_view done, int limit, std::string_view each = "") {
    // The condition is pasted into a Lua assert, so it must be a single expression, not a
    // statement. An error raised while evaluating it counts the same as false, meaning "not yet".
    const std::string test = fmt::format("assert({})", done);
    // The condition is first tested after one frame, so at least one frame runs even if it already
    // held on entry. A limit of 80 stands for 1.6 s of game time.
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      // This runs before the condition is tested, so the frame on which the wait ends is checked
      // and recorded too. The jump test relies on that: its last recorded height is the height
      // after landing.
      if (!each.empty()) {
        ASSERT_EQ(Fails(each), "") << "frame " << i;
      }
      if (Fails(test).empty()) return;
    }
    FAIL() << "still not " << done << " after " << limit << " frames";
  }

  // Seconds per frame. The bounds in the tests, such as the stride of 0.4 a frame for a leap, are
  // worked out for this value and shift with it.
  static constexpr double kStep = 0.02;
  // The callbacks sit on EntityBehavior itself and not on one entity, so one set serves both
  // characters and the uid in each entry tells them apart. They append to heard, which heardText
  // joins with commas; table.concat takes strings and numbers but no booleans, hence the tostring
  // around next. The landing x is rounded, so a jump to 15 reads "jump 1 15". The function near
  // leaves height out, and clear tests the wall's own footprint, |x| < 0.5 with z < 4.
  static constexpr std::string_view kSetUp = R"(
    heard = {}
    function note(...) heard[#heard + 1] = table.concat({...}, " ") end
    function heardText() return table.concat(heard, ",") end
    EntityBehavior.onSkillKeyEventCallback = function(uid, id, event) note(uid, id, event) end
    EntityBehavior.onBeginNavigationCallback = function(uid) note("run", uid) end
    EntityBehavior.onStopNavigationCallback = function(uid) note("stop", uid) end
    EntityBehavior.onBeginAutoJumpCallback = function(uid, from, to) note("jump", uid, math.floor(to.x + 0.5)) end
    EntityBehavior.onStopAutoJumpCallback = function(uid, next) note("land", uid, tostring(next)) end
    function make(name, uid, x, z)
      local entity = Engine.SceneObject.Find(name):AddComponent(EntityBehavior)
      entity.Uid = uid
      entity:InitAllComponent()
      entity:AddAnimatorCallbackComponent()
      entity:SetPosition(Engine.Vector3(x, 0, z), true)
      return entity
    end
    hero = make("hero", 1, -5, 0)
    hero.IsHero = true
    hero:AddNavmeshAgentComponent()
    monster = make("monster", 2, -5, -3)
    monster.IsMonster = true
    function near(entity, x, z, within)
      local p = entity:GetPosition()
      return math.abs(p.x - x) <= within and math.abs(p.z - z) <= within
    end
    function states(entity)
      local running = {}
      for i = 0, 13 do if entity:IsState(i) then running[#running + 1] = i end end
      local p = entity:GetPosition()
      return ("states %s at %.2f %.2f %.2f"):format(table.concat(running, " "), p.x, p.y, p.z)
    end
    function finite(entity)
      local p = entity:GetPosition()
      return p.x == p.x and p.y == p.y and p.z == p.z
    end
    -- Neither entity ever stands inside the wall.
    function clear()
      for _, entity in ipairs({hero, monster}) do
        local p = entity:GetPosition()
        assert(finite(entity), "a position is not a number")
        assert(not (math.abs(p.x) < 0.5 and p.z < 4), ("walked through the wall at %.2f %.2f"):format(p.x, p.z))
      end
    end
  )";

  // Loaded in SetUp, read by Character also from inside a test body, and gone once TearDown has
  // unloaded the bundles.
  engine::AssetBundle* bundle = nullptr;
};

// The straight line from (-5, 0) to (20, 0) is cut by the wall, so the path has to pass beyond z =
// 4, come back to the link at x = 9, cross to x = 15 and run on to the goal. State 5 is the
// navigation and covers the jump as well; state 0 is standing.
TEST_F(EntityLevelTest, TheHeroRunsRoundTheWallAndJumpsTheLink) {
  Frames(1);
  Lua(R"(
    assert(hero.navMeshAgent and not hero.navMeshAgent.autoTraverseOffMeshLink, "the hero jumps links itself")
    assert(hero:StateNavigation(Engine.Vector3(20, 0, 0)) == 1)
    hero:SetNavigationJumpParams(4, 0.5)
    heights = {}
  )");
  // The limit of 600 frames gives the run up to the link 12 s. The wall check runs on each of
  // them, so cutting the corner for a single frame already fails.
  StepUntil("hero:IsNavigationJumping()", 600, "clear()");
  // While airborne the hero refuses a root with -1 and reports that it can cast no skill, and a
  // joystick push leaves state 5 running. On the ground a push may mean something else, so these
  // checks belong between take-off and landing.
  Lua(R"(
    assert(near(hero, 9, 0, 0.6), "the jump starts at the link")
    assert(not hero:CanUseSkill() and hero:StateRoot() == -1, "nothing holds a hero in the air")
    hero:OnJoystickMove(90)
    assert(hero:IsState(5), "the joystick does not break a jump: " .. states(hero))
  )");
  // The jump was given 0.5 s, about 25 frames, so 100 leave ample room. Every height on the way is
  // kept for the next chunk.
  StepUntil("not hero:IsNavigationJumping()", 100,
            "clear(); local y = hero:GetPositionY(); heights[#heights + 1] = y");
  // The landing height is subtracted so that the arc is measured from the ground and not from y =
  // 0. With a jump height of 4 the peak is 4 / 4 = 1; samples 0.02 s apart may miss the very top,
  // which is why anything above 0.9 passes.
  Lua(R"(
    local top = 0
    for _, y in ipairs(heights) do top = math.max(top, y) end
    top = top - heights[#heights]
    assert(top > 0.9 and top <= 1.001, "the arc peaks at a quarter of the jump height: " .. top)
  )");
  StepUntil("not hero:IsState(5)", 300, "clear()");
  // The expected text has "run 1" twice: the navigation announces itself again after the landing
  // for the stretch from x = 15 to x = 20, while "stop 1" comes once, at the goal.
  Lua(R"(
    assert(near(hero, 20, 0, 0.1), states(hero) .. " " .. heardText())
    assert(hero:IsState(0), "standing once there")
    -- Landing is told once, on touching down.
    assert(heardText() == "run 1,jump 1 15,land 1 false,run 1,stop 1", heardText())
  )");
}

// The goal (40, 40) lies outside both islands, so the request is refused with -1 and state 5 is
// not entered. The monster's navigation is heard of once IsPlayer is set, which is why the flag
// goes up before the second request. That one runs from x = -5 to x = 5 on the same island, round
// the wall and without a link.
TEST_F(EntityLevelTest, AnotherEntityFollowsItsCornersAndJumpsWhenTold) {
  Frames(1);
  Lua(R"(
    local far = monster:StateNavigation(Engine.Vector3(40, 0, 40))
    assert(far == -1 and not monster:IsState(5), "no path: refused")
    assert(heardText() == "", "a monster that is no player raises no navigation callbacks: " .. heardText())
    monster.IsPlayer = true
    monster:SetPosition(Engine.Vector3(-5, 0, 0), true)
    assert(monster:StateNavigation(Engine.Vector3(5, 0, 0)) == 1)
  )");
  StepUntil("not monster:IsState(5)", 600, "clear()");
  // The jump is announced to a standing monster, so state 5 has to begin first for the jump to run
  // in. The second jump parameter is the flight time, here 0. The log is emptied beforehand so
  // that the next chunk sees the entries of this jump alone.
  Lua(R"(
    assert(near(monster, 5, 0, 0.05) and monster:IsState(0), states(monster))
    assert(heardText() == "run 2,stop 2", heardText())
    heard = {}
    monster:SetPosition(Engine.Vector3(9, 0, 0), true)
    monster:UpdateNavmeshJump3rd(Engine.Vector3(15, 0, 0))
    assert(monster:IsState(5), "an announced jump starts the navigation first")
    monster:SetNavigationJumpParams(2, 0)
  )");
  // A jump with no time stays put until game time moves on, then lands.
  StepUntil("not monster:IsState(5)", 20, "clear()");
  // No "run 2" is expected: a navigation begun by an announced jump does not report a start,
  // though its end is told as "stop 2".
  Lua(R"(
    assert(near(monster, 15, 0, 0.01), "landed on the far side")
    assert(heardText() == "jump 2 15,land 2 false,stop 2", heardText())
  )");
}

// The walker is a bare object without animator, skeleton or agent, so make also has to get through
// its component calls on an object that lacks them. Being flagged as the hero does not help: with
// no agent the request returns -1 and state 5 stays off.
TEST_F(EntityLevelTest, AHeroWithoutAnAgentCannotNavigate) {
  Frames(1);
  Lua(R"(
    Engine.SceneObject("walker")
    local walker = make("walker", 3, -5, 0)
    walker.IsHero = true
    assert(walker:StateNavigation(Engine.Vector3(5, 0, 0)) == -1)
    assert(not walker:IsState(5))
    walker:OnMoveToPoint(5, 0, 5)
  )");
  Frames(2);
  // The walker was local to the chunk above, so this one looks at the monster: its position has to
  // be a number still after two frames in which the walker held a move request.
  Lua("assert(finite(monster))");
}

// --- skills ---

TEST_F(EntityLevelTest, RootMotionCarriesACastUnlessSomeoneStandsInTheWay) {
  Frames(1);
  // Angle 0 faces +z, the direction of the clip's root motion. The monster is moved aside to x =
  // -8 first, since the collision check is switched on for this cast and the way ahead must be
  // free.
  Lua(R"(
    hero:SetAngle(0)
    hero:SetSkillParamFloat(0, 1)    -- the collision check on
    hero:SetSkillParamFloat(1, 0.5)  -- its radius
    monster:SetPosition(Engine.Vector3(-8, 0, 0), true)
    assert(hero:StateSkilling(11, 2, "charge") == 1)
  )");
  StepUntil("not hero:IsStateSkilling()", 80, "clear()");
  // The clip moves 3 units in 1 s and its "end" key at 0.9 s closes the cast, which makes 3 * 0.9
  // = 2.7. "start" is no key of the clip; the skill reports it itself. For the second cast the
  // monster stands at z = 3.3, about 0.6 ahead of the hero. The two skill parameters are not set
  // again, so they are expected to outlast the first cast.
  Lua(R"(
    assert(near(hero, -5, 2.7, 0.15), ("root motion carried the hero to %.2f %.2f"):format(hero:GetPositionX(), hero:GetPositionZ()))
    assert(heardText() == "1 11 start,1 11 hj,1 11 hit,1 11 bs,1 11 end", heardText())
    -- Someone stands right ahead, on a layer the hero collides with.
    monster.sceneObject.layer = LayerMask.LayerNumber("Monster")
    monster:SetPosition(Engine.Vector3(-5, 0, 3.3), true)
    start = hero:GetPositionZ()
    assert(hero:StateSkilling(12, 2, "charge") == 1)
  )");
  StepUntil("not hero:IsStateSkilling()", 80, "clear()");
  // Unblocked, this cast would carry the hero another 2.7 units, so a bound of 0.2 tells the two
  // outcomes apart and still allows a small step before contact.
  Lua(R"(
    local moved = hero:GetPositionZ() - start
    assert(moved < 0.2, "blocked ahead, the hero stays: moved " .. moved)
  )");
}

TEST_F(EntityLevelTest, RenewedCompanionsKeepRootMotionAndACastWithoutItsClipIsRefused) {
  // Built outside SetUp, so kSetUp has not touched it and the chunk below can add its companions
  // in the opposite order to make.
  Character("early");
  Frames(1);
  Lua(R"(
    hero:RemoveAllComponents()
    hero:InitAllComponent()  -- the relay that outlived the old machine serves the new one unasked
    hero:SetAngle(0)
    assert(hero:StateSkilling(13, 2, "charge") == 1)
    -- One whose relay came before its machine moves by its clip as well.
    early = Engine.SceneObject.Find("early"):AddComponent(EntityBehavior)
    early.Uid = 3
    early:AddAnimatorCallbackComponent()
    early:InitAllComponent()
    early:SetPosition(Engine.Vector3(-8, 0, -6), true)
    early:SetAngle(0)
    assert(early:StateSkilling(15, 2, "charge") == 1)
  )");
  // Both casts run side by side, so the wait ends with the later one. Each "end" key comes at 0.9
  // s, about frame 45 of the 80.
  StepUntil("not hero:IsStateSkilling() and not early:IsStateSkilling()", 80);
  // Both cover the same 2.7 units: the early one from z = -6 to -3.3, the hero from 0 to 2.7. A
  // refused cast returns -1 and yet reports "start" and "end", so a script that waits for the end
  // of a cast still hears it.
  Lua(R"(
    assert(near(early, -8, -3.3, 0.15), states(early))
    assert(near(hero, -5, 2.7, 0.15), states(hero))
    heard = {}
    assert(hero:StateSkilling(14, 1, "nope") == -1, "no such clip: refused")
    assert(not hero:IsStateSkilling())
    assert(heardText() == "1 14 start,1 14 end", heardText())
  )");
}

// In a fight the ground move plays guard_run. Once the fight and the guard time are over, the clip
// has to change to run while state 4, the ground move, goes on. The hero does not pass through
// standing, so the guard-to-idle callback set here must stay silent.
TEST_F(EntityLevelTest, WithoutAnOffBattleRunTheGuardRunTurnsStraightIntoTheRun) {
  Frames(1);
  Lua(R"(
    EntityBehavior.onGuardToIdleCallback = function(uid) note("calm", uid) end
    hero:StartFight()
    assert(hero:StateMoveGroundHero(90) == 1)
  )");
  Frames(2);
  Lua(R"(
    assert(hero:GetCurrentAnimName() == "guard_run", hero:GetCurrentAnimName())
    hero:StopFight()
    hero:SetGuardAfterSkill(Engine.Time.time + 0.1)
  )");
  // The guard holds for 0.1 s, which is 5 frames. After 3 of them, 0.06 s, the guard clip must
  // still play; after 10 more, 0.26 s in all, it must be gone.
  Frames(3);
  Lua("assert(hero:GetCurrentAnimName() == 'guard_run', 'the guard holds for its time')");
  Frames(10);
  Lua(R"(
    assert(hero:GetCurrentAnimName() == "run", hero:GetCurrentAnimName())
    assert(hero:IsState(4) and not heardText():find("calm"), heardText())
  )");
}

TEST_F(EntityLevelTest, ALeapFliesToItsTargetBetweenItsEvents) {
  Frames(1);
  Lua(R"(
    hero:SetSkillParamFloat(0, -5)  -- target x
    hero:SetSkillParamFloat(1, 8)   -- target z
    assert(hero:StateSkilling(21, 3, "leap") == 1)
    path = {}
  )");
  // One entry a frame, so path[n] is the height of z after n * 0.02 s: path[5] is taken at 0.1 s,
  // before "hj", and path[14] at 0.28 s, in flight.
  StepUntil("not hero:IsStateSkilling()", 80, "clear(); path[#path + 1] = hero:GetPositionZ()");
  Lua(R"(
    assert(near(hero, -5, 8, 0.01), "landed on the target")
    -- Still until "hj" at 0.2 s, then 8 units in the 0.4 s to "stop_move": 0.4 a frame.
    assert(path[5] == 0 and path[14] > 0, "the leap starts at hj")
    local stride = path[13] - path[12]
    assert(math.abs(stride - 0.4) < 0.01, "an even stride of " .. stride)
    assert(heardText() == "1 21 start,1 21 hj,1 21 hit,1 21 stop_move,1 21 bs,1 21 end", heardText())
  )");
  // A clip that never says "stop_move" gives no time in the air: the first leap frame lands.
  Lua(R"(
    hero:SetSkillParamFloat(0, -2)
    hero:SetSkillParamFloat(1, -6)
    assert(hero:StateSkilling(22, 3, "hop") == 1)
  )");
  // The hero starts from (-5, 8), where the last leap ended, and "hj" comes at 0.2 s. The limit of
  // 40 frames, 0.8 s, ends before the "end" key at 0.9 s, so the landing has to happen within the
  // cast.
  StepUntil("near(hero, -2, -6, 0.01)", 40, "clear()");
  // The landing does not finish the skill. It stays active until its "end" key, with no
  // "stop_move" needed in between.
  Lua("assert(hero:IsStateSkilling() and hero:GetActiveSkill() ~= nil)");
}

// Module 5 takes the target's x and z and a speed. Six units at 10 a second take 0.6 s, so a dash
// that begins at "hj", 0.1 s, arrives at about 0.7 s, ahead of "bs" at 0.8 s.
TEST_F(EntityLevelTest, ADashRunsFromHjAndStopsOnItsTarget) {
  Frames(1);
  Lua(R"(
    hero:SetSkillParamFloat(0, -5)
    hero:SetSkillParamFloat(1, 6)
    hero:SetSkillParamFloat(2, 10)  -- units a second
    assert(hero:StateSkilling(31, 5, "dash") == 1)
  )");
  // Four frames are 0.08 s, just short of "hj" at 0.1 s.
  Frames(4);
  Lua("assert(near(hero, -5, 0, 0.001), 'nothing moves before hj')");
  Frames(10);
  // Fourteen frames are 0.28 s, of which some 0.18 s count as movement: about 1.8 units, inside
  // the bounds of 1 and 6.
  Lua(R"(
    local z = hero:GetPositionZ()
    assert(z > 1 and z < 6, "on the way: " .. z)
  )");
  StepUntil("near(hero, -5, 6, 0.001)", 30);
  // The monster is 0.05 from its target, less than the 0.2 units one frame covers at this speed.
  // It must end on the spot exactly, without stepping past it.
  Lua(R"(
    assert(hero:IsStateSkilling(), "arrived before bs")
    -- A remote caster already on its target: put there at the first moving frame.
    monster:SetSkillParamFloat(0, -5.05)
    monster:SetSkillParamFloat(1, -3)
    monster:SetSkillParamFloat(2, 10)
    assert(monster:StateSkilling(32, 5, "dash") == 1)
  )");
  StepUntil("not monster:IsStateSkilling()", 80);
  Lua("assert(near(monster, -5.05, -3, 0.001), states(monster))");
}

// Module 6 lets the joystick steer a cast between two keys of the clip, "hj" at 0.1 s and
// "stop_move" at 0.7 s. Outside that window a push must neither move the hero nor end the cast.
TEST_F(EntityLevelTest, AFreeMoveSteersBetweenHjAndStopMove) {
  Frames(1);
  Lua(R"(
    hero:SetSkillParamFloat(0, 5)  -- move speed
    assert(hero:StateSkilling(41, 6, "stroll") == 1)
    hero:OnJoystickMove(90)
  )");
  Frames(2);
  Lua("assert(near(hero, -5, 0, 0.001), 'before hj the joystick neither steers nor breaks the cast')");
  // With these the clip stands at 0.12 s, just past "hj", so the push that follows is the first
  // one inside the window.
  Frames(4);
  Lua("assert(hero:IsStateSkilling()); hero:OnJoystickMove(90)");
  // Twenty frames are 0.4 s, and at 5 units a second that is 2 units: from x = -5 to about -3.
  Frames(20);
  Lua(R"(
    assert(hero:IsStateSkilling(), "still casting")
    local x = hero:GetPositionX()
    assert(x > -3.5 and x < -2, "steered along +x at five a second: " .. x)
  )");
  StepUntil("hero:GetActiveSkill() == nil or not hero:IsStateSkilling()", 40);
  // From 0.12 s to "stop_move" at 0.7 s the hero covers 0.58 * 5 = 2.9 units and stops near x =
  // -2.1. Steering on until the "end" key at 1.1 s would bring it close to x = -0.1, so the bound
  // of -1.9 catches a missed stop.
  Lua(R"(
    local x = hero:GetPositionX()
    assert(x < -1.9, "stop_move ends the steering: " .. x)
    assert(math.abs(hero:GetAngle() - 90) < 0.01, "faces where it was steered")
  )");
}

// The cast is given "spin", which is no state of the controller: module 4 plays spin_pre,
// spin_idle and spin_cast in turn. The first hands over at its "pre_end" key, the looping second
// lasts for the time in parameter 1, and the third carries the closing keys.
TEST_F(EntityLevelTest, AWhirlwindSpinsForItsTimeThenCasts) {
  Frames(1);
  Lua(R"(
    hero:SetSkillParamFloat(0, 5)    -- move speed while spinning
    hero:SetSkillParamFloat(1, 0.4)  -- seconds of spin
    assert(hero:StateSkilling(51, 4, "spin") == 1)
    assert(hero:GetCurrentAnimName() == "spin_pre")
  )");
  StepUntil("hero:GetCurrentAnimName() == 'spin_idle'", 20);
  // Angle 180 is -z. The push comes on the first frame of the spin, so nearly all of the 0.4 s
  // counts: 0.4 * 5 = 2 units, checked below as between 1.5 and 2.5.
  Lua("hero:OnJoystickMove(180)");
  StepUntil("hero:GetCurrentAnimName() == 'spin_cast'", 30);
  Lua(R"(
    local z = hero:GetPositionZ()
    assert(z < -1.5 and z > -2.5, "spun toward -z for 0.4 s: " .. z)
    assert(math.abs(hero:GetAngle() - 180) < 0.01)
  )");
  Frames(2);
  // The position is stored in a global before the push toward +z, for the last chunk to compare
  // with: joystick input during spin_cast must not move the hero.
  Lua(R"(
    local z = hero:GetPositionZ()
    hero:OnJoystickMove(0)
    stopped = z
  )");
  StepUntil("not hero:IsStateSkilling()", 40);
  // Keys of the first and last clip arrive under the one cast id 51, in order. The spin clip has
  // no keys, so nothing stands between "pre_end" and "hit".
  Lua(R"(
    assert(math.abs(hero:GetPositionZ() - stopped) < 0.001, "the cast stands still")
    assert(heardText() == "1 51 start,1 51 hj,1 51 pre_end,1 51 hit,1 51 bs,1 51 end", heardText())
  )");
}

// Random requests from scripts whose callbacks answer with more: a cast from the end of the last, riders
// destroyed while carried, companions removed mid-state, entities destroyed inside their own callbacks.
// Whatever the order, nothing crashes, every error reaches the script as an error, and no position is
// ever anything but a number.
constexpr std::string_view kRandomRun = R"(
  local R = math.random
  local anims = {"idle", "run", "charge", "leap", "hop", "dash", "stroll", "spin", "nope", ""}
  local names = {"hero", "monster", "mount", "pet"}
  local function alive(e) return e and pcall(function() return e.sceneObject.activeFlag end) end
  local function pick()
    local list = {}
    for _, e in pairs(byUid) do if alive(e) then list[#list + 1] = e end end
    return list[R(#list)]
  end
  local function value()
    local k = R(8)
    if k == 1 then return R() * 40 - 20 elseif k == 2 then return anims[R(#anims)]
    elseif k == 3 then return Engine.Vector3(R() * 30 - 10, 0, R() * 20 - 10) elseif k == 4 then return nil
    elseif k == 5 then return R(0, 5) elseif k == 6 then return {1, 2} elseif k == 7 then return 0/0
    else return function() end end
  end
  local function params()
    local list = {}
    for i = 1, R(0, 8) do list[i] = value() end
    return list
  end
  local function v() return Engine.Vector3(R() * 30 - 10, 0, R() * 20 - 10) end
  local actions
  local function act(e)
    if not alive(e) then return end
    local ok, err = pcall(actions[R(#actions)], e)
    if not ok then errors = errors + 1 end
  end
  actions = {
    function(e) e:SetState(R(-1, 14), params()) end,
    function(e) e:SendState(R(0, 13), params()) end,
    function(e) e:DelState(R(0, 13)) end,
    function(e)
      for i = 0, 3 do e:SetSkillParamFloat(i, R() * 10 - 2) end
      e:StateSkilling(R(1, 99), R(0, 7), anims[R(#anims)])
    end,
    function(e) e:StateSkilling3rd(R(1, 99), R(1, 6), anims[R(#anims)], R() * 10, R() * 10) end,
    function(e) e:StateHit(R(0, 360)) end,
    function(e) e:StateHitBack(R() * 10, R() * 10, R() * 20, R(0, 360)) end,
    function(e) e:StateDead(R(0, 3), R(0, 360), R() * 5, R() * 5, R() * 3, R()) end,
    function(e) e:StateDazed(anims[R(#anims)]) end,
    function(e) e:StateFreeze() end,
    function(e) e:StateFear("idle", "run") end,
    function(e) e:StatePull(R() * 10, R() * 10, R() * 20, R(0, 360)) end,
    function(e) e:StateRoot() end,
    function(e) e:StateCollect(R() * 2, anims[R(#anims)]) end,
    function(e) e:StateCollectEnd() end,
    function(e) e:StateCustom("c", anims[R(#anims)], function(name, event) act(pick()) end) end,
    function(e) e:StateMoveGroundHero(R(0, 360)) end,
    function(e) e:StateMoveGround3rd(v(), R(0, 360)) end,
    function(e) e:OnJoystickMove(R(0, 360)) end,
    function(e) e:OnJoystickRelease() end,
    function(e) e:OnMoveToPoint(R() * 30 - 10, R(0, 1), R() * 20 - 10) end,
    function(e) e:StateNavigation(v()) end,
    function(e) e:SetNavigationJumpParams(R() * 4 - 1, R(-1, 1) * R()) end,
    function(e) e:UpdateNavmeshJump3rd(v()) end,
    function(e) e:SynSkillPos(v(), R(0, 360), R(0, 1)) end,
    function(e) e:UpdateMoveGroundSyncInfo(R(0, 1), v(), R(0, 360)) end,
    function(e) e:LinkTarget(pick(), "rider", R(2) == 1 and "Seat" or "Nowhere", "idle", "run") end,
    function(e) e:LinkTargetSlave(pick(), "rider" .. R(3), "Seat", "idle", "run") end,
    function(e) e:UnlinkTarget() end,
    function(e) e:UnLinkTargetSlave(pick().Uid) end,
    function(e) e:PauseAnimator(R() * 0.2, R() * 0.3) end,
    function(e) e:ResumeAnimator() end,
    function(e) e:FreezeAnimator() end,
    function(e) e:UnfreezeAnimator() end,
    function(e) e:PlayAnimation(anims[R(#anims)], 0.1, 0, 0, function(owner, event) act(pick()) end) end,
    function(e) e:HurtHighlight(R() * 0.5, R() * 0.3, R(), Engine.Color(1, 0, 0, 1), nil) end,
    function(e) e:Dissolve(R() * 0.4 - 0.1, 0.1, Engine.Color(1, 0, 0, 1), 1, nil) end,
    function(e) e:ChangeFlashMat(0.5, 0, 1, R() * 0.3, Engine.Color(1, 1, 1, 1), nil) end,
    function(e) e:FlashFadeOut(R() * 0.4 - 0.1) end,
    function(e) e:ChangeHiding(0.5, 0.5, 0.5, nil, nil) end,
    function(e) e:HidingFadeOut(R() * 0.4 - 0.1) end,
    function(e) e:Frost(nil) end,
    function(e) e:ResetToBornMaterials() end,
    function(e) e:SetTimeScale(R() * 2) end,
    function(e) e:RemoveAllComponents() end,
    function(e) e:InitAllComponent(); e:AddAnimatorCallbackComponent() end,
    function(e) e:ResetAllStates() end,
    function(e)
      local rider = e:GetLinkTarget()
      if rider then Engine.Object.DestroyImmediate(rider.sceneObject) end
    end,
    function(e) Engine.Object.Destroy(e.sceneObject) end,
    function(e) Engine.Object.DestroyImmediate(e) end,
  }
  -- Every callback may answer with another request, on any entity.
  local function answer(uid, ...)
    if R(3) == 1 then act(byUid[uid]) end
    if R(4) == 1 then act(pick()) end
    if R(50) == 1 then error("a script mistake inside a callback") end
  end
  EntityBehavior.onSkillKeyEventCallback = function(uid, id, event)
    if event == "end" and R(2) == 1 then
      local e = byUid[uid]
      if alive(e) then pcall(e.StateSkilling, e, id + 1, R(1, 6), anims[R(3, 8)]) end
    end
    answer(uid)
  end
  for _, name in ipairs({"onStateStandStartCallback", "onStateStandEndCallback", "onUnlinkCallback",
                         "onBeginNavigationCallback", "onStopNavigationCallback", "onBeginAutoJumpCallback",
                         "onStopAutoJumpCallback", "onMoveGroundStartCallback", "onMoveGroundStopCallback",
                         "onStateDeadEndCallback", "onGuardToIdleCallback", "onCollectEndCallback"}) do
    EntityBehavior[name] = answer
  end
  EntityBehavior.SetDissolveCompletedCallback(answer)
  EntityBehavior.SetFlashingFadeoutCompletedCallback(answer)
  EntityBehavior.SetHurtHightlightCompletedCallback(answer)
  EntityBehavior.SetHidingFadeoutCompletedCallback(answer)

  byUid, errors, replaced = {}, 0, 0
  function spawn(name, uid)
    local object = Engine.SceneObject.Find(name)
    if not object then
      object = Engine.Object.Instantiate(spare)
      object.name = name
      object:SetActive(true)
      replaced = replaced + 1
    end
    local e = object:GetComponent(EntityBehavior) or object:AddComponent(EntityBehavior)
    e.Uid = uid
    if uid == 1 then e.IsHero = true else e.IsMonster = true end
    e:InitAllComponent()
    e:AddAnimatorCallbackComponent()
    if uid == 1 then e:AddNavmeshAgentComponent() end
    e:SetPosition(Engine.Vector3(R() * 16 - 8, 0, R() * 16 - 8), true)
    byUid[uid] = e
  end
  function frame()
    for uid, name in ipairs(names) do
      if not alive(byUid[uid]) and R(5) == 1 then
        pcall(spawn, name, uid)
      end
    end
    for i = 1, R(0, 3) do act(pick()) end
    for uid, e in pairs(byUid) do
      if alive(e) then
        local ok, p = pcall(e.GetPosition, e)
        if ok then assert(p.x == p.x and p.y == p.y and p.z == p.z, "entity " .. uid .. " is at no number") end
      end
    end
  end
)";

// The spawn list of the script names hero, monster, mount and pet, with uids 1 to 4 in that order.
// SetUp made the first two, so the other two are added here. Running kRandomRun replaces all five
// callbacks of kSetUp, so nothing is written to heard any more.
TEST_F(EntityLevelTest, RandomRequestsWithCallbacksThatAnswerBack) {
  for (const char* name : {"mount", "pet"}) Character(name);
  // The template for replacements: when an object of a given name is gone, spawn instantiates this
  // one, renames the copy and activates it. The template itself gets no entity, so no random
  // request reaches it.
  Character("spare");
  // One material serves all the effects. An effect without a default material may change nothing
  // at all, as a flash does, so the defaults are set to have the requests really swap materials
  // and start fades.
  auto* flash = engine::Asset::Make<engine::Material>("flash");
  flash->shader_name = "Velk/Effect/Flash";
  EntityBehavior::SetDefaultFlashMaterial(flash);
  EntityBehavior::SetDefaultDissolveMaterial(flash);
  EntityBehavior::SetDefaultHurtHighlightMaterial(flash);
  EntityBehavior::SetDefaultFrostMaterial(flash);
  EntityBehavior::SetDefaultHidingMaterial(flash, flash);
  Lua(kRandomRun);
  // The handle is stored before the object is switched off, and spawn reads this global whenever
  // it needs a copy.
  Lua("spare = Engine.SceneObject.Find('spare'); spare:SetActive(false)");
  // The world is not rebuilt between seeds: the second and third run begin with whatever entities,
  // states and pending effects the run before left behind.
  for (const int seed : {1, 2, 3}) {
    // Doubled braces are how fmt writes a literal brace, so Lua receives a plain table. The seed
    // is set before the spawning because spawn draws its positions from the same generator. Each
    // spawn is wrapped in pcall, since callbacks that it sets off may raise errors on purpose.
    Lua(
        fmt::format("math.randomseed({}); for uid, name in ipairs({{'hero', 'monster', 'mount', 'pet'}}) do "
                    "pcall(spawn, name, uid) end",
                    seed));
    // 700 frames are 14 s of game time for each seed, 2100 frames in all.
    for (int i = 0; i < 700; ++i) {
      Frames(1);
      // Errors from the random requests are caught and counted inside the script. What reaches
      // this line is an error outside those guards, above all the check that compares each
      // coordinate with itself, which fails for a NaN. Unlike the Lua helper, this assert sits in
      // the test body and ends the test, naming the seed and frame to replay.
      ASSERT_EQ(Fails("frame()"), "") << "seed " << seed << ", frame " << i;
    }
  }
  // Guards against a run that proves nothing: over the three seeds at least one request must have
  // failed with an error and at least one destroyed entity must have been rebuilt from the
  // template.
  Lua(R"(assert(errors > 0 and replaced > 0, "the run reached errors and replacements"))");
}

}  // namespace
}  // namespace ormo::entity
