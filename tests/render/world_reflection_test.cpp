/*
 * Checks planar mirrors from the matrix maths up to a drawn picture. A mirror puts either its
 * baked texture or a freshly rendered one into its material, and CanOpenRealTimeReflection decides
 * which, from the render quality and the sun's shadows. In real time it keeps one reflection
 * camera for each camera that looks at it, and the fixture counts their renders through the
 * pre-cull callback. State shared by the renderer, such as inverted culling and the pixel light
 * count, must be back in place after each render.
 */
#include "render/weather/world_reflection.h"

#include <gmock/gmock.h>

#include <string>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/device/window.h"
#include "engine/effects/sun_shadow.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/image.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "render/settings/render_setting.h"
#include "render_fixture.h"
#include "sample_shaders.h"
#include "tests/support/render_support.h"

namespace ormo::render {
namespace {

class ReflectionTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera = MakeMainCamera();
    camera->transform().SetPosition({0, 3, -6});
    camera->transform().LookAt({0, 0, 0});
    setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
    // MEDIUM lies below the level that allows real-time mirrors, so tests start from the baked
    // texture and raise the quality themselves.
    setting->UpdateRenderQuality(RenderQuality::MEDIUM);
    baked = engine::Asset::Make<engine::Texture>("baked");
    water = MakeMirror("Water", {0, 0, 0}, {0, 0, 0});
    engine::Camera::onPreCull().Add([this](engine::Camera& seen) {
      // rfind with position 0 can match at the start alone, which makes this a prefix test: the
      // names of reflection cameras go on after these words.
      if (seen.sceneObject().name().rfind("Mirror Refl Camera", 0) == 0) ++mirrorRenders;
    });
  }
  WorldReflection* MakeMirror(const char* name, const Vector3& at, const Vector3& euler) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    // Inactive until renderer, material and fields are in place, so the mirror is enabled with its
    // final settings.
    object->SetActive(false);
    object->transform().SetPosition(at);
    object->transform().SetEulerAngles(euler);
    auto* material = engine::Asset::Make<engine::Material>(std::string(name) + "Material");
    // The slot starts empty, so a texture found there later was put there by the mirror.
    material->SetTexture("_ReflectionTex", nullptr);
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* mirror = object->AddComponent<WorldReflection>();
    mirror->m_UseRealTimeReflection = true;
    mirror->m_BakedReflectionTexture = baked;
    object->SetActive(true);
    return mirror;
  }
  static engine::Texture* Given(WorldReflection& mirror) {
    return mirror.GetComponent<engine::Renderer>()->sharedMaterial()->GetTexture("_ReflectionTex");
  }

  engine::Camera* camera = nullptr;
  RenderSetting* setting = nullptr;
  engine::Texture* baked = nullptr;
  WorldReflection* water = nullptr;
  int mirrorRenders = 0;
};

TEST_F(ReflectionTest, TheMirrorMatrixReflectsAboutTheOffsetPlane) {
  // The plane y = 0.5: n = up, d = -0.5.
  const Matrix4x4 r = WorldReflection::ReflectionMatrix(Vector4(0, 1, 0, -0.5f));
  // Reflection about y = 0.5 maps y to 1 - y, so 2 becomes -1 while x and z stay.
  EXPECT_EQ(MultiplyPoint(r, {1, 2, 3}), Vector3(1, -1, 3));
  // A direction has no place, so the plane's offset must not enter: y just changes sign.
  EXPECT_EQ(MultiplyVector(r, {0, 1, 1}), Vector3(0, -1, 1));
  // Because the winding is swapped, culling has to be inverted while the mirror renders, and a
  // later test checks that it is put back.
  EXPECT_LT(glm::determinant(r), 0) << "a mirror swaps the winding";
}

TEST_F(ReflectionTest, TheObliqueNearPlaneIsTheClipPlane) {
  const Matrix4x4 projection = camera->projectionMatrix();
  // A plane in camera space: z = 4, facing away from the camera (n = (0, 0, 1), d = -4), tilted a little.
  const Vector4 plane(0, 0.2f, 0.98f, -4);
  const Matrix4x4 oblique = WorldReflection::ObliqueProjection(projection, plane);
  for (const Vector3& p : {Vector3(0, 0, 4.0816f), Vector3(1, 0.5f, 3.9796f)}) {
    // Guards the test's own numbers: 0.98 * 4.0816 is 4, and 0.2 * 0.5 + 0.98 * 3.9796 is 4, so
    // both points lie on the plane.
    ASSERT_NEAR(glm::dot(Vector3(plane), p) + plane.w, 0, 1e-3f);
    const Vector4 clip = oblique * Vector4(p, 1);
    // Clip depth runs from -w to w here, so a ratio of -1 is the near plane.
    EXPECT_NEAR(clip.z / clip.w, -1, 1e-3f) << "a point on the plane lies on the near plane";
  }
  // At z = 3 the plane equation gives 0.98 * 3 - 4 = -1.06, the side to be cut away. At z = 20 it
  // gives 15.6, the side to be kept.
  const Vector4 behind = oblique * Vector4(0, 0, 3, 1);
  EXPECT_LT(behind.z, -behind.w) << "what lies before the plane is clipped";
  const Vector4 beyond = oblique * Vector4(0, 0, 20, 1);
  EXPECT_GT(beyond.z, -beyond.w);
  // A degenerate plane leaves the projection as it was.
  EXPECT_EQ(WorldReflection::ObliqueProjection(projection, Vector4(0)), projection);
}

