// The outline, reduced-resolution rendering and multiple render targets: their bookkeeping headless, and
// what they do to the picture offscreen.
#include <gmock/gmock.h>

#include "core/world/layer_mask.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/image.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "render/post/mrt_support.h"
#include "render/post/qv_outline.h"
#include "render/post/qv_render_image_opt.h"
#include "render_fixture.h"
#include "sample_shaders.h"
#include "tests/support/render_support.h"

namespace ormo::render {
namespace {

using OPT_TYPE = QvRenderImageOpt::OPT_TYPE;

// The camera's view runs from -1 to 1 on both axes, so one unit is 32 pixels; the pixel positions
// the tests read follow from that.
constexpr int kSide = 64;  // of the offscreen window

// Gives the tests a camera that looks straight at the plane z = 0, where Square() puts its meshes.
// A test that reads window pixels calls Draw() first, then Frames(), then At(); tests of
// bookkeeping alone skip Draw().
class PostOutlineTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    LoadSampleShaders("Preload/Outline");
    camera = MakeMainCamera();
    camera->transform().SetPosition({0, 0, -5});
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  // Renders nothing by itself: it points the cameras at the offscreen window and makes the screen
  // the same size. The base class takes the window away again in TearDown().
  void Draw() {
    engine::Camera::SetWindow(&engine::OffscreenWindow());
    engine::Screen::SetSize(kSide, kSide);
  }

  // A square of side 2 * half around (x, y), facing the camera, in an opaque colour or the given material.
  static engine::MeshRenderer* Square(engine::SceneObject* parent, float x, float y, float half,
                                      engine::Material* material) {
    auto* mesh = engine::Asset::Make<engine::Mesh>("Square");
    mesh->positions = {
        {x - half, y + half, 0}, {x + half, y + half, 0}, {x + half, y - half, 0}, {x - half, y - half, 0}};
    // The corners run from the top left round to the bottom left, and the triangles 0-1-2 and
    // 2-3-0 share the diagonal between corners 0 and 2. Both wind the same way, so culling treats
    // the two halves alike.
    mesh->indices = {0, 1, 2, 2, 3, 0};
    mesh->RecalculateBounds();
    engine::SceneObject* object = engine::SceneObject::Create("Square");
    if (parent) object->transform().SetParent(&parent->transform(), false);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
  }
  static engine::Material* Colored(std::string_view shader, Color color, int queue = -1) {
    auto* material = engine::Asset::Make<engine::Material>("Colored");
    material->shader = engine::Shader::Find(shader);
    material->shader_name = std::string(shader);
    material->SetColor("_Color", color);
    material->render_queue = queue;
    return material;
  }
  // The window's pixel at (x, y) of the camera's view square [-1, 1].
  static ByteColor At(float x, float y) {
    engine::GpuDevice& gpu = engine::OffscreenGpu();
    // ReadPixels() names no texture, so the window's frame has to be made the current target
    // first.
    gpu.SetTarget(engine::OffscreenWindow().frame());
    // Maps -1..1 to 0..64 and cuts off the fraction: 0 gives pixel 32, and 0.9 gives 1.9 * 32 =
    // 60.8, so 60. A coordinate of 1 would give 64, one past the last pixel.
    return gpu.ReadPixels({int((x + 1) * kSide / 2), int((y + 1) * kSide / 2), 1, 1})[0];
  }
  static ByteColor Middle(engine::RenderTexture& texture) {
    return texture.ReadPixels({texture.width / 2, texture.height / 2, 1, 1})[0];
  }

