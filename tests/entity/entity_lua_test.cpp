// The entity as scripts drive it: a character built in code (an animator whose clips carry key events, a
// skeleton, a skinned body with a character material), requested into states from Lua, with the frames
// stepped between the chunks.
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/facade/entity_behavior.h"
#include "tests/support/lua_test.h"

namespace ormo::entity {
namespace {

using engine::AnimationClip;
using engine::AnimationEvent;

// Clips are built in code instead of being loaded, which keeps the event times next to the states
// that use them. The name should match the state name given in the controller, as it does
// throughout the table in SetUp.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationEvent> events) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->SetEvents(std::move(events));
  return clip;
}

// The events that pace a state all go to the function "key" and differ in their text. Footsteps
// and sounds use other function names, as the run clip shows.
AnimationEvent Key(float time, std::string text) { return {time, "key", std::move(text)}; }

// Five characters of the same build wait in the scene, but none is an entity yet. Every test
// begins by running kSetUp, which turns the one named hero into an entity with uid 7, and calls
// make for any other it needs.
class EntityLuaTest : public test::LuaTest {
 protected:
  void SetUp() override {
    // Frames uses the same step, so 50 frames are one second, exactly one round of the looping
    // clips.
    engine::Time::SetFixedStep(0.02);
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer base;
    // What is missing here matters as much as what is present. The slash has no "start" key, which
    // the desktop check reports, and there is no "collect_cast", which the closing of a gathering
    // asks for. Adding either would break the tests that count those log lines.
    base.states = {
        {"idle", Clip("idle", 1, true, {})},
        {"guard", Clip("guard", 1, true, {})},
        {"run",
         Clip("run", 1, true,
              {{0.2f, "footstep", "left"}, {0.3f, "sound2d", "role/swish"}, {0.4f, "sound3d", "role/thud"}})},
        {"hit", Clip("hit", 0.3f, false, {Key(0.1f, "hit"), Key(0.25f, "end")})},
        {"die", Clip("die", 0.5f, false, {Key(0.4f, "end")})},
        {"slash",
         Clip("slash", 0.5f, false, {Key(0.1f, "hj"), Key(0.2f, "hit"), Key(0.3f, "bs"), Key(0.4f, "end")})},
        {"dance", Clip("dance", 0.4f, false, {Key(0.1f, "beat"), Key(0.3f, "end")})},
        {"ride_idle", Clip("ride_idle", 1, true, {})},
    };
    controller->layers = {base};
    // Called after the layers are filled in, since it works on the controller as it stands at that
    // moment. The finished controller is then shared by all five characters through one asset.
    controller->Prepare();
    auto* asset = engine::Asset::Make<engine::AnimatorControllerAsset>("Hero");
    asset->controller = controller;

    for (const char* name : {"hero", "mount", "pet", "imp", "elf"}) {
      engine::SceneObject* root = engine::SceneObject::Create(name);
      engine::SceneObject* skeleton = engine::SceneObject::Create("B_Root");
      skeleton->transform().SetParent(&root->transform());
      engine::SceneObject* seat = engine::SceneObject::Create("Seat");
      seat->transform().SetParent(&skeleton->transform());
      engine::SceneObject* body = engine::SceneObject::Create("Body");
      body->transform().SetParent(&root->transform());
      auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
      // Each renderer receives a material of its own, so an effect on one body or hair can be told
      // from the others by comparing pointers.
      skin->SetSharedMaterials({Born("skin")});
      skin->SetBones({&seat->transform()});
      engine::SceneObject* hair = engine::SceneObject::Create("Hair");
      hair->transform().SetParent(&root->transform());
      hair->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMaterials({Born("hair")});
      root->AddComponent<engine::Animator>()->SetController(asset);
    }
    // A second outfit whose body uses a bone the skeleton has and one it lacks.
    engine::SceneObject* outfit = engine::SceneObject::Create("Outfit");
    // These parts hang directly under Outfit, with no B_Root between, so a bone cannot be matched
    // to the hero's by its path from the root; its name is what the two models have in common.
    engine::SceneObject* seat = engine::SceneObject::Create("Seat");
    engine::SceneObject* tail = engine::SceneObject::Create("Tail");
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    engine::SceneObject* hair = engine::SceneObject::Create("Hair");
    for (auto* part : {seat, tail, body, hair}) part->transform().SetParent(&outfit->transform());
    auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMesh(engine::Asset::Make<engine::Mesh>("outfit"));
    skin->SetSharedMaterials({Born("cloth")});
    // The bone that the hero lacks comes first on purpose. If it were dropped instead of leaving
    // an empty slot, Seat would move up to the first place and the check on the second slot would
    // fail.
    skin->SetBones({&tail->transform(), &seat->transform()});
    // The same model's hair: one bone of its own.
    auto* locks = hair->AddComponent<engine::SkinnedMeshRenderer>();
    locks->SetSharedMesh(engine::Asset::Make<engine::Mesh>("outfit hair"));
    locks->SetSharedMaterials({Born("locks")});
    // One bone against the body's two, so the number of bones alone shows whose bone map was
    // applied.
    locks->SetBones({&seat->transform()});
    // The lambda holds this fixture by pointer, so it must be removed before the fixture goes
    // away. The text is copied into a string of its own.
    listener =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
  }
  void TearDown() override {
    // Removed before the base class cleans up, so nothing logged during that cleanup is added to
    // the list.
    engine::Log::RemoveListener(listener);
    test::LuaTest::TearDown();
  }
  // Counts lines that contain the part, from the start of the test onward: the list is not emptied
  // in between. A check that something was not logged again therefore needs a text that has not
  // occurred before, such as a new skill id.
  int Logged(std::string_view part) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [part](const std::string& line) {
      return line.find(part) != std::string::npos;
    }));
  }
  // Born materials carry the character shader; the flash and dissolve materials made in the tests
  // are left without it.
  static engine::Material* Born(std::string name) {
    auto* material = engine::Asset::Make<engine::Material>(std::move(name));
    material->shader_name = "Velk/Character/Character";
    return material;
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(0.02);
  }
  // A failing chunk ends this helper and not the test, so lines after it still run, such as the
  // one that switches the desktop flag back.
  void Lua(std::string_view chunk) { ASSERT_EQ(Fails(chunk), ""); }

  std::vector<std::string> log;
  // The handle AddListener returned, kept for TearDown.
  int listener = 0;
};