TEST_F(ReflectionTest, BelowHighTheBakedTextureShowsAndHighRendersFromTheNextFrame) {
  Frames(2);
  EXPECT_EQ(Given(*water), baked);
  EXPECT_EQ(mirrorRenders, 0);
  EXPECT_EQ(water->reflectionCameraCount(), 0u);
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  // The choice between baked and live is made again as frames are drawn, so raising the quality
  // needs no re-enabling of the mirror.
  Frames(1);
  EXPECT_EQ(mirrorRenders, 1);
  ASSERT_NE(water->reflectionTexture(), nullptr);
  EXPECT_EQ(Given(*water), water->reflectionTexture());
  EXPECT_EQ(water->reflectionTexture()->width, 256);
  engine::Camera* mirror = water->ReflectionCameraFor(*camera);
  ASSERT_NE(mirror, nullptr);
  // Layer 4 is the water layer. Leaving it out keeps the mirror's own surface from covering the
  // view from below it.
  EXPECT_EQ(mirror->cullingMask & (1 << 4), 0) << "water never shows in the mirror";
  // The reflection camera is moved only for the render, so between frames it stands where its
  // source camera stands.
  EXPECT_EQ(mirror->transform().position(), camera->transform().position()) << "moved back after";
  EXPECT_FALSE(engine::Camera::invertCulling());
  EXPECT_FALSE(WorldReflection::insideRendering());
  Frames(3);
  EXPECT_EQ(water->reflectionCameraCount(), 1u) << "one reflection camera per camera, kept";
}

TEST_F(ReflectionTest, SunShadowsAllowTheMirrorAtAnyQuality) {
  auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::SunShadow>();
  // The quality is still MEDIUM here, so the sun's shadows alone open the real-time path.
  sun->SetEnabled(true);
  EXPECT_TRUE(WorldReflection::CanOpenRealTimeReflection());
  sun->SetEnabled(false);
  EXPECT_FALSE(WorldReflection::CanOpenRealTimeReflection());
  setting->SetEnabled(false);
  EXPECT_FALSE(WorldReflection::CanOpenRealTimeReflection()) << "no render settings, no sun: baked";
}

TEST_F(ReflectionTest, MirrorsFacingEachOtherNeverRenderEachOther) {
  setting->UpdateRenderQuality(RenderQuality::PERFECT);
  // Turned by -90 degrees about x, the wall's up axis points along -z, back towards the camera and
  // over the water, so each mirror is in view of the other's reflection camera.
  WorldReflection* wall = MakeMirror("Wall", {0, 1, 2}, {-90, 0, 0});
  // A value of its own, so that a count lowered during the reflection render and not restored
  // would show.
  engine::QualitySettings::SetPixelLightCount(3);
  Frames(1);
  // Were a mirror to answer to another's reflection camera, there would be further renders and a
  // second camera in each count.
  EXPECT_EQ(mirrorRenders, 2) << "each mirror once, for the main camera only";
  EXPECT_EQ(water->reflectionCameraCount(), 1u);
  EXPECT_EQ(wall->reflectionCameraCount(), 1u);
  EXPECT_EQ(engine::QualitySettings::pixelLightCount(), 3) << "pixel lights come back";
}

TEST_F(ReflectionTest, ADestroyedCameraTakesItsReflectionCameraAlongAndDisablingCleansUp) {
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  // Both cameras stay active and both see the water, so the mirror makes a reflection camera for
  // each.
  engine::Camera* second = MakeMainCamera("Second");
  second->transform().SetPosition({0, 3, -6});
  second->transform().LookAt({0, 0, 0});
  Frames(1);
  ASSERT_EQ(water->reflectionCameraCount(), 2u);
  const engine::Handle<engine::Camera> orphan(water->ReflectionCameraFor(*second));
  engine::DestroyImmediate(&second->sceneObject());
  // The mirror finds out about the lost camera while frames run; nothing tells it at the moment of
  // destruction.
  Frames(2);
  EXPECT_EQ(water->reflectionCameraCount(), 1u);
  EXPECT_FALSE(orphan);
  const engine::Handle<engine::Camera> kept(water->ReflectionCameraFor(*camera));
  // Disabling gives up the texture and the cameras; the frame that follows lets the destruction
  // take place before the handle is read.
  water->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(kept);
  EXPECT_EQ(water->reflectionTexture(), nullptr);
  water->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(water->reflectionCameraCount(), 1u) << "made again on the next look";
}

