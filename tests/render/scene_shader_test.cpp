// The sample's lit scene shader, drawn offscreen under the state that the render settings and the scene
// effects push: fog, wetness, thunder, the point light and darkness each change the picture while on and
// give it back exactly when off; a lightmapped wall takes its light from the lighting set switched on.
#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "render/effects/dark_effect.h"
#include "render/effects/light_map_change_effect.h"
#include "render/effects/point_light_effect.h"
#include "render/settings/render_setting.h"
#include "render/weather/weather_effect.h"
#include "render_fixture.h"
#include "sample_shaders.h"
#include "tests/support/render_support.h"

namespace ormo::render {
namespace {

// One camera, one sun and one flat wall make a picture that is even across the view, so a single
// pixel can stand for all of it.
class SceneShaderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The shaders are loaded before the material below asks Shader::Find for "Scene/Lit".
    LoadSampleShaders("Scene");
    engine::Camera::SetWindow(&engine::OffscreenWindow());
    camera = MakeMainCamera();
    camera->backgroundColor = {0, 0, 0, 1};
    setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
    // The field is the setting's own copy. UpdateFog pushes it to the shader globals, so each
    // change of fogParams in these tests is followed by that call.
    setting->fogParams.fogDensity = 0;
    setting->UpdateFog();
    // Ambient and sun are both half strength, which leaves room for a flash or a torch to brighten
    // the wall before a channel reaches 255.
    engine::LightingSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    engine::SceneObject* sun = engine::SceneObject::Create("Sun");
    sun->transform().SetEulerAngles({20, 0, 0});
    sun->AddComponent<engine::Light>()->color = {0.5f, 0.5f, 0.5f, 1};
    // A grey wall 5 m ahead, filling the view.
    auto* wall = engine::Asset::Make<engine::Mesh>("Wall");
    // Four corners of a 20 by 20 square at z = 5. The normals point back along -z, and the two
    // triangles share the diagonal from corner 0 to corner 2.
    wall->positions = {{-10, 10, 5}, {10, 10, 5}, {10, -10, 5}, {-10, -10, 5}};
    wall->normals.assign(4, Vector3(0, 0, -1));
    wall->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    wall->colors.assign(4, Color(1, 1, 1, 1));
    wall->indices = {0, 1, 2, 2, 3, 0};
    // The bounds are worked out from the positions, so this has to come after they are set.
    wall->RecalculateBounds();
    engine::SceneObject* object = engine::SceneObject::Create("Wall");
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(wall);
    auto* material = engine::Asset::Make<engine::Material>("Grey");
    material->shader = engine::Shader::Find("Scene/Lit");
    material->SetColor("_Color", {0.4f, 0.4f, 0.4f, 1});
    wall_renderer = object->AddComponent<engine::MeshRenderer>();
    wall_renderer->SetSharedMaterial(material);
  }
  // Draws a fresh frame and then reads one pixel of it. Each call also moves time on by 0.125 s,
  // so an effect under test must last longer than the calls made while it is on.
  ByteColor Centre() {
    Frames(1, 0.125);
    engine::GpuDevice& gpu = engine::OffscreenGpu();
    gpu.SetTarget(engine::OffscreenWindow().frame());
    return gpu.ReadPixels({32, 32, 1, 1})[0];
  }
  // Brightness from 0 to 765; alpha is left out.
  static int Sum(const ByteColor& c) { return c.r + c.g + c.b; }

  engine::Camera* camera = nullptr;
  RenderSetting* setting = nullptr;
  engine::MeshRenderer* wall_renderer = nullptr;
};

