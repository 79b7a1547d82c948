// The sun's shadows, drawn offscreen with the sample's scene and character shaders: a square held over the
// ground shadows it in the scene's shadow colour at perfect quality, and in near-shadow mode at any other;
// the map's resolution and the distance it covers follow the quality and the mode, the characters' layers
// cast or not as fastRealtimeShadow says, and the shadows cost one depth pass of the casters.
#include "engine/effects/sun_shadow.h"

#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_map.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "render/settings/render_setting.h"
#include "render_fixture.h"
#include "sample_shaders.h"
#include "tests/support/render_support.h"

namespace ormo::render {
namespace {

using engine::ShadowMap;

constexpr int kKing = 9, kMonster = 11;  // the layers of the local hero and of monsters
// The sun shines down at 60 degrees towards +z: the square, 2 m up, shadows the ground 1.15 m further on.
const Vector3 kShadowed{0, 0, 1.3f}, kOpen{0, 0, -2.5f};

class SunShadowTest : public RenderTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    LoadSampleShaders("Scene");
    LoadSampleShaders("../World/Shaders");
    engine::Camera::SetWindow(&engine::OffscreenWindow());
    camera = MakeMainCamera();
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().SetEulerAngles({90, 0, 0});
    camera->backgroundColor = {0, 0, 0, 1};
    camera->sceneObject().AddComponent<engine::SunShadowCamera>();

    engine::LightingSettings::SetAmbientLight({0.4f, 0.4f, 0.4f, 1});
    engine::SceneObject* sun = engine::SceneObject::Create("Sun");
    sun->transform().SetEulerAngles({60, 0, 0});
    sun->AddComponent<engine::Light>()->color = {0.6f, 0.6f, 0.6f, 1};
    shadows = engine::SceneObject::Create("Shadows")->AddComponent<engine::SunShadow>();
    ASSERT_TRUE(shadows->FindSunLight());

    Show("Ground", Square(0, 10), 0);
    caster = Show("Roof", Square(2, 0.5f), kKing);
    setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
    setting->fogParams.fogDensity = 0;
    setting->UpdateFog();
    setting->shadowColor = {0.3f, 0.4f, 0.8f, 1};
    setting->UpdateAmbientAndShadow();
    setting->UpdateRenderQuality(RenderQuality::PERFECT);
  }
  // A level square of side 2 * half at `height`, in the material of the test's shader.
  static engine::Mesh* Square(float height, float half) {
    auto* mesh = engine::Asset::Make<engine::Mesh>("Square");
    mesh->positions = {
        {-half, height, half}, {half, height, half}, {half, height, -half}, {-half, height, -half}};
    mesh->normals.assign(4, Vector3(0, 1, 0));
    mesh->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh->colors.assign(4, Color(1, 1, 1, 1));
    mesh->indices = {0, 1, 2, 2, 3, 0};
    mesh->RecalculateBounds();
    return mesh;
  }
  engine::SceneObject* Show(const char* name, engine::Mesh* mesh, int layer) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetLayer(layer);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* material = engine::Asset::Make<engine::Material>("Grey");
    material->shader = engine::Shader::Find(GetParam());
    material->SetColor("_Color", {0.6f, 0.6f, 0.6f, 1});
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return object;
  }
  // The ground's pixel at `point` after a frame.
  ByteColor At(const Vector3& point) {
    engine::GpuDevice& gpu = engine::OffscreenGpu();
    gpu.SetTarget(engine::OffscreenWindow().frame());
    const Vector3 pixel = camera->WorldToScreenPoint(point);
    return gpu.ReadPixels({int(pixel.x), int(pixel.y), 1, 1})[0];
  }
  // Whether the ground under the square is darker and bluer than in the open, after a frame.
  bool Shadowed() {
    Frames(1, 0.02);
    const ByteColor shade = At(kShadowed), open = At(kOpen);
    EXPECT_GT(Sum(open), 90);
    if (Sum(shade) == Sum(open)) return false;
    EXPECT_LT(Sum(shade), Sum(open) * 3 / 4);
    EXPECT_GT(shade.b * open.r, shade.r * open.b) << "tinted by the blue shadow colour";
    return true;
  }
  static int Sum(const ByteColor& c) { return c.r + c.g + c.b; }

  engine::Camera* camera = nullptr;
  engine::SunShadow* shadows = nullptr;
  engine::SceneObject* caster = nullptr;
  RenderSetting* setting = nullptr;
};

TEST_P(SunShadowTest, ShadowsFallAtPerfectQualityAndInNearModeOnly) {
  EXPECT_TRUE(Shadowed());
  EXPECT_EQ(ShadowMap::lastPass().frame, engine::Time::frameCount());
  EXPECT_EQ(ShadowMap::lastPass().resolution, 2048);
  EXPECT_FLOAT_EQ(ShadowMap::lastPass().distance, shadows->shadowDistance);
  engine::Camera::SaveScreenshot(engine::ArtifactPath("sun_shadow_perfect.png"));

  for (RenderQuality quality : {RenderQuality::HIGH, RenderQuality::MEDIUM, RenderQuality::LOW}) {
    setting->UpdateRenderQuality(quality);
    EXPECT_FALSE(shadows->enabled());
    EXPECT_FALSE(Shadowed()) << "no shadows at quality " << int(quality);
  }
  shadows->SetNearShadowMode(true);
  setting->UpdateRenderQuality(RenderQuality::LOW);
  EXPECT_TRUE(Shadowed()) << "near-shadow mode casts at any quality";
  EXPECT_EQ(ShadowMap::lastPass().resolution, 512);
  EXPECT_FLOAT_EQ(ShadowMap::lastPass().distance, shadows->nearShadowDistance);
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  EXPECT_EQ(ShadowMap::lastPass().resolution, 512) << "until the next frame draws";
  EXPECT_TRUE(Shadowed());
  EXPECT_EQ(ShadowMap::lastPass().resolution, 1024);

  camera->sceneObject().GetComponent<engine::SunShadowCamera>()->SetEnabled(false);
  EXPECT_FALSE(Shadowed()) << "a camera without its shadow part shows none";
}

TEST_P(SunShadowTest, TheCharactersLayersCastUnlessFastShadowsAreOn) {
  const struct {
    int layer;
    bool fast;
    bool shadowed;
  } cases[] = {{kMonster, false, true}, {kMonster, true, false}, {kKing, true, true}};
  for (const auto& c : cases) {
    caster->SetLayer(c.layer);
    setting->fastRealtimeShadow = c.fast;
    setting->UpdateRenderQuality(RenderQuality::PERFECT);
    EXPECT_EQ(Shadowed(), c.shadowed) << "layer " << c.layer << (c.fast ? ", fast shadows" : "");
  }
}

TEST_P(SunShadowTest, TheShadowsCostOneDrawOfEachCaster) {
  engine::GpuDevice& gpu = engine::OffscreenGpu();
  Frames(1, 0.02);
  gpu.ResetCounters();
  Frames(1, 0.02);
  const int with = gpu.counters().draw_calls;
  EXPECT_EQ(ShadowMap::lastPass().casters, 2) << "the ground and the square";
  shadows->SetEnabled(false);
  Frames(1, 0.02);
  gpu.ResetCounters();
  Frames(1, 0.02);
  EXPECT_EQ(with - gpu.counters().draw_calls, 2);
}

INSTANTIATE_TEST_SUITE_P(SceneAndCharacters, SunShadowTest,
                         testing::Values("Scene/Lit", "Velk/Character/Character"));

}  // namespace
}  // namespace ormo::render