TEST_F(ReflectionTest, AMirrorWithoutRendererOrMaterialRendersNothing) {
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  water->GetComponent<engine::Renderer>()->SetSharedMaterial(nullptr);
  Frames(1);
  EXPECT_EQ(mirrorRenders, 0);
  engine::DestroyImmediate(water->GetComponent<engine::Renderer>());
  Frames(1);
  EXPECT_EQ(mirrorRenders, 0);
  water->m_TextureSize = 0;
  // The mirror is called by hand, with its renderer gone and a texture size of zero, so it has to
  // turn back by itself.
  water->OnBeforeDraw(*camera);
  EXPECT_EQ(mirrorRenders, 0);
}

TEST_F(ReflectionTest, DrawnTheWaterShowsWhatStandsAboveItOnlyInRealTime) {
  LoadSampleShaders("Scene");
  // The cameras draw into the offscreen window, which is where the pixels are read back from
  // below.
  engine::Camera::SetWindow(&engine::OffscreenWindow());
  camera->backgroundColor = {0, 0, 0, 1};
  // The water: a wide level square on the water layer, with the sample's mirror shader.
  auto* plane = engine::Asset::Make<engine::Mesh>("Plane");
  plane->positions = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
  plane->normals.assign(4, Vector3(0, 1, 0));
  plane->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  plane->indices = {0, 1, 2, 2, 3, 0};
  plane->RecalculateBounds();
  // Switched off while layer, mesh and baked texture change, so that the mirror starts again with
  // the new set.
  water->sceneObject().SetActive(false);
  water->sceneObject().SetLayer(4);
  water->sceneObject().AddComponent<engine::MeshFilter>()->SetSharedMesh(plane);
  engine::Material* surface = water->GetComponent<engine::Renderer>()->sharedMaterial();
  surface->shader = engine::Shader::Find("Scene/Mirror Water");
  surface->SetColor("_Color", {0.2f, 0.35f, 0.45f, 1});
  surface->SetFloat("_Reflectivity", 0.8f);
  // Without a baked texture the MEDIUM picture shows the water's own colour, in which red (0.2) is
  // below green (0.35).
  water->m_BakedReflectionTexture = nullptr;
  water->sceneObject().SetActive(true);
  // A red board standing on the water behind its middle: its reflection lies where the camera looks.
  auto* board = engine::Asset::Make<engine::Mesh>("Board");
  // The camera at (0, 3, -6) looks at the origin, where the water throws the ray back up along (0,
  // 3, 6). It meets the board's plane z = 2 at y = 1, in the middle of the board.
  board->positions = {{-1, 2, 2}, {1, 2, 2}, {1, 0, 2}, {-1, 0, 2}};
  board->normals.assign(4, Vector3(0, 0, -1));
  board->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // The same two triangles in both windings, so the board shows from either side and the test does
  // not hang on culling.
  board->indices = {0, 1, 2, 2, 3, 0, 0, 2, 1, 2, 0, 3};
  board->RecalculateBounds();
  engine::SceneObject* red = engine::SceneObject::Create("Board");
  red->AddComponent<engine::MeshFilter>()->SetSharedMesh(board);
  auto* paint = engine::Asset::Make<engine::Material>("Red");
  paint->shader = engine::Shader::Find("Unlit/Color");
  paint->SetColor("_Color", {1, 0, 0, 1});
  red->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);

  const auto centre = [](const char* picture) {
    engine::GpuDevice& gpu = engine::OffscreenGpu();
    // Rendering may have left another target bound, such as the reflection texture, so the
    // window's frame is bound before reading.
    gpu.SetTarget(engine::OffscreenWindow().frame());
    const auto pixels = gpu.ReadPixels({0, 0, 64, 64});
    engine::WritePng(engine::ArtifactPath(picture), 64, 64, pixels);
    // Row 32, column 32 of a 64 by 64 picture: the pixel where the camera's line of sight meets
    // the water.
    return pixels[32 * 64 + 32];
  };
  Frames(1);
  const ByteColor baked = centre("mirror_medium.png");
  EXPECT_LT(baked.r, baked.g) << "at MEDIUM no reflection is rendered";
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  Frames(1);
  const ByteColor live = centre("mirror_high.png");
  // Colours are bytes, so 80 is almost a third of the range: a slight red tint would not pass.
  EXPECT_GT(live.r, live.g + 80) << "the red board is mirrored in the water";
  // Temporary render textures taken for the reflection must be handed back by the end of the
  // frame, or the count would grow as frames go on.
  EXPECT_EQ(engine::RenderTexture::temporaryCount(), 0);
}

}  // namespace
}  // namespace ormo::render
