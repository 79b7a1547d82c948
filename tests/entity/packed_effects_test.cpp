// Effect, missile and cutscene templates packed by ormo-pack and copied from Lua: an effect reused through
// disable and enable comes back clean, its shake moves the follow camera, a missile flies and reports, and
// a cutscene over a packed timeline plays its clips in slow motion and completes once.
#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/camera/camera_follow.h"
#include "script/binding/machine.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"
#include "tests/support/packer_run.h"

namespace ormo::entity {
namespace {

constexpr float kStep = 0.02f;

// Burst carries a start delay and a layer of its own, Smoke neither, so the test can tell which
// child SetQuality switches off. The shake curve is 1 at both ends, so the shake keeps its
// strength for the whole 0.5 s.
constexpr const char* kHit = R"({
  "name": "Hit",
  "components": [
    {"type": "SfxBehavior"},
    {"type": "ShakeCamera", "shakeDuration": 0.5, "shakeRange": 1, "shakeStrength": [0, 1, 0],
     "shakeStrengthCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}}
  ],
  "children": [
    {"name": "Burst", "layer": 16, "components": [{"type": "ParticleSystem", "startDelay": 0.5}]},
    {"name": "Smoke", "components": [{"type": "ParticleSystem"}]}
  ]
})";

constexpr const char* kArrow = R"({
  "name": "Arrow",
  "components": [{"type": "MissileBehavior"}],
  "children": [{"name": "Tip", "components": [{"type": "ParticleSystem"}]}]
})";

// The clips meet at 0.3 s without overlapping: the first reports its opeType and extraData as
// "clip 4 door", the second slows time until the end at 0.6 s.
constexpr const char* kTimeline = R"({
  "duration": 0.6,
  "tracks": [
    {"name": "Story", "kind": "Playable",
     "clips": [{"start": 0, "duration": 0.3, "type": "CutscenePlayable", "fields": {"opeType": 4, "extraData": "door"}}]},
    {"name": "Slow", "kind": "Playable",
     "clips": [{"start": 0.3, "duration": 0.3, "type": "BulletTimePlayable", "fields": {"timeScaleFrom": 0.5}}]}
  ]
})";

// Director and Cutscene sit on the same object here, unlike the simple player below, whose
// director is on a child.
constexpr const char* kIntro = R"({
  "name": "Intro",
  "components": [{"type": "PlayableDirector", "playableAsset": "Story/Intro"}, {"type": "Cutscene"}],
  "children": [{"name": "VirtualMainCamera", "components": [{"type": "VirtualCamera"}]}]
})";

// A simple player whose timeline player hangs on a child.
constexpr const char* kSimple = R"({
  "name": "Simple",
  "components": [{"type": "PlayableDirectorCallback"}],
  "children": [{"name": "Player",
                "components": [{"type": "PlayableDirector", "playableAsset": "Story/Intro", "endMode": 2}]}]
})";

// The templates go through the real packer and are then read back from its output, so a field lost
// in packing shows up as wrong behaviour in the Lua chunks.
class PackedEffectsTest : public test::LuaTest {
 protected:
  void SetUp() override {
    const auto source = test::FreshFolder("source");
    const auto package = test::FreshFolder("package") / "out";
    // The path below resources/, without its extension, is the name used for loading:
    // resources/Effects/Hit.template becomes "Effects/Hit". The timeline is named in the same way
    // by playableAsset.
    test::WriteTree(source, {{"config/game.json", R"({"resType": 2})"},
                             {"resources/Effects/Hit.template", kHit},
                             {"resources/Effects/Arrow.template", kArrow},
                             {"resources/Story/Intro.timeline", kTimeline},
                             {"resources/Story/Intro.template", kIntro},
                             {"resources/Story/Simple.template", kSimple}});
    const test::PackerRun packed = test::PackHere(source, package);
    // Stops SetUp with the packer's own output; without a package the loads below could only fail
    // with less to go on.
    ASSERT_EQ(packed.status, 0) << packed.output;
    engine::Resources::SetFile((package / engine::Resources::kFileName).string());
    engine::Time::SetFixedStep(kStep);
    engine::World::RunFrame(kStep);
    const struct {
      const char* path;
      const char* global;
    } templates[] = {{"Effects/Hit", "Hit"},
                     {"Effects/Arrow", "Arrow"},
                     {"Story/Intro", "Intro"},
                     {"Story/Simple", "Simple"}};
    for (const auto& entry : templates) {
      auto* loaded = engine::Resources::Load<engine::Template>(entry.path);
      ASSERT_NE(loaded, nullptr) << entry.path;
      // The object pushed here is popped again by lua_setglobal, so the Lua stack is level after
      // each round.
      script::PushObject(machine->state(), loaded);
      lua_setglobal(machine->state(), entry.global);
    }
  }
  void TearDown() override {
    engine::Resources::SetFile("");
    LuaTest::TearDown();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(kStep);
  }
  // Fails gives back the error text, so a failed Lua assert appears in the test's output. Chunks
  // share globals but not locals: cam, fx or heard can be used in a later chunk, eye and arrow
  // cannot.
  void Lua(std::string_view chunk) { ASSERT_EQ(Fails(chunk), ""); }
};

