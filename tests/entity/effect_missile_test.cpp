// Effect instances and missiles as scripts drive them: mounting in each rotation mode, pause windows,
// fast-forwards and their restored delays, hiding by quality, pooling through disable and enable, the
// after-image trail and the line effect; straight, homing and arcing flights with their reports, and
// targets and missiles destroyed in flight.
#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/effects/trail_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/effect/ghost_shadow_effect.h"
#include "entity/effect/line_render_effect.h"
#include "entity/effect/sfx_behavior.h"
#include "entity/facade/entity_behavior.h"
#include "entity/missile/missile_behavior.h"
#include "render/settings/render_setting.h"
#include "tests/support/lua_test.h"

namespace ormo::entity {
namespace {

using ::testing::FloatNear;

constexpr float kStep = 0.02f;
// The lowest of the three layers, 16 to 18, that make up SfxBehavior.THIRD_PARTY_EFFECT_MASK;
// parts on it are what SetQuality(true) hides.
constexpr int kEffectLayer = 16;

MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-3f; }

class EffectTest : public test::LuaTest {
 protected:
  void SetUp() override {
    engine::Time::SetFixedStep(kStep);
    Frames(1);  // the first frame of a run has no length
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(kStep);
  }
  void Lua(std::string_view chunk) { ASSERT_EQ(Fails(chunk), ""); }