  engine::Camera* camera = nullptr;
};

// The four children differ in what decides whether they move to the outline layer: opaque,
// transparent, transparent with a decoration shader, and disabled. Layers 8 and 9 differ so that a
// renderer given back another one's layer would show.
TEST_F(PostOutlineTest, OutlinedObjectsMoveTheRenderersThatNeedItAndGetTheirLayersBack) {
  auto* outline = camera->sceneObject().AddComponent<QvOutline>();
  const int headwear = core::LayerMask::LayerNumber("HeadWear");
  engine::SceneObject* hero = engine::SceneObject::Create("Hero");
  engine::MeshRenderer* body = Square(hero, 0, 0, 0.2f, Colored(engine::kShaderUnlitColor, {1, 0, 0, 1}));
  engine::MeshRenderer* cloak =
      Square(hero, 0, 0, 0.2f, Colored(engine::kShaderUnlitTransparent, {1, 0, 0, 1}, 3000));
  auto* glow = engine::Asset::Make<engine::Shader>("Custom/Decoration Glow");
  // The same number as the cloak's queue, so a transparent queue by itself does not decide what is
  // outlined.
  glow->queue = 3000;
  auto* gem_material = engine::Asset::Make<engine::Material>("Gem");
  gem_material->shader = glow;
  engine::MeshRenderer* gem = Square(hero, 0, 0, 0.1f, gem_material);
  engine::MeshRenderer* off = Square(hero, 0, 0, 0.1f, Colored(engine::kShaderUnlitColor, {1, 0, 0, 1}));
  off->SetEnabled(false);
  body->sceneObject().SetLayer(8);
  cloak->sceneObject().SetLayer(8);
  gem->sceneObject().SetLayer(9);
  off->sceneObject().SetLayer(8);

  outline->AddObject(hero);
  outline->AddObject(hero);  // again: the layers recorded are still those from before the first call
  EXPECT_EQ(body->sceneObject().layer(), headwear);
  EXPECT_EQ(gem->sceneObject().layer(), headwear) << "a decoration shader is outlined though transparent";
  EXPECT_EQ(cloak->sceneObject().layer(), 8);
  EXPECT_EQ(off->sceneObject().layer(), 8);
  ASSERT_EQ(outline->OutlinedRenderers(hero).size(), 2u);
  EXPECT_EQ(outline->OutlinedRenderers(hero)[0].iLayer, 8);

  outline->RemoveObject(hero);
  EXPECT_EQ(body->sceneObject().layer(), 8);
  EXPECT_EQ(gem->sceneObject().layer(), 9);

  outline->AddObject(hero);
  engine::DestroyImmediate(&gem->sceneObject());
  outline->SetEnabled(false);  // disabling gives every object back, the gone ones skipped
  EXPECT_EQ(body->sceneObject().layer(), 8);
  EXPECT_TRUE(outline->OutlinedRenderers(hero).empty());
  // Nothing is checked afterwards: the two calls pass if they return without a crash on a null
  // object.
  outline->AddObject(nullptr);
  outline->RemoveObject(nullptr);
}

// Compares three frames of the same scene: outline off, on, and off again. The first shows that
// the pixel beside the square is black to begin with, so the colour found there in the second
// comes from the outline.
TEST_F(PostOutlineTest, TheOutlineRimsTheOutlinedObjectAndLeavesThePictureAloneWhenOff) {
  Draw();
  auto* outline = camera->sceneObject().AddComponent<QvOutline>();
  outline->SetEnabled(false);
  outline->_RTSize = kSide;
  outline->_OutlineWidth = 2;  // six texels of the silhouette
  engine::SceneObject* hero = engine::SceneObject::Create("Hero");
  Square(hero, 0, 0, 0.4f, Colored(engine::kShaderUnlitColor, {0, 0, 1, 1}));
  // 0.4 + 3 / 32 = 0.494, which At() maps to pixel 47, while the square's edge lies at 1.4 * 32 =
  // 44.8. A rim six texels wide covers that pixel.
  const float beside = 0.4f + 3.f / (kSide / 2);  // three pixels outside the square's edge
  Frames(1);
  EXPECT_EQ(At(beside, 0), (ByteColor{0, 0, 0, 255}));

  outline->SetEnabled(true);
  outline->AddObject(hero);
  Frames(1);
  engine::Camera::SaveScreenshot(engine::ArtifactPath("post_outline.png"));
  const ByteColor rim = At(beside, 0);
  EXPECT_GT(rim.r, 200);
  EXPECT_GT(rim.g, 120);
  EXPECT_EQ(At(0, 0), (ByteColor{0, 0, 255, 255})) << "inside the silhouette the picture is as it was";
  EXPECT_EQ(At(0.9f, 0.9f), (ByteColor{0, 0, 0, 255}));
  // The running outline keeps one temporary texture after the frame; the count of 0 further down
  // shows that it is handed back once the outline is off.
  EXPECT_EQ(engine::RenderTexture::temporaryCount(), 1);

  outline->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(At(beside, 0), (ByteColor{0, 0, 0, 255}));
  EXPECT_EQ(engine::RenderTexture::temporaryCount(), 0);
}

TEST_F(PostOutlineTest, ReducedTargetsKeepTheScreensShapeAndOnlyVeryLargeScreensGetTheCap) {
  engine::Screen::SetSize(1280, 720);
  auto* opt = camera->sceneObject().AddComponent<QvRenderImageOpt>();
  EXPECT_FALSE(opt->hasLargeResolutionTarget()) << "0.44 of 1920 x 1080";
  engine::RenderTexture* scene = opt->targetOf(OPT_TYPE::FOR_SCENE_OPT);
  ASSERT_TRUE(scene);
  // Both sides shrink by the same factor: 1280 * 2 / 3 = 853.3, cut to 853, and 720 * 2 / 3 = 480.
  EXPECT_EQ(scene->width, 853);
  EXPECT_EQ(scene->height, 480);
  EXPECT_NEAR(opt->sceneOptWHScale().x, 2.f / 3, 1e-4f);
  const engine::RenderTexture* ui = opt->targetOf(OPT_TYPE::WHEN_UI_OPEN);
  // The scale counts pixels, not sides: a tenth of 921600 is 92160. Sides of whole pixels cannot
  // hit that exactly, so the product may be off by up to 1280.
  EXPECT_NEAR(float(ui->width * ui->height), 0.1f * 1280 * 720, 1280);

  // 0.1 is below the smallest scale and is raised to 0.25. As a share of the pixels, that halves
  // each side, so a height of 720 becomes 360.
  opt->SetSceneOptScale(0.1f);
  EXPECT_EQ(opt->sceneOptScale(), 0.25f);
  scene = opt->targetOf(OPT_TYPE::FOR_SCENE_OPT);
  EXPECT_EQ(scene->height, 360);
  opt->SetSceneOptScale(0.25f);
  EXPECT_EQ(opt->targetOf(OPT_TYPE::FOR_SCENE_OPT), scene) << "the same value rebuilds nothing";

  engine::DestroyImmediate(&camera->sceneObject());
  EXPECT_EQ(QvRenderImageOpt::Instance(), nullptr);
  engine::Screen::SetSize(2560, 1440);
  auto* large = MakeMainCamera("Big")->sceneObject().AddComponent<QvRenderImageOpt>();
  // 2560 x 1440 is over the cap, so the large target stays at 1920 x 1080; level 0 then reports
  // 1920 / 2560 = 0.75.
  ASSERT_TRUE(large->hasLargeResolutionTarget());
  EXPECT_EQ(large->targetOf(OPT_TYPE::LARGE_RSO_OPT)->width, 1920);
  EXPECT_EQ(large->targetOf(OPT_TYPE::LARGE_RSO_OPT)->height, 1080);
  EXPECT_EQ(large->currentWHScale(), large->sceneOptWHScale()) << "level -1 reads the scene scale";
  large->Enable(0);
  EXPECT_NEAR(large->currentWHScale().x, 0.75f, 1e-4f);
}

TEST_F(PostOutlineTest, LevelsPickTheOutputAndFastModeStopsTheCameraAfterFifteenFrames) {
  engine::Screen::SetSize(1280, 720);
  engine::SceneObject* app = engine::SceneObject::Create("App");
  engine::SceneObject* ui_object = engine::SceneObject::Create("UICamera");
  ui_object->transform().SetParent(&app->transform(), false);
  // The component is never handed this camera, yet it changes its clear flags below, so it finds
  // the camera by itself.
  auto* ui = ui_object->AddComponent<engine::Camera>();
  ui->depth = 10;
  auto* opt = camera->sceneObject().AddComponent<QvRenderImageOpt>();
  std::vector<std::pair<int, int>> sizes;
  opt->RegisterMainCameraRenderTargetChange(QvRenderImageOpt::ON_MAIN_CAMERA_RENDER_TARGET_CHANGE(
      [&](int w, int h, Vector2) { sizes.emplace_back(w, h); }));

  opt->Enable(1);
  // Asking for the level already set must not call the listener again: one size is recorded after
  // both calls.
  opt->Enable(1);
  const engine::RenderTexture* ui_target = opt->targetOf(OPT_TYPE::WHEN_UI_OPEN);
  EXPECT_THAT(sizes, testing::ElementsAre(std::pair(ui_target->width, ui_target->height)));
  EXPECT_EQ(ui->clearFlags, engine::CameraClearFlags::SolidColor);
  opt->SetUICameraForceDepth(true);
  EXPECT_EQ(ui->clearFlags, engine::CameraClearFlags::Depth);
  // Fourteen frames and then one, to catch the limit exactly: the camera still runs after frame 14
  // and is off after frame 15.
  Frames(14);
  EXPECT_TRUE(camera->enabled());
  Frames(1);
  EXPECT_FALSE(camera->enabled()) << "fifteen frames rendered after level 1 began";
  Frames(3);
  EXPECT_FALSE(camera->enabled());

  opt->Enable(2);
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(opt->optType(), OPT_TYPE::FOR_SCENE_OPT);
  opt->Enable(0);  // no large-screen target: the screen itself, (1, 1)
  EXPECT_EQ(sizes.back(), std::pair(1280, 720));
  // One call for each change of level: to 1, to 2 and to 0.
  EXPECT_EQ(sizes.size(), 3u);
}

// If the second hide made a new record, it would note Shown as inactive, and the last call would
// leave it hidden.
TEST_F(PostOutlineTest, HidingTheSceneTwiceStillBringsBackWhatWasShown) {
  auto* opt = camera->sceneObject().AddComponent<QvRenderImageOpt>();
  engine::SceneObject* shown = engine::SceneObject::Create("Shown");
  engine::SceneObject* hidden = engine::SceneObject::Create("Hidden");
  hidden->SetActive(false);
  opt->ShowScene(false);
  EXPECT_FALSE(shown->activeFlag());
  opt->ShowScene(false);  // a second hide keeps the first record
  opt->ShowScene(true);
  EXPECT_TRUE(shown->activeFlag());
  EXPECT_FALSE(hidden->activeFlag()) << "what was hidden before stays hidden";
  EXPECT_TRUE(camera->sceneObject().activeFlag());
}

TEST_F(PostOutlineTest, TheMainCameraDrawsIntoTheReducedTargetOfItsLevel) {
  Draw();
  camera->backgroundColor = {1, 0, 0, 1};
  auto* opt = camera->sceneObject().AddComponent<QvRenderImageOpt>();
  opt->Enable(2);
  Frames(1);
  engine::RenderTexture* scene = opt->targetOf(OPT_TYPE::FOR_SCENE_OPT);
  EXPECT_LT(scene->width, kSide);
  EXPECT_EQ(Middle(*scene), (ByteColor{255, 0, 0, 255}));
  EXPECT_EQ(Middle(*opt->targetOf(OPT_TYPE::WHEN_UI_OPEN)), (ByteColor{0, 0, 0, 0})) << "never drawn";
  opt->Enable(0);  // no large-screen target on this screen: straight to the window
  // Green instead of red tells the new frame from the old one: the window turns green while the
  // reduced target keeps its red, so level 0 no longer draws into it.
  camera->backgroundColor = {0, 1, 0, 1};
  Frames(1);
  EXPECT_EQ(At(0, 0), (ByteColor{0, 255, 0, 255}));
  EXPECT_EQ(Middle(*scene), (ByteColor{255, 0, 0, 255}));
}

TEST_F(PostOutlineTest, MultipleTargetsTakeBothOutputsAndTheFirstIsShown) {
  Draw();
  auto* two = engine::Asset::Make<engine::Shader>("Two outputs");
  // Red goes to output 0 and green to output 1, so swapped or missing outputs would show in the
  // colours read back.
  two->source = R"(#pragma name Two outputs
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
#ifdef VERTEX
void main() { gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_second;
void main() {
  o_color = vec4(1.0, 0.0, 0.0, 1.0);
  o_second = vec4(0.0, 1.0, 0.0, 1.0);
}
#endif
)";
  auto* material = engine::Asset::Make<engine::Material>("Two");
  material->shader = two;
  Square(nullptr, 0, 0, 0.5f, material);
  auto* mrt = camera->sceneObject().AddComponent<MrtSupport>();
  engine::SceneObject* spare = engine::SceneObject::Create("Spare");
  spare->AddComponent<MrtSupport>();
  EXPECT_EQ(MrtSupport::Instance(), mrt) << "a second one is not registered";
  engine::DestroyImmediate(spare);  // it bound the main camera too, and gives it back
  // Destroying the spare one undid the camera's binding, so the registered one has to bind its two
  // targets anew.
  mrt->ResetMrt();
  ASSERT_EQ(camera->targetBuffers().size(), 2u);
  Frames(1);
  EXPECT_EQ(Middle(*mrt->rt0()), (ByteColor{255, 0, 0, 255}));
  EXPECT_EQ(Middle(*mrt->rt1()), (ByteColor{0, 255, 0, 255}));
  EXPECT_EQ(At(0, 0), (ByteColor{255, 0, 0, 255})) << "the first target is shown";
  EXPECT_EQ(At(0.9f, 0.9f), (ByteColor{0, 0, 0, 255}));

  mrt->SetEnabled(false);
  EXPECT_TRUE(camera->targetBuffers().empty());
  EXPECT_EQ(camera->targetTexture, nullptr);
  mrt->ResetMrt();  // as after a screen capture
  EXPECT_EQ(camera->targetBuffers().size(), 2u);
  // Release() has to unbind as well as drop the textures, or the camera would go on pointing at
  // targets that are gone.
  mrt->Release();
  EXPECT_EQ(mrt->rt0(), nullptr);
  EXPECT_TRUE(camera->targetBuffers().empty()) << "released targets unbind";
  Frames(1);  // draws into the window again, without the buffers
  EXPECT_EQ(At(0, 0), (ByteColor{255, 0, 0, 255}));
}

}  // namespace
}  // namespace ormo::render
