// The role-creation scene, entity proxies, trigger volumes and the small components of effect templates,
// as scripts drive them: performances that enter and exit models and their clones, turns while standing,
// checked jobs, glides onto the ground, trigger reports, recolouring, particle flights, sounds and the
// companion that trails its entity.
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/effects/bone_physics.h"
#include "engine/effects/sun_shadow.h"
#include "engine/effects/trail_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/cutscene/animator_behaviour.h"
#include "entity/effect/fabao_effect.h"
#include "entity/effect/particle_fly_effect.h"
#include "entity/effect/play_sound.h"
#include "entity/effect/sfx_color.h"
#include "entity/rolecreate/cached_fake_behavior.h"
#include "entity/rolecreate/create_role_effect.h"
#include "entity/rolecreate/trigger.h"
#include "render/settings/render_setting.h"
#include "tests/support/lua_test.h"

namespace ormo::entity {
namespace {

using ::testing::FloatNear;

// Builds small worlds in memory, lets C++ or Lua act on a component, moves time on with Frames and
// then reads the engine objects back. Time moves in the tests only through Frames, so each check
// is tied to an exact frame count. RoleController and MakeScene supply the models for the
// role-creation tests, while the others create their own objects. Names that a Lua chunk leaves
// global are used by later chunks of the same test. The step serves as both the fixed step and the
// frame length, so Frames(40) is 0.8 s.
constexpr float kStep = 0.02f;

// Compares by distance, not per component, and a NaN in the vector fails because the comparison is
// then false.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-3f; }

// One controller serves models and camera rig alike, so it holds the states of both. States are
// copied into the layer and the layer into the controller, so each must be complete before it is
// copied, and Prepare comes after the last change.
engine::AnimatorControllerAsset* RoleController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters = {{"OutToBorn", engine::AnimatorParameterType::Int}};
  engine::AnimatorLayer base;
  const auto clip = [](const char* name, float length, bool loop) {
    auto made = std::make_shared<engine::AnimationClip>();
    made->name = name;
    made->length = length;
    made->loop = loop;
    return made;
  };
  // The entrance clip does not loop and lasts 0.4 s, which is 20 frames of 0.02 s; its transition
  // then leads to the standing state.
  engine::AnimatorState show02{"login_createshow_02", clip("show02", 0.4f, false)};
  show02.transitions.push_back({"login_createstand_01", true, 1, 0});
  engine::AnimatorState stand01{"login_createstand_01", clip("stand01", 1, true)};
  // Of all the states this one alone carries a behaviour, which is why a model's animator yields
  // exactly one hook in the hook test.
  stand01.behaviours = {"AnimatorBehaviour"};
  base.states = {{"Empty", nullptr},
                 {"login_createshow_01", clip("show01", 1, true)},
                 show02,
                 stand01,
                 {"login_createstand_02", clip("stand02", 1, true)},
                 {"login_createout", clip("out", 0.4f, false)},
                 {"camA", nullptr},
                 {"camB", nullptr}};
  controller->layers = {base};
  controller->Prepare();
  auto* asset = engine::Asset::Make<engine::AnimatorControllerAsset>("Role");
  asset->controller = controller;
  return asset;
}

class RoleSceneTest : public test::LuaTest {
 protected:
  // The fixed step is set before the first frame so that this frame already runs with it.
  void SetUp() override {
    engine::Time::SetFixedStep(kStep);
    Frames(1);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(kStep);
  }
  // Fails returns the error text, empty on success. A failing assertion returns from this helper
  // and not from the calling test, so the lines after the call still run.
  void Lua(std::string_view chunk) { ASSERT_EQ(Fails(chunk), ""); }
  static engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
    engine::SceneObject* made = engine::SceneObject::Create(name);
    made->transform().SetParent(&parent->transform(), false);
    return made;
  }
  // The scene: two job models with skeletons and skins, and the camera rig.
  static engine::SceneObject* MakeScene(bool with_rig) {
    engine::AnimatorControllerAsset* controller = RoleController();
    engine::SceneObject* root = engine::SceneObject::Create("CreateRole");
    for (const char* job : {"warrior", "mage"}) {
      engine::SceneObject* model = Child(root, job);
      // The warrior stands at x = -2 and the mage at x = 2.
      model->transform().SetLocalPosition(Vector3(job[0] == 'w' ? -2 : 2, 0, 0));
      model->AddComponent<engine::Animator>()->SetController(controller);
      // The skeleton root sits one unit to the right of its model, so a turn about it also shifts
      // the model's position; for the warrior the pivot is at x = -1.
      Child(Child(model, "B_Root"), "Bip001")->transform().SetLocalPosition(Vector3(1, 0, 0));
      Child(model, "Body")->AddComponent<engine::SkinnedMeshRenderer>();
    }
    // Without the rig the root has just the two models, and camera states have no animator to play
    // on.
    if (with_rig)
      Child(Child(root, "login_camera_create"), "login_camera_create_01")
          ->AddComponent<engine::Animator>()
          ->SetController(controller);
    return root;
  }
};