  // An effect root with a delayed particle system on the effect layer and one on the default layer.
  static engine::SceneObject* MakeEffect(const char* name) {
    engine::SceneObject* root = engine::SceneObject::Create(name);
    engine::SceneObject* glow = engine::SceneObject::Create("glow");
    glow->transform().SetParent(&root->transform());
    glow->SetLayer(kEffectLayer);
    auto* sparks = glow->AddComponent<engine::ParticleSystem>();
    sparks->startDelay = 0.5f;
    engine::SceneObject* smoke = engine::SceneObject::Create("smoke");
    smoke->transform().SetParent(&root->transform());
    smoke->AddComponent<engine::ParticleSystem>();
    root->AddComponent<SfxBehavior>();
    return root;
  }
};

TEST_F(EffectTest, MountsInEachRotationModeAndLeavesItsParentOnTime) {
  engine::SceneObject* hand = engine::SceneObject::Create("hand");
  hand->transform().SetPositionAndRotation(Vector3(1, 2, 3), Euler(0, 90, 0));
  MakeEffect("burst");
  MakeEffect("aura");
  // MountSfx takes the parent, the seconds to stay attached and the rotation mode. Zero seconds
  // place the effect once and leave it without a parent; mode 2 keeps its own rotation, mode 1
  // sets world identity.
  Lua(R"(
    hand = Engine.SceneObject.Find("hand").transform
    burst = Engine.SceneObject.Find("burst"):GetComponent(SfxBehavior)
    aura = Engine.SceneObject.Find("aura"):GetComponent(SfxBehavior)
    burst.transform.rotation = Engine.Quaternion.Euler(0, 45, 0)
    burst:MountSfx(hand, 0, 2)       -- placed once, born rotation from before the mount
    aura:MountSfx(hand, 2, 1)        -- a child for two seconds, world rotation identity
    assert(burst.transform.parent == nil and aura.transform.parent == hand)
    assert(burst.transform.position == Engine.Vector3(1, 2, 3))
  )");
  hand->transform().SetPosition(Vector3(5, 2, 3));
  Frames(1);
  EXPECT_THAT(engine::SceneObject::Find("burst")->transform().position(), Near(Vector3(1, 2, 3)));
  // The hand is turned by 90 degrees, so 45 here and 0 for the aura below show that neither took
  // its rotation from the parent.
  EXPECT_THAT(engine::SceneObject::Find("burst")->transform().eulerAngles(), Near(Vector3(0, 45, 0)));
  engine::Transform& aura = engine::SceneObject::Find("aura")->transform();
  EXPECT_THAT(aura.position(), Near(Vector3(5, 2, 3)));
  EXPECT_THAT(aura.eulerAngles(), Near(Vector3(0)));
  Frames(100);
  EXPECT_EQ(aura.parent(), nullptr);
  hand->transform().SetPosition(Vector3(9, 9, 9));
  Frames(1);
  EXPECT_THAT(aura.position(), Near(Vector3(5, 2, 3))) << "left where it was";
  // DetachFromParent tells whether there was a parent to leave: false at first, since the elapsed
  // time already detached the aura, and true after the new mount.
  Lua(R"(
    aura:UpdateSfx(1, 0, 1, 30)
    assert(math.abs(aura.transform.eulerAngles.y - 30) < 1e-3)
    assert(not aura:DetachFromParent())
    aura:MountSfx(hand, 5, 7)  -- a rotation type past the end is the last one
    assert(aura:DetachFromParent() and aura.transform.parent == nil)
    local ok = pcall(function() aura:MountSfx(nil, 1, 0) end)
    assert(not ok, "a missing parent is a script error")
  )");
}

TEST_F(EffectTest, PausesForAWindowFastForwardsAndComesBackCleanFromThePool) {
  engine::SceneObject* root = MakeEffect("fx");
  auto* sparks = root->transform().Find("glow")->GetComponent<engine::ParticleSystem>();
  // The window opens after 0.5 s and lasts 1 s. At 24 frames, 0.48 s, the speed is still 2; at 27,
  // 0.54 s, it is 0; at 77, 1.54 s, the window is over and the speed is 1, not the 2 set before.
  Lua(R"(
    fx = Engine.SceneObject.Find("fx"):GetComponent(SfxBehavior)
    fx:SetSpeed(2)
    fx:Pause(0.5, 1)
  )");
  Frames(24);
  EXPECT_EQ(sparks->simulationSpeed, 2);
  Frames(3);
  EXPECT_EQ(sparks->simulationSpeed, 0);
  EXPECT_TRUE(sparks->isPaused());
  Frames(50);
  EXPECT_EQ(sparks->simulationSpeed, 1) << "resumed at speed 1";

  // The fast-forward waits for the next frame and is first taken out of the start delay: 0.5 - 0.3
  // = 0.2. The second call uses up what is left, and the delay stops at 0 instead of going to
  // -0.1.
  Lua("fx:Simulate(0.3)");
  Frames(1);
  EXPECT_THAT(sparks->startDelay, FloatNear(0.2f, 1e-5f));
  Lua("fx:Simulate(0.3)");
  Frames(1);
  EXPECT_EQ(sparks->startDelay, 0);
  Lua(R"(
    fx:Pause(0, 10)
  )");
  Frames(2);
  EXPECT_EQ(sparks->simulationSpeed, 0);
  // Off and on in one chunk, with no frame between, as a pool may do it; the delay returns to 0.5
  // although the fast-forwards had brought it to 0.
  Lua("fx:SetActive(false); fx:SetActive(true)");
  EXPECT_THAT(sparks->startDelay, FloatNear(0.5f, 1e-5f)) << "the first recorded delay comes back";
  EXPECT_EQ(sparks->simulationSpeed, 1) << "put away while paused, it does not come back frozen";
  Frames(5);
  EXPECT_EQ(sparks->simulationSpeed, 1) << "the pause window went with the disable";

  engine::SceneObject* bare = engine::SceneObject::Create("bare");
  auto* bare_fx = bare->AddComponent<SfxBehavior>();
  bare_fx->Simulate(1);
  Frames(1);
  EXPECT_EQ(bare_fx->m_SimulateTime, 0) << "dropped without particle systems";
}

TEST_F(EffectTest, QualityHidesOnlyEffectLayerParts) {
  engine::SceneObject* root = MakeEffect("fx");
  Lua(R"(
    fx = Engine.SceneObject.Find("fx"):GetComponent(SfxBehavior)
    assert(SfxBehavior.THIRD_PARTY_EFFECT_MASK == 2^16 + 2^17 + 2^18)
    fx:SetQuality(true)
  )");
  EXPECT_FALSE(root->transform().Find("glow")->sceneObject().activeFlag());
  EXPECT_TRUE(root->transform().Find("smoke")->sceneObject().activeFlag());
  Lua("fx:SetQuality(false)");
  EXPECT_TRUE(root->transform().Find("glow")->sceneObject().activeFlag());
}

TEST_F(EffectTest, GhostsFollowTheirTimesAndSkipPartsDestroyedMeanwhile) {
  auto* hero = engine::SceneObject::Create("hero");
  auto* entity = hero->AddComponent<EntityBehavior>();
  entity->InitAllComponent();
  for (const char* part : {"Body", "Hair"}) {
    engine::SceneObject* object = engine::SceneObject::Create(part);
    object->transform().SetParent(&hero->transform());
    auto* skin = object->AddComponent<engine::SkinnedMeshRenderer>();
    auto* mesh = engine::Asset::Make<engine::Mesh>(part);
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 2};
    skin->SetSharedMesh(mesh);
  }
  // The avatar finds its parts when made; a fresh one sees those above.
  entity->RemoveAllComponents();
  entity->InitAllComponent();