TEST_F(PackedEffectsTest, AReusedEffectComesBackCleanAndShakesTheCamera) {
  Lua(R"(
    local eye = Engine.SceneObject("MainCamera")
    eye.tag = "MainCamera"
    eye:AddComponent(Engine.Camera)
    cam = eye:AddComponent(CameraFollow)
    hero = Engine.SceneObject("hero")
    cam.role = hero.transform
  )");
  // One frame lets the follow camera take its place behind the hero before its rest position is
  // noted.
  Frames(1);
  // Simulating 0.3 s should eat into Burst's delay of 0.5 and leave 0.2. The pause of 5 reaches
  // far beyond the 32 frames (0.64 s) run from here, so a window that outlived the reuse would
  // still be in force at the last check.
  Lua(R"(
    rest = cam.transform.position
    fx = Engine.Object.Instantiate(Hit):GetComponent(SfxBehavior)
    burst = fx.transform:Find("Burst").sceneObject:GetComponent(Engine.ParticleSystem)
    fx:Simulate(0.3)
    fx:SetSpeed(3)
    fx:Pause(0, 5)
  )");
  Frames(2);
  // Switching the effect off has to undo all three calls: the delay returns to 0.5, and the
  // simulation speed to 1, neither the 0 of the pause nor the 3 that was set. The quality is
  // changed while the effect is off and put back before it is taken again.
  Lua(R"(
    assert((cam.transform.position - rest).magnitude > 0.5, "the hit shakes the camera")
    assert(math.abs(burst.startDelay - 0.2) < 1e-4, burst.startDelay)
    assert(burst.simulationSpeed == 0, "paused")
    fx:SetActive(false)                           -- back to the pool
    assert(math.abs(burst.startDelay - 0.5) < 1e-4, "its delay is back")
    assert(burst.simulationSpeed == 1, "and it is not frozen")
    fx:SetQuality(true)
    assert(not burst.sceneObject.activeFlag and fx.transform:Find("Smoke").sceneObject.activeFlag)
    fx:SetQuality(false)
    fx:SetActive(true)                            -- taken again
  )");
  // 0.6 s, a little more than the 0.5 s shake that starts anew when the effect is switched on.
  Frames(30);
  Lua(R"(
    assert(burst.simulationSpeed == 1, "no pause window came back with it")
    assert((cam.transform.position - rest).magnitude < 1e-4, "the shake is over")
  )");
}

TEST_F(PackedEffectsTest, APackedMissileFliesAndAPackedCutsceneCompletesOnce) {
  // The listeners are set before Play, since the first clip starts at time 0 and its report would
  // otherwise be missed. The arrow has 3 units to go at 10 a second, so it lands after 0.3 s,
  // between the door clip and the end of the cutscene.
  Lua(R"(
    heard = {}
    local arrow = Engine.Object.Instantiate(Arrow):GetComponent(MissileBehavior)
    arrow:SetPosition(Engine.Vector3(0, 0, 0))
    arrow:InitBaseTraceMove(Engine.Vector3(0, 0, 3))
    arrow:SetMoveParams(10, 0, function(code) heard[#heard + 1] = "arrow " .. code end)
    arrow:StartMove()
    cut = Engine.Object.Instantiate(Intro):GetComponent(Cutscene)
    cut:ReflectInit()
    CutscenePlayable.onPlayAction = function(kind, data) heard[#heard + 1] = "clip " .. kind .. " " .. data end
    cut:AddListener(function() heard[#heard + 1] = "over" end)
    cut:Play()
  )");
  // 0.44 s, inside the slow-motion clip that begins at 0.3 s.
  Frames(22);
  Lua(R"(assert(Engine.Time.timeScale < 1, "slow motion"))");
  // Slow motion stretches the rest of the timeline. Even at a steady half speed the second clip
  // would last 0.6 s and end at 0.9 s, well before the 1.24 s reached here.
  Frames(40);
  // Comparing the joined list checks order and count at once: a second "over" would fail as surely
  // as a missing one.
  Lua(R"(
    local seen = table.concat(heard, ",")
    assert(seen == "clip 4 door,arrow 0,over", seen)
    assert(Engine.Time.timeScale == 1)
  )");
}

// The simple player finds its timeline player on a child woken after it, plays the timeline to its end and
// reports that once.
TEST_F(PackedEffectsTest, APackedSimplePlayerWithItsPlayerOnAChildPlays) {
  // No frame runs between Instantiate and the checks, so the director must be found straight away
  // and Play itself must fire the first clip.
  Lua(R"(
    heard = {}
    CutscenePlayable.onPlayAction = function(kind, data) heard[#heard + 1] = "clip " .. kind .. " " .. data end
    simple = Engine.Object.Instantiate(Simple):GetComponent(PlayableDirectorCallback)
    assert(simple.director, "the child's player is found")
    simple:Play(function() heard[#heard + 1] = "over" end)
    assert(simple.sceneObject.activeFlag and table.concat(heard, ",") == "clip 4 door", "playing, not over at once")
  )");
  // At 0.2 s the first clip is still running, and it must not report again on each frame.
  Frames(10);
  Lua(R"(assert(table.concat(heard, ",") == "clip 4 door", table.concat(heard, ",")))");
  // Long enough for the slowed second clip to finish, with frames to spare in which a repeated
  // "over" would show.
  Frames(60);
  Lua(R"(
    assert(table.concat(heard, ",") == "clip 4 door,over", table.concat(heard, ","))
    assert(not simple.sceneObject.activeFlag, "put away at its end")
  )");
}

}  // namespace
}  // namespace ormo::entity