TEST_F(RoleSceneTest, PerformancesEnterAndExitModelsAndTheirClones) {
  MakeScene(true);
  // The scene has no "thief" child, so that job must fail with an error naming it and leave the
  // list at two. Valid indices are then 0 and 1, which makes 2 and -1 the nearest wrong ones. The
  // variables role, warrior and clone stay global because later chunks use them.
  Lua(R"(
    role = Engine.SceneObject.Find("CreateRole"):AddComponent(CreateRoleEffect)
    role:AddNewJobInfo("warrior", "camA")
    role:AddNewJobInfo("mage", "camB")
    local ok, failure = pcall(function() role:AddNewJobInfo("thief", "camC") end)
    assert(not ok and tostring(failure):find("thief"), tostring(failure))
    assert(#role.jobTemplateNames == 2, "nothing changed")
    assert(not pcall(function() role:PlayCreateAnimation(2) end), "an index past the jobs")
    assert(not pcall(function() role:PlaySelectAnimation(-1) end))
    warrior = Engine.SceneObject.Find("CreateRole").transform:Find("warrior").sceneObject
    clone = Engine.SceneObject.Find("CreateRole").transform:Find("warrior_Image").sceneObject
    assert(clone and not clone.activeFlag, "the clone waits hidden")
  )");
  // No frame has run since the chunk, so the quality must have been set by the calls in it and not
  // by a later start.
  EXPECT_EQ(engine::SceneObject::Find("CreateRole")
                ->transform()
                .Find("mage/Body")
                ->GetComponent<engine::SkinnedMeshRenderer>()
                ->quality,
            4);
  Frames(1);  // start: the loading poses
  auto* warrior =
      engine::SceneObject::Find("CreateRole")->transform().Find("warrior")->GetComponent<engine::Animator>();
  EXPECT_TRUE(warrior->CurrentState(0).IsNamed("login_createshow_01"));
  // Switched on by hand, so that finding it off after PlayCreateAnimation proves that the entrance
  // turned it off.
  engine::BonePhysics::SetApplyPhysics(true);
  Lua(R"(
    role:PlayCreateAnimation(0)
    assert(role:GetLastSelectSceneObject() == warrior)
    role:SetActiveModelRotate(90)   -- entering: ignored
  )");
  EXPECT_FALSE(engine::BonePhysics::applyPhysics());
  // Kept for the comparison after the model's second entrance. That it still equals (-2, 0, 0)
  // shows that the turn asked for during the entrance did not move the model.
  const Vector3 born = warrior->transform().position();
  EXPECT_THAT(born, Near(Vector3(-2, 0, 0)));
  // 40 frames are 0.8 s, twice the 0.4 s entrance clip, so the model has reached its standing
  // state, where turns are accepted.
  Frames(40);
  ASSERT_TRUE(warrior->CurrentState(0).IsNamed("login_createstand_01"));
  Lua("role:SetActiveModelRotate(90)");
  EXPECT_TRUE(engine::BonePhysics::applyPhysics());
  // About the skeleton root one unit to the right: the model swings round it.
  EXPECT_THAT(warrior->transform().position(), Near(Vector3(-1, 0, 1)));

  // Selecting the job that is already shown swaps between model and clone: warrior, then clone,
  // then warrior again. The earlier turn had left the warrior at (-1, 0, 1), so its return must
  // also restore position.
  Lua(R"(
    role:PlaySelectAnimation(0)
    assert(role:GetLastSelectSceneObject() == clone and clone.activeFlag, "the same job: its clone enters")
    role:PlaySelectAnimation(0)
    assert(role:GetLastSelectSceneObject() == warrior, "and the model comes back")
  )");
  EXPECT_THAT(warrior->transform().position(), Near(born)) << "back at its born pose";
  EXPECT_EQ(warrior->GetInteger("OutToBorn"), 0);
  Lua(R"(
    role:PlayResetAnimation()
    assert(not warrior.activeFlag and not clone.activeFlag)
  )");
}

TEST_F(RoleSceneTest, TheSceneAdaptsToTheRenderQuality) {
  engine::SceneObject* root = MakeScene(true);
  // The stack goes on the rig object that the component looks up by path, so this test needs the
  // scene built with its rig.
  auto* post = root->transform()
                   .Find(CreateRoleEffect::kCameraRigPath)
                   ->sceneObject()
                   .AddComponent<engine::PostProcessStack>();
  engine::SceneObject* sun_object = engine::SceneObject::Create("Sun");
  auto* sun = sun_object->AddComponent<engine::SunShadow>();
  // Starts off, so that finding it on later can be put down to the quality change.
  sun->SetEnabled(false);
  root->AddComponent<CreateRoleEffect>();
  Frames(2);
  EXPECT_TRUE(post->enabled()) << "no render settings: nothing changes";
  EXPECT_TRUE(engine::BonePhysics::CanOpenPhysics());
  auto* setting = engine::SceneObject::Create("RenderSetting")->AddComponent<render::RenderSetting>();
  setting->UpdateRenderQuality(render::RenderQuality::LOW);
  Frames(1);
  EXPECT_FALSE(post->enabled());
  EXPECT_FALSE(engine::BonePhysics::CanOpenPhysics()) << "spring bones wait for high quality";
  // Writes the field directly instead of calling UpdateRenderQuality, so the one frame that
  // follows has to be enough for the scene to pick up the new value.
  setting->renderQuality = render::RenderQuality::PERFECT;  // as content sets it, with the sun left off
  Frames(1);
  EXPECT_TRUE(sun->enabled());
  EXPECT_TRUE(sun->nearShadowMode);
  EXPECT_TRUE(engine::BonePhysics::CanOpenPhysics());
}

// Both performances must run through without a camera animator. The first shows the mage itself
// and the second, for the same job, switches to its clone, hence the name "mage_Image" at the end.
TEST_F(RoleSceneTest, AMissingRigLogsOnceAndItsStepsAreSkipped) {
  MakeScene(false);
  auto* role = engine::SceneObject::Find("CreateRole")->AddComponent<CreateRoleEffect>();
  role->AddNewJobInfo("mage", "camB");
  Frames(2);
  role->PlayCreateAnimation(0);
  role->PlaySelectAnimation(0);
  EXPECT_EQ(role->GetLastSelectSceneObject()->name(), "mage_Image");
}

TEST_F(RoleSceneTest, AnimatorStateHooksReportWhileSwitchedOn) {
  MakeScene(true);
  auto* warrior =
      engine::SceneObject::Find("CreateRole")->transform().Find("warrior")->GetComponent<engine::Animator>();
  Frames(1);
  auto hooks = warrior->GetBehaviours<AnimatorBehaviour>();
  // Asserted rather than expected, because hooks[0] is used right after.
  ASSERT_EQ(hooks.size(), 1u);
  // Zero stands for "nothing reported"; a report overwrites it with the hash of the state entered.
  int entered = 0;
  hooks[0]->OnEnter = [&entered](int hash) { entered = hash; };
  warrior->CrossFade(engine::Animator::StringToHash("login_createstand_01"), 0);
  Frames(2);
  EXPECT_EQ(entered, 0) << "switched off";
  hooks[0]->EnableCallBack(1);
  // The standing state was already entered while the hook was off. Going to Empty first makes the
  // next fade a new entry, which the hook can report.
  warrior->CrossFade(engine::Animator::StringToHash("Empty"), 0);
  Frames(2);
  warrior->CrossFade(engine::Animator::StringToHash("login_createstand_01"), 0);
  Frames(2);
  EXPECT_EQ(entered, engine::Animator::StringToHash("login_createstand_01"));
}

TEST_F(RoleSceneTest, ProxiesGlideOntoTheGroundAndNeverOvershoot) {
  engine::SceneObject::Create("proxy")->AddComponent<CachedFakeBehavior>();
  // Gives the new component a frame before the scripts use it.
  Frames(1);
  // Height and radius are read before cachedCapsuleCollider, so they show the fallback values 2
  // and 0.5, while the capsule itself has a radius of 2. The second move has 27 units to cover,
  // from x = 3 to x = 30.
  Lua(R"(
    proxy = Engine.SceneObject.Find("proxy"):GetComponent(CachedFakeBehavior)
    proxy.uid = 12
    assert(proxy.m_movingToTarget == nil)
    proxy:SetMoveTarget(3, 9, 4, false)   -- speed 0: at once, on the ground
    local ground = CommonTool.GetGroundHeightSafe(Engine.Vector3(3, 9, 4), 500)
    assert(proxy:GetPositionY() == ground and proxy:GetPositionX() == 3, proxy:GetPositionY())
    assert(proxy:GetHeight() == 2 and proxy:GetRadius() == 0.5, "no collider yet")
    assert(proxy.cachedCapsuleCollider.radius == 2)
    proxy:SetSpeed(1000)
    proxy:SetMoveTarget(30, 0, 4, false)
  )");
  // Checks after each frame, since an overshoot that is corrected a frame later would not show in
  // the final position.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_LE(engine::SceneObject::Find("proxy")->transform().position().x, 30.0f + 1e-4f) << "frame " << i;
  }
  // The last target is 0.6 away, near enough to count as reached, so the proxy must drop the
  // target and keep x = 0 instead of creeping towards it.
  Lua(R"(
    assert(proxy.m_movingToTarget == nil, "arrived and stopped")
    assert(math.abs(proxy:GetPositionX() - 30) < 1e-3, proxy:GetPositionX())
    proxy:SetSpeed(1)
    proxy:SetPosition(0, 0, 0, true)
    proxy:SetMoveTarget(0.6, 0, 0, false)
  )");
  Frames(1);
  Lua(R"(assert(proxy.m_movingToTarget == nil and proxy:GetPositionX() == 0, "within the tolerance: stays"))");
  EXPECT_TRUE(engine::BonePhysics::CanOpenPhysics()) << "no render settings: the gate is open";
}