  engine::SceneObject* root = MakeEffect("trail");
  auto* ghost = root->AddComponent<GhostShadowEffect>();  // no material yet
  auto* material = engine::Asset::Make<engine::Material>("ghost");
  material->SetFloat("_Alpha", 0.8f);
  ghost->ghostMaterial = material;
  // Ghosts are born 0.1 s apart, at about 0, 0.1 and 0.2 s, and each fades for 0.5 s, so the last
  // is gone at about 0.7 s.
  ghost->count = 3;
  ghost->interval = 0.1f;
  ghost->fadeOutTime = 0.5f;
  ASSERT_FALSE(ghost->enabled()) << "without a material it switched itself off";
  auto* setting = engine::SceneObject::Create("RenderSetting")->AddComponent<render::RenderSetting>();
  setting->UpdateRenderQuality(render::RenderQuality::MEDIUM);
  root->GetComponent<SfxBehavior>()->SetGhostEffect(hero);
  EXPECT_FALSE(ghost->enabled()) << "no after-images at medium quality";
  setting->UpdateRenderQuality(render::RenderQuality::HIGH);
  Lua(R"(
    Engine.SceneObject.Find("trail"):GetComponent(SfxBehavior):SetGhostEffect(Engine.SceneObject.Find("hero"))
  )");
  ASSERT_TRUE(ghost->enabled());
  EXPECT_FALSE(material->GetShaderPassEnabled("ForwardBase"));
  Frames(1);
  EXPECT_EQ(ghost->createdCount(), 1);
  EXPECT_EQ(engine::Graphics::drawsThisFrame().size(), 2u);  // body and hair
  engine::Object* hair = &hero->transform().Find("Hair")->sceneObject();
  // Destroyed between the first ghost and the second: the first goes on drawing the hair it has
  // already captured, the second finds only the body, which makes 2 + 1 = 3 draws.
  engine::DestroyImmediate(hair);
  Frames(6);
  EXPECT_EQ(ghost->createdCount(), 2);
  EXPECT_EQ(ghost->liveGhosts(), 2);
  EXPECT_EQ(engine::Graphics::drawsThisFrame().size(), 3u) << "the second ghost has no hair";
  // Starts at the seven frames already run, so that the product below is the time since the start.
  // The limit of 100 keeps a trail that never ends from hanging the test.
  int frames = 7;
  while (ghost->enabled() && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(ghost->createdCount(), 3);
  EXPECT_NEAR(frames * kStep, 0.7f, 0.05f) << "disabled about 0.7 s after the start";
}

TEST_F(EffectTest, TheLineChasesConnectsAndPullsBack) {
  engine::SceneObject* root = engine::SceneObject::Create("chain");
  root->AddComponent<SfxBehavior>();
  auto* effect = root->AddComponent<LineRenderEffect>();
  effect->reachTime = 0;
  effect->connectTime = 0.1f;
  effect->backTime = 0.1f;
  // Switching off and on runs the enable step again with the times set above; it raises a reach
  // time of 0 to 0.001.
  effect->SetEnabled(false);
  effect->SetEnabled(true);
  EXPECT_THAT(effect->reachTime, FloatNear(0.001f, 1e-6f));
  auto* line = root->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  engine::SceneObject::Create("from");
  engine::SceneObject::Create("to")->transform().SetPosition(Vector3(10, 0, 0));
  Lua(R"(
    local fx = Engine.SceneObject.Find("chain"):GetComponent(SfxBehavior)
    fx:UpdateLink(Engine.SceneObject.Find("from").transform, Engine.SceneObject.Find("to").transform)
  )");
  // Reaching takes 0.001 s, less than a frame, so two frames are enough to be connected. Five more
  // frames use up connectTime, 0.1 s, and as many again later use up backTime.
  Frames(2);
  EXPECT_EQ(effect->m_CurrentState, LineRenderEffectState::Connect);
  EXPECT_THAT(line->GetPosition(1), Near(Vector3(10, 0, 0)));
  Frames(5);
  EXPECT_EQ(effect->m_CurrentState, LineRenderEffectState::Back);
  Frames(1);
  EXPECT_LT(line->GetPosition(1).x, 10);
  Frames(5);
  EXPECT_FALSE(effect->startTransform);
}

class MissileTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    engine::SceneObject* missile = engine::SceneObject::Create("missile");
    engine::SceneObject* body = engine::SceneObject::Create("body");
    body->transform().SetParent(&missile->transform());
    body->AddComponent<engine::MeshRenderer>();
    missile->AddComponent<MissileBehavior>();
    Lua(R"(
      missile = Engine.SceneObject.Find("missile"):GetComponent(MissileBehavior)
      heard = {}
      report = function(code) heard[#heard + 1] = code end
    )");
  }
  // Looked up by name at each call and dereferenced at once, so it is not to be called after the
  // missile is destroyed. In the Lua chunks the same word means the MissileBehavior, not the
  // transform.
  engine::Transform& missile() { return engine::SceneObject::Find("missile")->transform(); }
};