// The states are tried one after another in the same scene. Each block ends by comparing with the
// first reading, so a state that lingers fails in its own block before it can colour the next.
TEST_F(SceneShaderTest, EachSceneStateChangesThePictureWhileOnAndNotAfter) {
  const ByteColor plain = Centre();
  // Keeps the plain wall away from black and white, so that the darker and brighter checks below
  // both have room to show a difference.
  ASSERT_GT(Sum(plain), 60);
  ASSERT_LT(Sum(plain), 600);

  setting->fogParams = {Color(1, 0, 0, 1), 1, 20, 10, 10, 5};  // height fog from 10 m: the wall is deep in it
  setting->UpdateFog();
  const ByteColor fogged = Centre();
  // A blend towards pure red raises red and lowers green. Half way, a grey of 100 would give red
  // 177 and green 50.
  EXPECT_GT(fogged.r, plain.r + 60);
  EXPECT_LT(fogged.g, plain.g) << "towards the red fog";
  setting->fogParams.fogDensity = 0;
  setting->UpdateFog();
  EXPECT_EQ(Sum(Centre()), Sum(plain));

  auto* weather = engine::SceneObject::Create("Storm")->AddComponent<WeatherEffect>();
  WeatherInfo wet;
  wet.wetFactor = 1;
  // Centre draws a single frame, so the wet look has to cost its 30 within that frame, and SetFine
  // has to undo it just as fast.
  weather->SetRain(wet, 0);
  EXPECT_LT(Sum(Centre()), Sum(plain) - 30) << "wet walls are darker";
  weather->SetFine(0);
  EXPECT_EQ(Sum(Centre()), Sum(plain));

  // The vector {0, 0, 1} runs straight against the wall's normal of {0, 0, -1}. Colour and vector
  // go in first, the strength separately.
  setting->UpdateThunder({1, 1, 1, 1}, {0, 0, 1});
  setting->UpdateThunderStrength(2);
  EXPECT_GT(Sum(Centre()), Sum(plain) + 60) << "a flash lights the wall";
  setting->UpdateThunderDefault();
  EXPECT_EQ(Sum(Centre()), Sum(plain));

  engine::SceneObject* torch = engine::SceneObject::Create("Torch");
  // One metre in front of the wall, on the line through its middle.
  torch->transform().SetPosition({0, 0, 4});
  auto* light = torch->AddComponent<PointLightEffect>();
  light->pointLightColor = {0, 0, 1, 1};
  light->pointLightStrength = 2;
  // Far longer than the frames drawn here, so it is the disabling below that ends the light and
  // not its time running out.
  light->duration = 100;
  const ByteColor lit = Centre();
  EXPECT_GT(lit.b, plain.b + 40) << "the blue point light reaches the wall";
  light->SetEnabled(false);
  EXPECT_EQ(Sum(Centre()), Sum(plain));

  auto* dark = engine::SceneObject::Create("Dark")->AddComponent<DarkEffect>();
  dark->destDarkStrength = 0.8f;
  // With no fade the darkness is complete in the first frame, and keepTime holds it past the
  // reading.
  dark->fadeInTime = 0;
  dark->keepTime = 10;
  EXPECT_LT(Sum(Centre()), Sum(plain) / 3);
  dark->SetEnabled(false);
  EXPECT_EQ(Sum(Centre()), Sum(plain));
}

// A lightmap of one colour, as a lighting set holds it.
engine::Texture* Lightmap(ByteColor color) {
  auto* texture = engine::Asset::Make<engine::Texture>("Lightmap");
  texture->width = texture->height = 2;
  // The insert below appends, so the clear makes the result exactly 2 x 2 pixels of 4 bytes, 16 in
  // all.
  texture->pixels().clear();
  for (int i = 0; i < 4; ++i)
    texture->pixels().insert(texture->pixels().end(), {color.r, color.g, color.b, color.a});
  return texture;
}

// Two choices meet here: which set is switched on, and which entry of it the renderer's
// lightmapIndex names. The test changes one at a time.
TEST_F(SceneShaderTest, ALightmappedWallTakesTheLightOfTheSetSwitchedOn) {
  auto* sets = engine::SceneObject::Create("Lighting")->AddComponent<LightMapChangeEffect>();
  sets->lightmapInfoList.resize(2);
  sets->lightmapInfoList[0].lightmapColor = Lightmap({255, 0, 0, 255});
  sets->lightmapInfoList[1].lightmapColor = Lightmap({0, 0, 255, 255});
  // Fog and ambient match what SetUp gave the scene, so switching a set can change nothing but the
  // lightmap. Other values would break the comparison with `before`.
  for (LightmapInfo& set : sets->lightmapInfoList) {
    set.fogDensity = 0;
    set.lightmapAmbientColor = {0.5f, 0.5f, 0.5f, 1};
  }
  const ByteColor before = Centre();
  sets->SwitchLightmap(0);
  const ByteColor plain = Centre();
  EXPECT_EQ(plain, before) << "a renderer without a lightmap keeps its light";

  wall_renderer->lightmapIndex = 0;
  const ByteColor red = Centre();
  EXPECT_GT(red.r, plain.r + 40) << "the red lightmap lights the wall";
  // Blue falls below the plain wall, so the lightmap takes the place of some of the light and is
  // not merely added on top.
  EXPECT_LT(red.b, plain.b);
  // The renderer keeps index 0; the same index now leads to the blue map.
  sets->SwitchLightmap(1);
  const ByteColor blue = Centre();
  EXPECT_GT(blue.b, plain.b + 40) << "the next set's blue one";
  EXPECT_LT(blue.r, plain.r);
  wall_renderer->lightmapIndex = 3;
  EXPECT_EQ(Centre(), plain) << "an index the scene has no lightmap for samples none";
}

}  // namespace
}  // namespace ormo::render