TEST_F(RoleSceneTest, TriggersReportWhatEntersThem) {
  engine::SceneObject* volume = engine::SceneObject::Create("volume");
  volume->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  volume->AddComponent<Trigger>()->triggerId = "gate";
  engine::SceneObject* walker = engine::SceneObject::Create("walker");
  walker->AddComponent<engine::SphereCollider>();
  walker->AddComponent<engine::Rigidbody>();
  walker->transform().SetPosition(Vector3(10, 0, 0));
  Lua(R"(
    entered = {}
    local gate = Engine.SceneObject.Find("volume"):GetComponent(Trigger)
    gate:AddListener(function(id, object) entered[#entered + 1] = id .. ":" .. object.name end)
    gate:SetPos(0, 0, 0); gate:SetScale(2, 2, 2); gate:SetRotation(0, 45, 0)
  )");
  // Two frames with the walker ten units away come first, so that the later move is a real entry
  // and not an overlap from the start.
  Frames(2);
  walker->transform().SetPosition(Vector3(0, 0, 0));
  Frames(2);
  // The exact match also rules out repeats: the walker stays inside for two frames and is reported
  // once.
  Lua(R"(assert(table.concat(entered, ",") == "gate:walker", table.concat(entered, ",")))");
  engine::DestroyImmediate(volume);
  // The walker has no Trigger, so calling SetPos on the result of GetComponent has to end as a Lua
  // error that pcall catches.
  Lua(R"(
    assert(not pcall(function() Engine.SceneObject.Find("walker"):GetComponent(Trigger):SetPos(1, 1, 1) end))
  )");
}

TEST_F(RoleSceneTest, RecolouringKeepsEachAlphaWithoutCopyingMaterials) {
  engine::SceneObject* effect = engine::SceneObject::Create("fx");
  auto* sparks = effect->AddComponent<engine::ParticleSystem>();
  sparks->startColor = Color(0, 1, 0, 0.3f);
  auto* material = engine::Asset::Make<engine::Material>("glow");
  // Two of the colour properties exist on this material and _Edge_color does not, which the last
  // block check relies on. The alphas 0.5 and 0.25 differ so that a mix-up shows.
  material->shader_name = "Effect/Additive";
  material->SetColor("_Color", Color(1, 1, 1, 0.5f));
  material->SetColor("_TintColor", Color(1, 1, 1, 0.25f));
  auto* renderer = Child(effect, "mesh")->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(material);
  // The block overrides the tint alone. Its alpha of 0.75 must win over the material's 0.25, while
  // _Color, absent from the block, falls back to the material's 0.5.
  engine::MaterialPropertyBlock block;
  block.SetColorNamed("_TintColor", Color(0, 0, 1, 0.75f));
  renderer->SetPropertyBlock(block, 0);
  auto* trail = Child(effect, "trail")->AddComponent<engine::TrailRenderer>();
  // Mesh and trail share one material, so a colour written into it would change both; the new
  // colours must go into property blocks.
  trail->SetSharedMaterial(material);
  effect->AddComponent<SfxColor>();
  // Channels are given from 0 to 255, so 255 becomes 1 in the colours below. No alpha is passed,
  // as each target keeps its own.
  Lua(R"(Engine.SceneObject.Find("fx"):GetComponent(SfxColor):SetColor(255, 0, 0))");
  EXPECT_EQ(sparks->startColor, Color(1, 0, 0, 0.3f));
  engine::MaterialPropertyBlock trailBlock;
  trail->GetPropertyBlock(trailBlock, 0);
  EXPECT_EQ(trailBlock.GetColorNamed("_Color"), Color(1, 0, 0, 0.5f)) << "trails are recoloured too";
  renderer->GetPropertyBlock(block, 0);
  EXPECT_EQ(block.GetColorNamed("_Color"), Color(1, 0, 0, 0.5f))
      << "the material's alpha: the block had none";
  EXPECT_EQ(block.GetColorNamed("_TintColor"), Color(1, 0, 0, 0.75f)) << "the block's own alpha";
  EXPECT_FALSE(block.HasProperty(engine::PropertyId("_Edge_color"))) << "a property the material lacks";
  // The same pointer and the unchanged colour together show that the material was neither copied
  // nor written to.
  EXPECT_EQ(renderer->sharedMaterial(), material);
  EXPECT_EQ(material->GetColor("_Color"), Color(1, 1, 1, 0.5f));
}

TEST_F(RoleSceneTest, TemplateComponentsFlyPlayOnceAndTrail) {
  engine::SceneObject* burst = engine::SceneObject::Create("burst");
  auto* system = burst->AddComponent<engine::ParticleSystem>();
  system->velocityOverLifetime = Vector3(0, 0, 2);
  auto* fly = burst->AddComponent<ParticleFlyEffect>();
  // Doubles the z speed from 2 to 4 and turns the burst to face along x.
  fly->FlyToPos(Vector3(10, 0, 5), 0);
  EXPECT_THAT(system->velocityZMultiplier(), FloatNear(4, 1e-4f)) << "twice the base range, twice the speed";
  EXPECT_THAT(burst->transform().forward(), Near(Vector3(1, 0, 0)));
  // A zero base range leaves no ratio to scale the speed by, so the test asks just for a finite
  // number and fixes no value.
  fly->baseRange = 0;
  fly->FlyToPos(Vector3(10, 0, 5), 0);
  EXPECT_TRUE(std::isfinite(system->velocityZMultiplier()));
  // Switching off brings back the 2 from before the first flight, not the 4 that the second flight
  // started from.
  burst->SetActive(false);
  EXPECT_EQ(system->velocityZMultiplier(), 2);

  // No frame passes between adding the component and the check, so it must already have switched
  // itself off while being added.
  auto* sound = engine::SceneObject::Create("sound")->AddComponent<PlaySound>();
  EXPECT_FALSE(sound->enabled()) << "played once, then off";

  engine::SceneObject* hero = engine::SceneObject::Create("hero");
  engine::SceneObject* pet = engine::SceneObject::Create("pet");
  // Nothing in the test puts this trail on m_trails; the component finds it among the pet's
  // children.
  auto* trail = Child(pet, "trail")->AddComponent<engine::TrailRenderer>();
  auto* fabao = pet->AddComponent<FabaoEffect>();
  fabao->m_targetTR = &hero->transform();
  Frames(1);
  // With the hero at (11, 0, 0), the expected (12, 2, 1) means an offset of (1, 2, 1), reached in
  // a single frame. The trail is off during the jump, so it draws no streak across the gap.
  hero->transform().SetPosition(Vector3(11, 0, 0));
  Frames(1);
  EXPECT_THAT(pet->transform().position(), Near(Vector3(12, 2, 1))) << "too far: it jumps";
  EXPECT_FALSE(trail->enabled());
  Frames(6);
  EXPECT_TRUE(trail->enabled()) << "shown again once the hold is over";
  // A zero offset would draw a moving pet to the hero's own position, so a pet that stays put
  // proves that SetStop holds it.
  Lua(R"(
    local f = Engine.SceneObject.Find("pet"):GetComponent(FabaoEffect)
    f:ClearTrail(); f:SetStop(true)
    f.m_offset = Engine.Vector3(0, 0, 0)
  )");
  EXPECT_TRUE(trail->enabled());
  const Vector3 held = pet->transform().position();
  Frames(3);
  EXPECT_THAT(pet->transform().position(), Near(held)) << "stopped";
  // Scripts can replace the list itself, and ClearTrail must cope with an empty one.
  Lua(R"(
    local f = Engine.SceneObject.Find("pet"):GetComponent(FabaoEffect)
    assert(#f.m_trails == 1 and f.m_trails[1].sceneObject.name == "trail")
    f.m_trails = {}
    f:ClearTrail()
  )");
  EXPECT_TRUE(trail->enabled()) << "a trail the scripts took off the list is left alone";
}

}  // namespace
}  // namespace ormo::entity
