// Effect components whose point is what the scene's cameras, lights and shadows see: the depth offset moves
// its object only while a camera draws it, and a UI model's lighting gives back exactly what it took.
#include <gmock/gmock.h>

#include "core/world/layer_mask.h"
#include "engine/effects/bone_physics.h"
#include "engine/effects/sun_shadow.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/transform.h"
#include "render/components/effects/ui_model_effect.h"
#include "render/components/renderer/qv_z_offset.h"
#include "render/settings/render_setting.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

using engine::SceneObject;
using testing::ElementsAre;

// The tolerance bounds the length of the whole difference, inclusive, not the error of each
// component.
MATCHER_P2(NearVector, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

// The draw hook notes where the watched objects stand in the middle of a draw, and the tests
// compare that with the positions after Frames returns. Until a test fills the list, the hook
// records nothing.
class DepthOffsetTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The camera looks along +z from here, so an object at the origin with an offset of 0.5 is
    // drawn at z = 0.5.
    MakeMainCamera()->transform().SetPosition({0, 0, -10});
    engine::Camera::AddDrawHook([this](engine::Camera&, engine::DrawContext*) {
      for (const auto& [object, seen] : watched) seen->push_back(object->transform().position());
    });
  }
  SceneObject* Offset(const char* name, Vector3 at, float offset) {
    SceneObject* object = SceneObject::Create(name);
    object->transform().SetPosition(at);
    object->AddComponent<engine::MeshRenderer>();
    object->AddComponent<QvZOffset>()->_ZOffset = offset;
    return object;
  }
  // Raw pointers to objects and to vectors on the test's stack: both must outlive the frames in
  // which the hook runs.
  std::vector<std::pair<SceneObject*, std::vector<Vector3>*>> watched;
};

TEST_F(DepthOffsetTest, TheObjectMovesAlongTheViewOnlyWhileItIsDrawn) {
  std::vector<Vector3> near, behind, unseen;
  SceneObject* front = Offset("Front", {0, 0, 0}, 0.5f);
  SceneObject* back = Offset("Back", {3, 0, 0}, -1);
  SceneObject* out = Offset("Out", {0, 0, -50}, 0.5f);  // behind the camera: never drawn
  watched = {{front, &near}, {back, &behind}, {out, &unseen}};
  Frames(2);
  // One entry a frame, both at 0.5: the second frame would show 1.0 if the first had not given the
  // place back.
  EXPECT_THAT(near,
              ElementsAre(NearVector(Vector3(0, 0, 0.5f), 1e-5f), NearVector(Vector3(0, 0, 0.5f), 1e-5f)));
  // The push follows the line from the camera through the object, not the camera's axis. From (0,
  // 0, -10) to (3, 0, 0) that is (3, 0, 10), about 10.44 long, so an offset of -1 draws the object
  // near (2.71, 0, -0.96).
  const Vector3 toward = glm::normalize(Vector3(3, 0, 10));
  EXPECT_THAT(behind.back(), NearVector(Vector3(3, 0, 0) - toward, 1e-5f))
      << "a negative offset comes closer";
  EXPECT_THAT(unseen.back(), NearVector(Vector3(0, 0, -50), 1e-6f));
  EXPECT_EQ(front->transform().position(), Vector3(0)) << "logically it never moved";
  EXPECT_EQ(back->transform().position(), Vector3(3, 0, 0));

  front->GetComponent<QvZOffset>()->_ZOffset = 0;
  Frames(1);
  EXPECT_THAT(near.back(), NearVector(Vector3(0), 1e-6f)) << "an offset of 0 leaves it";
}

TEST_F(DepthOffsetTest, ACameraDestroyedWhileDrawingStillGivesThePlaceBack) {
  SceneObject* front = Offset("Front", {0, 0, 0}, 0.5f);
  // The camera dies inside its own draw, when the object is already displaced, so the way back
  // must not depend on the camera still being there.
  engine::Camera::AddDrawHook(
      [](engine::Camera& camera, engine::DrawContext*) { engine::DestroyImmediate(&camera.sceneObject()); });
  Frames(1);
  EXPECT_EQ(front->transform().position(), Vector3(0));
}

class UIModelEffectTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    setting = SceneObject::Create("Scene")->AddComponent<RenderSetting>();
    setting->UpdateRenderQuality(RenderQuality::HIGH);
    SceneObject* sun_object = SceneObject::Create("Sun");
    light = sun_object->AddComponent<engine::Light>();
    sun_object->transform().SetEulerAngles({30, 10, 0});
    scene_rotation = sun_object->transform().rotation();
    scene_mask = light->cullingMask = Mask({"Default", "King", "Monster"});
    shadows = SceneObject::Create("Shadows")->AddComponent<engine::SunShadow>();
    shadows->sunLight = sun_object;
    scene_occluders = shadows->occluderLayers;
    scene_shadow = setting->shadowColor = Color(0.3f, 0.3f, 0.3f, 1);
    model = SceneObject::Create("Model")->AddComponent<UIModelEffect>();
  }
  static int Mask(std::initializer_list<const char*> names) {
    return core::LayerMask::GetMask(std::vector<std::string>(names.begin(), names.end()));
  }
  // What the shaders get, read apart from the setting's own field: a colour stored but not pushed
  // would show here.
  static Vector4 PushedShadow() {
    return engine::ShaderGlobals::GetVector(engine::PropertyId("_VK_ShadowColor"));
  }

  RenderSetting* setting = nullptr;
  engine::Light* light = nullptr;
  engine::SunShadow* shadows = nullptr;
  UIModelEffect* model = nullptr;
  Quaternion scene_rotation{1, 0, 0, 0};
  int scene_mask = 0;
  int scene_occluders = 0;
  Color scene_shadow;
};

TEST_F(UIModelEffectTest, OpeningRelightsForTheModelAndClosingGivesTheSceneBack) {
  model->Open();
  EXPECT_LT(Angle(light->transform().rotation(), Euler(49, 42.2f, 0)), 1e-2f);
  EXPECT_EQ(light->cullingMask, Mask({"Default", "UI3D"}));
  EXPECT_FLOAT_EQ(light->shadowBias, 0.08f);
  EXPECT_EQ(setting->shadowColor, Color(0.11f, 0.15f, 0.2f, 1));
  EXPECT_EQ(PushedShadow(), setting->shadowColor.ToVector());
  EXPECT_NE(model->sceneObject().GetComponent<engine::SunShadowCamera>(), nullptr);
  EXPECT_TRUE(shadows->nearShadowMode && shadows->enabled());
  // Three layers are picked out: UI3D must cast shadows, King and Player must not. Bits of other
  // layers are masked away and not judged.
  EXPECT_EQ(shadows->occluderLayers & Mask({"UI3D", "King", "Player"}), Mask({"UI3D"}));
  EXPECT_TRUE(engine::BonePhysics::applyPhysics());

  // Turned by hand between two opens: had the second Open saved again, Close would bring back (0,
  // 0, 0) instead of the scene's rotation.
  light->transform().SetEulerAngles({0, 0, 0});
  model->Open();  // already open: saves nothing again

  model->Close();
  EXPECT_LT(Angle(light->transform().rotation(), scene_rotation), 1e-2f);
  // Not the exact mask of before: Close adds Player, Boss and Npc to the saved Default, King and
  // Monster.
  EXPECT_EQ(light->cullingMask, scene_mask | Mask({"Player", "Boss", "Npc"}));
  EXPECT_FLOAT_EQ(light->shadowBias, 0.08f) << "the bias stays";
  EXPECT_EQ(setting->shadowColor, scene_shadow);
  EXPECT_EQ(PushedShadow(), scene_shadow.ToVector());
  Frames(1);
  EXPECT_EQ(model->sceneObject().GetComponent<engine::SunShadowCamera>(), nullptr);
  EXPECT_FALSE(shadows->nearShadowMode);
  EXPECT_FALSE(shadows->enabled()) << "near shadows went off before the shadows were weighed: off at HIGH";
  EXPECT_EQ(shadows->occluderLayers & Mask({"UI3D"}), 0);
  EXPECT_FALSE(engine::BonePhysics::applyPhysics());
}

TEST_F(UIModelEffectTest, ClosingRestoresOnlyWhatOpeningSavedToWhereItCameFrom) {
  model->Close();
  EXPECT_EQ(light->cullingMask, scene_mask) << "closing unopened changes nothing";

  // With the setting disabled, Open still marks the model as open but saves nothing. The Close
  // below must then leave light and colour alone, even though the setting is back by that time.
  setting->SetEnabled(false);
  model->Open();
  EXPECT_TRUE(model->isOpen());
  EXPECT_EQ(light->cullingMask, scene_mask) << "without render settings opening changes nothing";
  setting->SetEnabled(true);
  model->Close();
  EXPECT_EQ(light->cullingMask, scene_mask);
  EXPECT_EQ(setting->shadowColor, scene_shadow);

  model->Open();
  // The setting that the colour came from is gone and another has taken its place, while the light
  // lives on. Close must skip the colour yet still turn the light back.
  engine::DestroyImmediate(&setting->sceneObject());
  RenderSetting* next = SceneObject::Create("Next")->AddComponent<RenderSetting>();
  next->shadowColor = Color(0, 0, 1, 1);
  model->Close();
  EXPECT_EQ(next->shadowColor, Color(0, 0, 1, 1)) << "the old scene's colour stays with the old scene";
  EXPECT_LT(Angle(light->transform().rotation(), scene_rotation), 1e-2f);
}

}  // namespace
}  // namespace ormo::render