TEST_F(MissileTest, AStraightFlightSpeedsUpArrivesOnceAndOvershoots) {
  Lua(R"(
    missile:SetMoveParams(10, 0, report)   -- no move yet: logged, nothing changes
    missile:InitBaseTraceMove(Engine.Vector3(0, 0, 5))
    missile:SetMoveParams(10, 20, report)
    missile:StartMove()
  )");
  Frames(10);
  // After 0.2 s at 10 + 20 t units a second: 2 + 0.4 = 2.4... summed per frame from the launch time.
  EXPECT_GT(missile().position().z, 2.0f);
  // Covering 5 units takes 10 t + 10 t * t = 5, so t is 0.37 s or about 19 frames; 30 frames in
  // all leave time for a second report to show.
  Frames(20);
  Lua(R"(assert(#heard == 1 and heard[1] == 0, #heard))");
  EXPECT_GE(missile().position().z, 5.0f) << "the last step passes the point";
  auto* move = missile().GetComponent<BaseTraceMove>();
  EXPECT_FALSE(move->m_IsStart);
}

TEST_F(MissileTest, HomingReportsOneThenZeroAndZeroWhileTheTargetIsMissing) {
  engine::SceneObject* target = engine::SceneObject::Create("target");
  target->SetLayer(11);
  target->transform().SetPosition(Vector3(0, 0, 3));
  // Twenty units a second are 0.4 a frame, so even the full 3 units to the target take no more
  // than eight of the ten frames run next. Arriving reports 1 and then 0.
  Lua(R"(
    missile:InitTraceTargetMove(Engine.SceneObject.Find("target").transform, 0.5)
    missile:InitTraceTargetCurveMove(Engine.Vector3(0, 0, 0), 1, 0, 0.5, 1, 1, 0, 0, 0, 0)  -- wrong kind: logged
    missile:SetMoveParams(20, 0, report)
    missile:StartMove()
  )");
  Frames(10);
  Lua(R"(assert(table.concat(heard, ",") == "1,0", table.concat(heard, ",")); heard = {})");
  // No new parameters are given: target, speed and callback carry over from the first flight.
  Lua("missile:StartMove()");
  target->SetLayer(0);  // "Default" counts as missing
  const Vector3 held = missile().position();
  Frames(3);
  Lua(R"(assert(table.concat(heard, ",") == "0,0,0", table.concat(heard, ",")); heard = {})");
  EXPECT_THAT(missile().position(), Near(held));
  target->SetLayer(11);
  engine::DestroyImmediate(target);
  Frames(2);
  Lua(R"(assert(table.concat(heard, ",") == "0,0", table.concat(heard, ",")))");
  engine::DestroyImmediate(&missile().sceneObject());
  Frames(2);
}