// The functions and heard are globals for the chunks that follow; note is local and lives on
// inside the callbacks. Skill entries carry the cast id and the event but no uid. Setting IsHero
// also makes the entity a player, and the flag cannot be taken back by assigning false.
constexpr std::string_view kSetUp = R"(
  heard = {}
  local function note(...) heard[#heard + 1] = table.concat({...}, " ") end
  EntityBehavior.onStateStandStartCallback = function(uid) note("stand", uid) end
  EntityBehavior.onStateStandEndCallback = function(uid) note("stand end", uid) end
  EntityBehavior.onSkillKeyEventCallback = function(uid, id, event) note("skill", id, event) end
  EntityBehavior.onStateDeadEndCallback = function(uid) note("dead end", uid) end
  EntityBehavior.onUnlinkCallback = function(uid) note("unlink", uid) end
  function make(name, uid)
    local object = Engine.SceneObject.Find(name)
    local entity = object:AddComponent(EntityBehavior)
    entity.Uid = uid
    entity:InitAllComponent()
    entity:AddAnimatorCallbackComponent()
    return entity
  end
  hero = make("hero", 7)
  hero.IsHero = true
  assert(hero.IsPlayer and hero:IsPlayerCompsAllInited())
  hero.IsHero = false
  assert(hero.IsHero, "assigning false changes nothing")
)";

