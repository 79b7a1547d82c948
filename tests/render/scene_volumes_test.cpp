/*
 * Walks a hero in and out of level volumes and checks what they do to the fog, the colour grading,
 * the follow camera, other objects and the music. Most tests call OnTriggerEnter and OnTriggerExit
 * by hand, while the corridor test first lets physics report a moving collider. A trigger call
 * changes a volume's state at once, but the blended values move as frames run, 0.1 s each unless a
 * step is given. The results are read from shared places: the scene's RenderSetting, the shader
 * globals, the camera and its post-process profile.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "core/world/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/template.h"
#include "entity/camera/camera_follow.h"
#include "render/scene/camera_params_effect.h"
#include "render/scene/fog_effect.h"
#include "render/scene/immediate_volumes.h"
#include "render/scene/post_process_changing_effect.h"
#include "render/settings/render_setting.h"
#include "render/settings/render_setting_ui3d.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

// Holds a scene with fog density 0.2, the value that the fog tests start from and must come back
// to, and two bodies to send into the volumes.
class VolumeTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
    setting->fogParams.fogDensity = 0.2f;
    engine::SceneObject* hero = engine::SceneObject::Create("Hero");
    // The hero is put on the King layer; the monster stays on the layer it was created with.
    hero->SetLayer(core::LayerMask::LayerNumber("King"));
    king = hero->AddComponent<Marker>();
    other = engine::SceneObject::Create("Monster")->AddComponent<Marker>();
  }
  // The values are written after the component has been added, so the effect has to read them when
  // someone enters and not when it is enabled.
  FogEffect* MakeFog(float enter, float leave, float density) {
    auto* fog = engine::SceneObject::Create("Valley")->AddComponent<FogEffect>();
    fog->enterChangeTime = enter;
    fog->leaveChangeTime = leave;
    fog->enterFogInfo.fogDensity = density;
    return fog;
  }
  // What the shaders see, as opposed to the copy in setting->fogParams. A blend has to move both
  // together.
  float Pushed() const { return engine::ShaderGlobals::GetFloat(engine::PropertyId("_VK_FogDensity")); }

  // A component without behaviour, needed because the trigger methods take a component and not a
  // scene object.
  struct Marker : engine::Component {
    static void Describe(auto& type) {
      type.Named("VolumeTestMarker");
      type.Base(engine::of<engine::Component>);
    }
  };
  RenderSetting* setting = nullptr;
  Marker* king = nullptr;
  Marker* other = nullptr;
};

TEST_F(VolumeTest, FogBlendsInFrameByFrameAndBackToTheSharedStart) {
  FogEffect* fog = MakeFog(2, 1, 1);
  Frames(1);
  fog->OnTriggerEnter(*other);
  Frames(3);
  EXPECT_EQ(fog->state(), FogState::OutFog) << "only the hero counts";
  fog->OnTriggerEnter(*king);
  Frames(10);
  // Ten frames are 1 s of the 2 s blend: 0.2 + 0.8 * 0.5 = 0.6. A frame moves the density by 0.04,
  // so the tolerance forgives being one frame off.
  EXPECT_NEAR(setting->fogParams.fogDensity, 0.6f, 0.05f);
  EXPECT_NEAR(Pushed(), setting->fogParams.fogDensity, 1e-6f);
  // Now 2.1 s in, just past the end. The exact comparison below asks that the target itself is
  // stored and not a value close to it.
  Frames(11);
  EXPECT_EQ(setting->fogParams.fogDensity, 1);
  EXPECT_EQ(fog->state(), FogState::InFog);
  fog->OnTriggerExit(*king);
  Frames(11);
  EXPECT_EQ(fog->state(), FogState::OutFog);
  EXPECT_FLOAT_EQ(setting->fogParams.fogDensity, 0.2f);
}

// After five frames the density has reached only 0.2 + 0.8 * 0.25 = 0.4. Leaving starts from the
// full 1 all the same, and one frame of the 1 s way back gives 1 - 0.8 * 0.1 = 0.92. Starting from
// 0.4 would give 0.38.
TEST_F(VolumeTest, LeavingEarlyJumpsToTheTargetFirst) {
  FogEffect* fog = MakeFog(2, 1, 1);
  fog->OnTriggerEnter(*king);
  Frames(5);
  fog->OnTriggerExit(*king);
  Frames(1);
  EXPECT_NEAR(setting->fogParams.fogDensity, 0.92f, 0.01f) << "from the target, a tenth of the way back";
}

TEST_F(VolumeTest, ZeroTimesReachTheEndAtOnceWithoutNaN) {
  FogEffect* fog = MakeFog(0, 0, 1);
  fog->OnTriggerEnter(*king);
  // No time passes and the blend lasts no time, so a plain elapsed / duration would be 0 / 0. The
  // blend has to count as finished instead.
  engine::World::RunFrame(0);
  EXPECT_EQ(setting->fogParams.fogDensity, 1);
  EXPECT_FALSE(std::isnan(Pushed()));
  fog->OnTriggerExit(*king);
  engine::World::RunFrame(0);
  EXPECT_FLOAT_EQ(setting->fogParams.fogDensity, 0.2f);
}

TEST_F(VolumeTest, AShownUIViewStopsEntryButNotLeaving) {
  FogEffect* fog = MakeFog(1, 1, 1);
  auto* view = engine::SceneObject::Create("View")->AddComponent<RenderSettingUI3D>();
  fog->OnTriggerEnter(*king);
  EXPECT_EQ(fog->state(), FogState::OutFog);
  fog->OnTriggerExit(*king);
  // Leaving is taken up even though the entry was refused, so the state goes straight from OutFog
  // to LeaveFog.
  EXPECT_EQ(fog->state(), FogState::LeaveFog);
  view->SetEnabled(false);
}

TEST_F(VolumeTest, ColourGradingVolumesHearThePlayerOnlyWhereGradingIsAllowed) {
  engine::Camera* camera = MakeMainCamera();
  auto* stack = camera->sceneObject().AddComponent<engine::PostProcessStack>();
  stack->SetProfile(engine::Asset::Make<engine::PostProcessProfile>("scene"));
  auto* target = engine::Asset::Make<engine::PostProcessProfile>("cave");
  // The profile on the camera starts at saturation 1, so this target of 0 makes the blend easy to
  // read.
  target->colorGrading.settings.basic.saturation = 0;
  auto* volume = engine::SceneObject::Create("Cave")->AddComponent<PostProcessChangingEffect>();
  volume->enterPostProcessProfile = target;
  volume->enterChangeTime = 1;
  // Medium quality does not allow colour grading, so the entry is dropped and the state stays
  // where it was. The same call works after the change to HIGH, without a new volume.
  setting->UpdateRenderQuality(RenderQuality::MEDIUM);
  volume->OnTriggerEnter(*king);
  EXPECT_EQ(volume->state(), PostPrcessChangingState::LeaveComplete);
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  volume->OnTriggerEnter(*king);
  Frames(5);
  // Five frames of 0.1 s advance this blend by four steps, unlike the fog, whose first frame
  // already counts: 1 - 0.4 = 0.6.
  EXPECT_NEAR(stack->profile()->colorGrading.settings.basic.saturation, 0.6f, 1e-4f) << "0.4 s of 1 s";
  EXPECT_EQ(target->colorGrading.settings.basic.saturation, 0) << "targets are read, never written";
}

// A real trigger: the hero's collider walks into the corridor's box and out again.
TEST_F(VolumeTest, CameraVolumesBlendTheFollowCameraAngleByAngleAndBack) {
  engine::Camera* camera = MakeMainCamera();
  camera->fieldOfView = 60;
  auto* follow = camera->sceneObject().AddComponent<entity::CameraFollow>();
  // The follow camera gets its values before the corridor is made, because the volume saves them
  // as the start of the blend when it is enabled.
  follow->offset = Vector3(0, 10, -13);
  follow->rotation = Vector3(350, 0, 0);
  // The corridor as a level holds it; the targets not given keep their defaults.
  engine::Template* made = engine::Template::FromContent("corridor", Json::parse(R"({
    "name": "Corridor",
    "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                   {"type": "CameraParamsEffect", "enterChangeTime": 1, "leaveChangeTime": 1,
                    "targetFov": 40}]
  })"),
                                                         nullptr);
  auto* corridor = static_cast<engine::SceneObject*>(engine::Instantiate(made));
  auto* volume = corridor->GetComponent<CameraParamsEffect>();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->targetOffset, Vector3(0, 8.6f, -12.7f));
  EXPECT_EQ(volume->targetRotation, Vector3(30, 0, 0));
  EXPECT_EQ(CameraParamsEffect::begin().rotation, Vector3(350, 0, 0)) << "saved when enabled";
  EXPECT_EQ(volume->state(), CameraAreaState::Out);
  king->sceneObject().AddComponent<engine::SphereCollider>();
  // Well outside the box, which reaches from -1 to 1 around the origin. The frame that follows
  // lets physics see the hero outside first, so that the move to the middle is an entry.
  king->sceneObject().transform().SetPosition(Vector3(-5, 0, 0));
  Frames(1);

  // Frames of one fixed step each, so that the trigger's time is the frame's.
  constexpr double kStep = 0.02;
  king->sceneObject().transform().SetPosition(Vector3(0));
  Frames(1, kStep);
  ASSERT_EQ(volume->state(), CameraAreaState::Entering);
  // 25 steps of 0.02 s are half of the 1 s blend, so each value should be midway: the field of
  // view at (60 + 40) / 2 = 50 and the height at (10 + 8.6) / 2 = 9.3.
  Frames(25, kStep);
  // The angles are blended as plain numbers: (350 + 30) / 2 = 190. The short way round would be at
  // 10 by now.
  EXPECT_NEAR(follow->rotation.x, 190, 1) << "350 down to 30, not through 0";
  EXPECT_NEAR(camera->fieldOfView, 50, 0.1f);
  EXPECT_NEAR(follow->offset.y, 9.3f, 0.01f);
  // Six frames of 0.1 s bring the total to about 1.1 s, past the end, so the targets must now
  // match exactly.
  Frames(6);
  EXPECT_EQ(volume->state(), CameraAreaState::In);
  EXPECT_EQ(follow->rotation, Vector3(30, 0, 0));
  EXPECT_EQ(follow->offset, Vector3(0, 8.6f, -12.7f));
  EXPECT_EQ(camera->fieldOfView, 40);

  // Out on the far side. Twelve frames cover the 1 s way back with some to spare for the exit to
  // be noticed.
  king->sceneObject().transform().SetPosition(Vector3(5, 0, 0));
  Frames(12);
  EXPECT_EQ(volume->state(), CameraAreaState::Out);
  EXPECT_EQ(follow->rotation, Vector3(350, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 60);

  // Without a follow camera nothing is written; a new one is found once it is there.
  engine::Destroy(follow);
  Frames(1);
  volume->OnTriggerEnter(*king);
  Frames(2);
  // The camera itself still exists, yet its field of view is left alone too: the volume writes all
  // of its values or none.
  EXPECT_EQ(camera->fieldOfView, 60);
  auto* second = camera->sceneObject().AddComponent<entity::CameraFollow>();
  // The volume is still entered, so it picks up the new follow camera without another trigger and
  // takes it to the same targets.
  Frames(11);
  EXPECT_EQ(second->rotation, Vector3(30, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 40);
  engine::Asset::Unload(made);
}

TEST_F(VolumeTest, ActivationVolumesSwitchTheirObjectsOnEntryOnly) {
  auto* door = engine::SceneObject::Create("Door");
  auto* volume = engine::SceneObject::Create("Doorway")->AddComponent<ActiveEffect>();
  volume->enterActive = false;
  // The empty entry has to be skipped, as a level may leave a slot unfilled.
  volume->activeSceneObjects = {door, nullptr};
  volume->OnTriggerEnter(*king);
  EXPECT_FALSE(door->activeFlag());
  volume->OnTriggerExit(*king);
  // Leaving does not turn enterActive round: the door stays as the entry left it.
  EXPECT_FALSE(door->activeFlag());
}

// Nothing is asserted; the test passes if both calls return although no music is there to take the
// parameter.
TEST_F(VolumeTest, AnAudioVolumeWithoutMusicDoesNothing) {
  auto* volume = engine::SceneObject::Create("Boss room")->AddComponent<AudioParameterEffect>();
  volume->enterParameter = {"Intensity", 1};
  volume->OnTriggerEnter(*king);
  volume->OnTriggerExit(*king);
}

}  // namespace
}  // namespace ormo::render