TEST_F(MissileTest, AnArcRisesFallsAndKeepsFlyingThenReportsOne) {
  // Each report adds two entries, the code and then the position at that moment: heard[1] and
  // heard[2] belong to the landing, heard[3] and heard[4] to the end of the flight.
  Lua(R"(
    missile:InitTraceTargetCurveMove(Engine.Vector3(0, 0, 8), 2, 0, 0.5, 0.4, 0.8, 0, 0, 0, 0.09)
    missile:SetMoveParams(1, 0, function(code) report(code); heard[#heard + 1] = missile.transform.position end)
    missile:StartMove()
  )");
  Frames(20);  // 0.4 s: the apex, halfway, bent sideways by the full bulge's quarter
  auto* arc = missile().GetComponent<TraceTargetCurveMove>();
  EXPECT_THAT(missile().position(), Near(arc->CurvePoint(0.5f, Vector3(0), Vector3(0, 0, 8), 2)));
  // Halfway along, the bulge of 2 adds 2 * 0.25 = 0.5, so the missile is half a unit off the
  // middle of the straight line, (0, 0, 4).
  EXPECT_THAT(glm::length(missile().position() - Vector3(0, 0, 4)), FloatNear(0.5f, 1e-3f));
  // 41 frames are 0.82 s, just past the landing at 0.8 s. The code 0 comes with the missile put
  // exactly on the point, unlike the straight flight, which passes it.
  Frames(21);
  Lua(R"(
    assert(heard[1] == 0, tostring(heard[1]))
    assert((heard[2] - Engine.Vector3(0, 0, 8)).magnitude < 1e-3, "lands on the point")
  )");
  // The flight goes on past the landing for 0.09 s, which takes five frames; the speed of 1 counts
  // per frame here, not per second, so 5 units are flown.
  Frames(5);
  Lua(R"(
    assert(heard[3] == 1, tostring(heard[3]))
    local flown = (heard[4] - heard[2]).magnitude
    assert(math.abs(flown - 5) < 1e-3, "one unit a frame for five frames: " .. flown)
  )");
}

TEST_F(MissileTest, ASpedUpFallLandsAndARelaunchShowsWhatADelayHid) {
  // The last argument but one is the launch delay: 1 s here and 0 in the second call, all else
  // being equal. While it runs the children are switched off.
  Lua(R"(
    missile:InitTraceTargetCurveMove(Engine.Vector3(0, 0, 8), 1, 30, 0.5, 0.1, 0.2, 0, 50, 1, 0)
    missile:SetMoveParams(1, 0, function(code) report(code); heard[#heard + 1] = missile.transform.position end)
    missile:StartMove()
  )");
  engine::SceneObject& body = missile().Find("body")->sceneObject();
  EXPECT_FALSE(body.activeFlag());
  Frames(3);
  // Only three frames, 0.06 s, of the delay have gone by, so this cuts it off. SetMoveParams is
  // not repeated: the speed and the callback stay from the first call.
  Lua(R"(
    missile:InitTraceTargetCurveMove(Engine.Vector3(0, 0, 8), 1, 30, 0.5, 0.1, 0.2, 0, 50, 0, 0)
    missile:StartMove()
  )");
  EXPECT_TRUE(body.activeFlag()) << "a cut-off delay shows the children again";
  Frames(12);
  // A NaN position would fail here as well, since an ordered comparison with NaN is false, so a
  // fall time of zero must not spoil the result.
  Lua(R"(
    assert(heard[1] == 0, tostring(heard[1]))
    assert((heard[2] - Engine.Vector3(0, 0, 8)).magnitude < 1e-3, "a fall of no time has landed: " .. tostring(heard[2]))
  )");
}

TEST_F(MissileTest, RenderersAndParticlesFollowTheScripts) {
  auto* renderer = missile().Find("body")->GetComponent<engine::MeshRenderer>();
  auto* sparks = missile().sceneObject().AddComponent<engine::ParticleSystem>();
  // One system is stopped and emptied on the missile itself, one is left playing on a child:
  // Simulate has to reach children and yet tell the two apart.
  sparks->Stop(false, engine::ParticleStopMode::StopAndClear);
  engine::SceneObject* glow = engine::SceneObject::Create("glow");
  glow->transform().SetParent(&missile());
  auto* live = glow->AddComponent<engine::ParticleSystem>();
  Lua("missile:SetRendererEnabled(false)");
  EXPECT_FALSE(renderer->enabled());
  Lua("missile:SetRendererEnabled(true); missile:Simulate(0.5)");
  EXPECT_TRUE(renderer->enabled());
  Frames(1);
  EXPECT_TRUE(sparks->isStopped()) << "a stopped system is not fast-forwarded";
  EXPECT_GE(live->time(), 0.499f) << "fast-forwarded by half a second";
  EXPECT_TRUE(live->isPlaying());
}

// Each case destroys something an effect, a missile or the camera holds, at the worst moment; the frames
// after it run on without a crash and without a stuck time scale.
TEST_F(MissileTest, DestroyingWhatTheyHoldAtAnyFrameCrashesNothing) {
  engine::SceneObject* hand = engine::SceneObject::Create("hand");
  engine::SceneObject* target = engine::SceneObject::Create("target");
  target->SetLayer(11);
  target->transform().SetPosition(Vector3(0, 0, 2));
  engine::SceneObject* chain = engine::SceneObject::Create("chain");
  auto* line = chain->AddComponent<LineRenderEffect>();
  chain->AddComponent<engine::LineRenderer>()->SetPositionCount(2);
  chain->AddComponent<SfxBehavior>();
  // At 50 units a second the missile moves 1 unit a frame, so the target 2 units away is reached
  // within the two frames run next. The callback then destroys the missile while its own move is
  // still in the middle of reporting.
  Lua(R"(
    local hand = Engine.SceneObject.Find("hand").transform
    local target = Engine.SceneObject.Find("target").transform
    Engine.SceneObject.Find("chain"):GetComponent(SfxBehavior):UpdateLink(hand, target)
    aura = Engine.SceneObject.Find("chain"):GetComponent(SfxBehavior)
    missile:InitTraceTargetMove(target, 0.1)
    missile:SetMoveParams(50, 0, function(code)
      heard[#heard + 1] = code
      Engine.Object.DestroyImmediate(missile.sceneObject)   -- the owner goes inside its own report
    end)
    missile:StartMove()
  )");
  Frames(2);
  // Destroyed inside its report of 1, the move drops its callback: the 0 that would follow is not told.
  Lua(R"(assert(heard[1] == 1 and #heard == 1, table.concat(heard, ",")))");
  // The missile is gone by now, so what remains to check is the line: its end turns empty rather
  // than pointing at a destroyed transform.
  engine::DestroyImmediate(target);  // the line's end and the missile's target
  Frames(3);
  EXPECT_FALSE(line->endTransform);
  engine::DestroyImmediate(hand);
  Lua(R"(
    local ok = pcall(function() aura:MountSfx(Engine.SceneObject.Find("hand").transform, 1, 0) end)
    assert(not ok, "a destroyed parent is a script error")
  )");
  Frames(2);
}

}  // namespace
}  // namespace ormo::entity