// The numbers are the states' indices: 0 standing, 1 dead, 6 dazed, 8 frozen, 13 custom. A request
// returns 1 when it starts and -1 when it is refused.
TEST_F(EntityLuaTest, StatesRunTheirClipsAndTellTheScripts) {
  Lua(kSetUp);
  Frames(1);
  Lua(R"(
    assert(hero:IsState(0) and hero:GetCurrentAnimName() == "idle", hero:GetCurrentAnimName())
    assert(heard[1] == "stand 7", heard[1])
    heard = {}
    assert(hero:StateHit(90) == 1 and hero:IsStateHit() and not hero:IsState(0))
    assert(hero:StateDazed("guard") == 1, "dazed runs beside a hit")
  )");
  // 20 frames are 0.4 s, well past the "end" key at 0.25 s.
  Frames(20);  // the hit's clip reaches "hit" and then "end"
  Lua(R"(
    assert(not hero:IsStateHit(), "a hit ends at its clip's end")
    assert(hero:IsStateDazed() and hero:GetGuardAfterSkillTime() > 0)
    hero:DelState(6)
    hero:StopFight()
    assert(hero:StateCustom("party", "dance", function(state, event) heard[#heard + 1] = state .. ":" .. event end) == 1)
  )");
  // Half a second covers both keys of the dance, at 0.1 s and 0.3 s; the second one closes the
  // custom state.
  Frames(25);
  Lua(R"(
    assert(not hero:IsState(13))
    local seen = table.concat(heard, ",")
    assert(seen:find("party:beat") and seen:find("party:end"), seen)
    heard = {}
    assert(hero:StateDead(1, 0, 0, 0, 0, 0) == 1 and hero:IsState(1))
    assert(hero:StateStand() == -1, "nothing starts while dead")
  )");
  Frames(30);
  // A freeze asked for during a cast gives -2: it is kept waiting and not started. The odd numbers
  // probe for narrowing: 256 + 3 cut to eight bits and 65536 + 3 cut to sixteen both give 3, so a
  // shortened number would start a real state. Such requests return 1, yet they start nothing and
  // leave the waiting freeze where it is.
  Lua(R"(
    assert(heard[#heard] == "dead end 7", heard[#heard])
    hero:ResetAllStates()
    assert(hero:IsState(0))
    assert(hero:SetState(1, {"not a number"}) == -1, "a mistyped parameter is refused")
    assert(hero:StateDead(9, 0, 0, 0, 0, 0) == -1, "an unknown dead type is refused")
    assert(not hero:IsState(1))
    -- Numbers beyond the fourteen states are no state at all, also while the ring holds a request and
    -- where the number's low bits would name a real one.
    local cast, freeze = hero:StateSkilling(1, 1, "slash"), hero:StateFreeze()
    assert(cast == 1 and freeze == -2, cast .. " " .. freeze)
    for _, number in ipairs({14, -1, 256 + 3, 65536 + 3}) do
      assert(hero:SetState(number, {}) == 1 and hero:SendState(number, {}) == 1, number)
    end
    assert(not hero:IsStateHit(), "no hit")
    assert(hero:CanBeState(8) == false, "the freeze still waits")
    hero:ResetAllStates()
    -- Closing a gathering that never began plays the closing clip all the same; this one has none.
    hero:StateCollectEnd()
    assert(hero:IsState(0))
  )");
  // The message is the visible sign that the closing clip was asked for, since the controller has
  // no such state. Exactly one line means it was tried once and not on every frame.
  EXPECT_EQ(Logged("[StateCollect](UpdateIdle)Play Animation Failed:collect_cast"), 1);
}

// The callback starts cast 2 from inside the "end" of cast 1, so the state is entered again while
// it is still finishing. It clears recast first, so this happens once.
TEST_F(EntityLuaTest, ASkillReportsItsKeyEventsOnceInOrderAndACastFromEndRunsWhole) {
  Lua(kSetUp);
  Frames(1);
  Lua(R"(
    heard = {}
    recast = false
    EntityBehavior.onSkillKeyEventCallback = function(uid, id, event)
      heard[#heard + 1] = id .. " " .. event
      if id == 1 and event == "end" and recast then
        recast = false
        assert(hero:StateSkilling(2, 1, "slash") == 1, "a cast started from the end of the last")
      end
    end
    hero.IsHero = true
    assert(hero:StateSkilling(1, 1, "slash") == 1)
    assert(hero:IsSkillUnbreakable() and not hero:CanUseSkill())
    assert(hero:GetActiveSkill() ~= nil)
    assert(hero:StateSkilling(3, 7, "slash") == -1, "an unknown module is refused")
  )");
  // No frame has passed since the first cast, so it is still running and gets replaced. The log is
  // emptied before, and the expected list holds no "end" for the cast that was cut off.
  Lua("heard = {}; recast = true; assert(hero:StateSkilling(1, 1, 'slash') == 1)");
  // Two casts of 0.4 s each take about 40 frames; the rest leaves time to return to standing.
  // "stand 7" is expected once, after the second cast, so the hero does not stand for a moment
  // between the two.
  Frames(60);
  Lua(R"(
    local seen = table.concat(heard, ",")
    assert(seen == "1 start,1 hj,1 hit,1 bs,1 end,2 start,2 hj,2 hit,2 bs,2 end,stand 7", seen)
    assert(not hero:IsStateSkilling() and hero:IsState(0))
    assert(Engine.Time.timeScale == 1)
  )");
}

// On the development desktop a cast whose clip lacks one of the key events "start", "bs" and "end" is named
// in the log, and casts all the same; a device skips the check.
TEST_F(EntityLuaTest, TheDesktopNamesACastWhoseClipLacksItsKeyEvents) {
  Lua(kSetUp);
  Frames(1);
  // The flag belongs to the application and not to this test, so it is switched back below before
  // the device case is checked.
  engine::Application::SetDevelopmentDesktop(true);
  Lua(R"(assert(hero:StateSkilling(5, 1, "slash") == 1, "it casts all the same"))");
  EXPECT_EQ(Logged("[StateSkilling](Init)event error: skillId:5, animName:slash || [avatar: ]"), 1)
      << "the hero has no avatar name";
  engine::Application::SetDevelopmentDesktop(false);
  // The reset ends cast 5 first. A new id is used because the line about cast 5 is still in the
  // log and would be counted again.
  Lua(R"(hero:ResetAllStates() assert(hero:StateSkilling(6, 1, "slash") == 1))");
  EXPECT_EQ(Logged("[StateSkilling](Init)event error: skillId:6"), 0);
}

TEST_F(EntityLuaTest, BodySwapsOntoTheSkeletonAndARiderMountsAndIsPutDown) {
  Lua(kSetUp);
  Frames(1);
  // Lua counts the slots from 1, so bones[2] is the outfit's Seat, now replaced by the hero's own
  // node. LinkTarget returns whether it succeeded and the rider that was there before, nil on an
  // empty seat. The refused link to a missing node must leave the hero out of the link state, so
  // that the second attempt starts clean.
  Lua(R"(
    local outfit = Engine.SceneObject.Find("Outfit")
    assert(hero:ChangeBody(outfit), "a missing bone leaves an empty slot and still applies")
    local body = hero.transform:Find("Body").sceneObject:GetComponent(Engine.SkinnedMeshRenderer)
    local bones = body.bones
    assert(bones[2] == hero.transform:Find("B_Root/Seat"), "bones are the hero's own")
    mount = make("mount", 9)
    local ok, last = mount:LinkTarget(hero, "rider", "Nowhere", "ride_idle", "ride_idle")
    assert(not ok and not hero:IsStateLink(), "a missing node refuses the link")
    ok, last = mount:LinkTarget(hero, "rider", "Seat", "ride_idle", "ride_idle")
    assert(ok and last == nil and hero:IsStateLink())
    assert(hero.transform.parent == mount.transform:Find("B_Root/Seat"))
    assert(mount:GetLinkTarget() == hero)
  )");
  Frames(2);
  Lua(R"(
    assert(hero.transform.localPosition == Engine.Vector3(0, 0, 0))
    heard = {}
    hero:StateStand()  -- the rider leaves LINK; the carrier puts it down next frame
  )");
  // Leaving the link state does not detach the rider at once; the carrier notices in its own
  // update, so the checks have to wait for frames to pass.
  Frames(2);
  // The hero's own "stand 7" may be told before or after the unlink, so either of the first two
  // entries will do.
  Lua(R"(
    assert(heard[1] == "unlink 7" or heard[2] == "unlink 7", table.concat(heard, ","))
    assert(hero.transform.parent == nil and mount:GetLinkTarget() == nil)
    assert(not mount.sceneObject.activeFlag, "a carrier that loses its main rider deactivates")
  )");
}

TEST_F(EntityLuaTest, FlashAndDissolveRunAndTheBornMaterialsComeBack) {
  Lua(kSetUp);
  // This has to come before a default flash material is set below: without one the request must
  // leave the body as it was.
  Lua(R"(
    local body = hero.transform:Find("Body").sceneObject:GetComponent(Engine.SkinnedMeshRenderer)
    born = body.sharedMaterial
    flashed, dissolved = 0, 0
    EntityBehavior.SetFlashingFadeoutCompletedCallback(function(uid) flashed = flashed + 1 end)
    EntityBehavior.SetDissolveCompletedCallback(function(uid) dissolved = dissolved + 1 end)
    hero:ChangeFlashMat(0.5, 0, 1, 0.25, Engine.Color(1, 1, 1, 1), nil)
    assert(body.sharedMaterial == born, "no flash material: nothing changes")
  )");
  auto* hero = engine::SceneObject::Find("hero");
  auto* body = hero->transform().Find("Body")->sceneObject().GetComponent<engine::SkinnedMeshRenderer>();
  engine::Material* born = body->sharedMaterial();
  auto* flash = engine::Asset::Make<engine::Material>("flash");
  auto* dissolve = engine::Asset::Make<engine::Material>("dissolve");
  EntityBehavior::SetDefaultFlashMaterial(flash);
  EntityBehavior::SetDefaultDissolveMaterial(dissolve);
  Lua("hero:ChangeFlashMat(0.5, 0, 1, 0.25, Engine.Color(1, 1, 1, 1), nil)");
  EXPECT_EQ(body->sharedMaterial(), flash);
  // The strength starts at 0 and grows by 0.25 a frame toward 1, so after three frames it is 0.75
  // and still short of its end. A fourth frame would no longer show the speed.
  Frames(3);
  engine::MaterialPropertyBlock block;
  body->GetPropertyBlock(block, 0);
  EXPECT_FLOAT_EQ(block.GetFloat(engine::PropertyId("_FresnelColorStrength")), 0.75f);  // by speed a frame
  Lua("hero:FlashFadeOut(0)");
  // A fade-out with time 0 is over within one frame: the born material is back and the callback
  // has been called once.
  Frames(1);
  EXPECT_EQ(body->sharedMaterial(), born);
  Lua("assert(flashed == 1)");

  Lua("hero:Dissolve(0, 0.1, Engine.Color(1, 0, 0, 1), 1, nil)");
  EXPECT_EQ(body->sharedMaterial(), dissolve);
  // With a first argument of 0 the dissolve is complete by now, amount 1 and alpha 0. The second
  // frame is there to show that completion is not reported twice.
  Frames(2);
  body->GetPropertyBlock(block, 0);
  EXPECT_FLOAT_EQ(block.GetFloat(engine::PropertyId("_DissolveAmount")), 1);
  EXPECT_FLOAT_EQ(block.GetFloat(engine::PropertyId("_Alpha")), 0);
  Lua("assert(dissolved == 1, 'once')");
  // Putting the material back is not enough. The property block still held an alpha of 0, which
  // would leave the body invisible, so the reset has to bring it to 1 as well.
  Lua("hero:ResetToBornMaterials()");
  EXPECT_EQ(body->sharedMaterial(), born);
  body->GetPropertyBlock(block, 0);
  EXPECT_FLOAT_EQ(block.GetFloat(engine::PropertyId("_Alpha")), 1);
}

TEST_F(EntityLuaTest, FootstepsAndSoundsComeFromTheHeroAndFromWhatCarriesIt) {
  Lua(kSetUp);
  // The footstep callback writes the uid of the entity whose clip stepped, which lets the test
  // tell the hero's steps from the mount's.
  Lua(R"(
    EntityBehavior.onFootstepCallback = function(uid, tag) heard[#heard + 1] = "step " .. uid end
    mount = make("mount", 9)
  )");
  Frames(1);
  Lua(R"(
    heard = {}
    hero:PlayAnimation("run", 0, 0, 0)
    mount:PlayAnimation("run", 0, 0, 0)
  )");
  // One second is one round of the run clip, so its footstep, 2D sound and 3D sound each come up
  // once for both characters. One entry each shows that the mount's were left out. The sounds are
  // observed through the log, as neither event name is known to the audio manager.
  Frames(50);
  Lua("assert(table.concat(heard, ',') == 'step 7', table.concat(heard, ','))");
  EXPECT_EQ(Logged("[AudioManager](PlaySound2D)event not found:[role/swish]"), 1) << "the hero's alone";
  EXPECT_EQ(Logged("[AudioManager](PlaySound3D)event not found:[role/thud]"), 1);

  Lua(R"(
    heard = {}
    assert(mount:LinkTarget(hero, "rider", "Seat", "ride_idle", "ride_idle"))
  )");
  // The mount is still playing its run and now carries the hero, so its steps count. The hero
  // plays ride_idle, which has no events.
  Frames(50);
  Lua(R"(
    local seen = table.concat(heard, ",")
    assert(seen:find("step 9") and not seen:find("step 7"), "the carrier of the hero steps: " .. seen)
  )");
}

// PauseAnimator takes a delay and a length. The animator is kept in a global so that its speed can
// be read even while the hero has no companions.
TEST_F(EntityLuaTest, APauseFreezesTheAnimatorForItsTimeAndIsDroppedWithoutACompanion) {
  Lua(kSetUp);
  Frames(1);
  Lua(R"(
    animator = hero.cachedAnimator
    hero:PauseAnimator(0.1, 0.2)
  )");
  // The pause runs from 0.1 s to 0.3 s. The three looks at the speed fall at 0.06 s, 0.14 s and
  // 0.34 s: before, during and after it.
  Frames(3);
  Lua("assert(animator.speed == 1, 'not yet')");
  Frames(4);
  Lua("assert(animator.speed == 0, 'paused')");
  Frames(10);
  Lua(R"(
    assert(animator.speed == 1, "and back")
    hero:PauseAnimator(0.05, 0)  -- frozen and thawed in the same frame
  )");
  // Looking after each frame, up to 0.12 s, catches a freeze that lasts a single frame around the
  // due time of 0.05 s.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    Lua("assert(animator.speed == 1, 'a pause without length is never seen')");
  }
  // The length of 1 s is chosen to outlast the wait: had the pause been kept, it would still be in
  // force when the fresh companion is checked.
  Lua(R"(
    hero:PauseAnimator(0.1, 1)
    hero:RemoveAllComponents()
  )");
  Frames(10);  // the pause comes due with no companion to freeze: it is dropped
  Lua("hero:InitAllComponent()");
  Frames(3);
  Lua(R"(
    assert(animator.speed == 1, "a fresh companion is not frozen by an old pause")
    hero:FreezeAnimator()
    hero:PauseAnimator(0, 0.1)
  )");
  Frames(8);
  // The resume of a timed pause lifts a freeze made by hand, but not one held by the freeze state,
  // number 8. That one ends when the state is deleted.
  Lua(R"(
    assert(animator.speed == 1, 'the resume thaws whoever froze')
    hero:PauseAnimator(0, 0.1)
    assert(hero:StateFreeze() == 1)
  )");
  Frames(10);
  Lua(R"(
    assert(animator.speed == 0, "the timed resume leaves a FREEZE frozen")
    hero:DelState(8)
    assert(animator.speed == 1, "its end thaws it")
  )");
}

TEST_F(EntityLuaTest, HairFromTheModelThatGaveTheBodyGetsItsOwnBones) {
  Lua(kSetUp);
  // Body and hair come from the same Outfit object, so a bone map remembered for the model alone
  // would give the hair the body's two slots. Changing the body again afterwards checks the
  // opposite direction, that the hair's map has not replaced the body's.
  Lua(R"(
    local outfit = Engine.SceneObject.Find("Outfit")
    local seat = hero.transform:Find("B_Root/Seat")
    local function renderer(part) return hero.transform:Find(part).sceneObject:GetComponent(Engine.SkinnedMeshRenderer) end
    assert(hero:ChangeBody(outfit) and #renderer("Body").bones == 2)
    assert(hero:ChangeHair(outfit))
    local bones = renderer("Hair").bones
    assert(#bones == 1 and bones[1] == seat, "the hair's map, not the body's: " .. #bones)
    assert(renderer("Hair").sharedMaterial.name == "locks")
    assert(hero:ChangeBody(outfit) and #renderer("Body").bones == 2, "and the body's again from the cache")
    assert(not hero:ChangeHair(Engine.SceneObject("bald")), "a model without hair")
  )");
  EXPECT_EQ(Logged("[EntityAvatar](ChangeHair)Transform Hair not found:[bald]"), 1);
}

TEST_F(EntityLuaTest, ExtraRidersLeaveTogetherAndADestroyedOneIsForgotten) {
  Lua(kSetUp);
  // Extra riders are kept apart from the main one, each under its own name, and may share a seat
  // node. The wings are destroyed while mounted and frozen, so thawing and unmounting afterwards
  // have to cope with a part that no longer exists.
  Lua(R"(
    mount = make("mount", 9)
    riders = {make("pet", 11), make("imp", 12), make("elf", 13)}
    for i, rider in ipairs(riders) do
      assert(mount:LinkTargetSlave(rider, "seat" .. i, "Seat", "ride_idle", "ride_idle"))
    end
    assert(mount:GetLinkTarget() == nil, "extra riders are not the main one")
    local wings = Engine.SceneObject("wings")
    wings:AddComponent(Engine.Animator)
    assert(hero:MountSubPart("wings", "Seat", wings, false))
    hero:FreezeAllSubPartAnimator()
    assert(wings:GetComponent(Engine.Animator).speed == 0)
    Engine.Object.DestroyImmediate(wings)
    hero:UnFreezeAllSubPartAnimator()
    hero:UnmountSubPart("wings", false)
    mount:FreezeAllSubPartAnimator()
    assert(riders[1].cachedAnimator.speed == 0, "riders are sub-parts too")
  )");
  Frames(2);
  // The third rider is destroyed without being unlinked first; thawing must skip it and still
  // reach the second. Uid 99 belongs to nobody, so that request has to pass without effect.
  Lua(R"(
    Engine.Object.DestroyImmediate(riders[3].sceneObject)
    mount:UnFreezeAllSubPartAnimator()
    assert(riders[2].cachedAnimator.speed == 1)
    heard = {}
    riders[1]:StateStand()
    riders[2]:StateStand()
    mount:UnLinkTargetSlave(99)
  )");
  Frames(2);
  // The destroyed rider raises no unlink callback, and the two that left are both put down. The
  // carrier stays active, in contrast to one that loses its main rider.
  Lua(R"(
    for i = 1, 2 do
      assert(riders[i].transform.parent == nil, "rider " .. i .. " is put down")
      assert(riders[i]:IsState(0))
    end
    assert(mount.sceneObject.activeFlag, "without a main rider the carrier stays")
    local seen = table.concat(heard, ",")
    assert(seen:find("unlink 11") and seen:find("unlink 12") and not seen:find("unlink 13"), seen)
  )");
}

// Extra riders are put down by uid: when two share one and the later leaves LINK, the carrier's check puts
// down the first rider of that uid, which was still riding; the one that left follows in the next check.
TEST_F(EntityLuaTest, ExtraRidersThatShareAUidArePutDownFirstOfThatUidFirst) {
  Lua(kSetUp);
  // Two entities with uid 11 under different seat names; the order of these two links decides
  // which one a search by uid finds first.
  Lua(R"(
    mount = make("mount", 9)
    first, second = make("pet", 11), make("imp", 11)
    assert(mount:LinkTargetSlave(first, "seat1", "Seat", "ride_idle", "ride_idle"))
    assert(mount:LinkTargetSlave(second, "seat2", "Seat", "ride_idle", "ride_idle"))
  )");
  Frames(2);
  Lua(R"(
    second:StateStand()
    assert(first:IsStateLink() and not second:IsStateLink())
  )");
  // One frame is one check by the carrier. It sees that the second has left and puts down uid 11,
  // which finds the first.
  Frames(1);
  Lua(R"(
    assert(first.transform.parent == nil and not first:IsStateLink(), "the first of the uid is put down")
    assert(second.transform.parent ~= nil, "the one that left waits for the next check")
  )");
  // With the first gone, uid 11 now leads to the second.
  Frames(1);
  Lua(R"(assert(second.transform.parent == nil, "and then goes too"))");
}

}  // namespace
}  // namespace ormo::entity
