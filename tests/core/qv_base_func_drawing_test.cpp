// QvBaseFunc's immediate drawing inside a camera's post-render stage, read back from the picture.
#include <gmock/gmock.h>

#include <functional>

#include "core/utility/qv_base_func.h"
#include "engine/assets/material.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/immediate_draw.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::core {
namespace {

// Runs the function a test supplies during the camera's post-render stage, where immediate drawing
// reaches the picture. An empty function is skipped, so the component can exist before a test sets
// it.
class Overlay : public engine::Component, public engine::CameraStageListener {
 public:
  std::function<void()> draw;
  void OnPostRender(engine::Camera&) override {
    if (draw) draw();
  }
  static void Describe(auto& type) {
    type.Named("QvDrawingTestOverlay");
    type.Base(engine::of<engine::Component>);
  }
};

class QvBaseFuncDrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    // One offscreen picture for the whole program: the graphics driver stays loaded to its end.
    static engine::Window* const window =
        engine::Window::Open({.title = "drawing", .width = 64, .height = 64, .headless = true}).release();
    // The window is created once and never freed, but teardown detaches it, so it has to be
    // attached again for each test.
    engine::Camera::SetWindow(window);
    engine::SceneObject* object = engine::SceneObject::Create("camera");
    // Pixels that nothing was drawn on read as opaque black, which the tests rely on to find the
    // outside of a shape.
    object->AddComponent<engine::Camera>()->backgroundColor = kBlack;
    overlay = object->AddComponent<Overlay>();
    material = engine::Asset::Make<engine::Material>("overlay");
    material->shader = engine::Shader::Find(engine::kShaderUi);
    // Lines get a material of their own because DrawTexture stores its texture in the material it
    // is given.
    plain = engine::Asset::Make<engine::Material>("plain");
    plain->shader = engine::Shader::Find(engine::kShaderUi);
    texture = engine::Asset::Make<engine::Texture>("halves");
    texture->width = 2;
    texture->height = 1;
    // Two pixels of four bytes each. Point filtering below keeps the red from bleeding into the
    // white half.
    texture->pixels() = {255, 0, 0, 255, 255, 255, 255, 255};  // red, then white
    texture->filter = engine::FilterMode::Point;
  }
  void TearDown() override {
    engine::Camera::SetWindow(nullptr);
    engine::World::Clear();
    ResetGlobals();
  }
  // Reads one pixel of the finished frame. The frame is bound as the target first, since reading
  // takes place on the current target. Coordinates are those of the drawing, with y counted
  // upwards.
  static ByteColor Pixel(int x, int y) {
    engine::Window* window = engine::Camera::window();
    window->gpu()->SetTarget(window->frame());
    return window->gpu()->ReadPixels({x, y, 1, 1})[0];
  }

  Overlay* overlay = nullptr;
  engine::AssetRef<engine::Material> material, plain;
  engine::AssetRef<engine::Texture> texture;
};

TEST_F(QvBaseFuncDrawingTest, ATexturesPartIsDrawnTintedIntoItsPixelRectangleAndLinesAfterIt) {
  overlay->draw = [&] {
    // The white right half, tinted blue, over the pixels 8 to 24 across and 4 to 12 up.
    QvBaseFunc::DrawTexture(texture.get(), {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}, material.get(), {8, 4, 16, 8},
                            false);
    // DrawLine takes the matrices and the material in force.
    engine::ImmediateDraw::SetPass(plain.get(), 0);
    // The pixel matrix replaces the one in force, so it is loaded between push and pop to leave
    // the camera's matrices as they were.
    engine::ImmediateDraw::PushMatrix();
    engine::ImmediateDraw::LoadPixelMatrix();
    // Column 40 spans 40 to 41, so x = 40.5 runs through its pixel centres. The line therefore
    // colours column 40 and leaves column 42 black.
    QvBaseFunc::DrawLine({40.5f, 2, 0}, {40.5f, 60, 0}, {0, 1, 0, 1});
    engine::ImmediateDraw::PopMatrix();
  };
  // Nothing is drawn until a frame runs, as the lambda is only called from the post-render stage.
  engine::World::RunFrame(0.02);
  // White times blue gives blue. Had the red left half been sampled, the product would be black,
  // so this also proves the source rectangle. The next two pixels lie left of x = 8 and above y =
  // 12.
  EXPECT_EQ(Pixel(16, 8), (ByteColor{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(6, 8), (ByteColor{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(16, 14), (ByteColor{0, 0, 0, 255}));
  EXPECT_EQ(material->GetTexture("_MainTex"), texture.get());
  EXPECT_FALSE(engine::ImmediateDraw::wireframe());
  EXPECT_EQ(Pixel(40, 30), (ByteColor{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(42, 30), (ByteColor{0, 0, 0, 255}));
}

// The rectangle runs from 8.5 to 28.5 both ways, so its left edge passes through the centre of
// pixel column 8. Pixel (18, 18) has its centre at 18.5, the middle of the shape, where a diagonal
// between two triangles would cross. It stays black, so only the outline is drawn.
TEST_F(QvBaseFuncDrawingTest, WireframeStaysAsDrawTextureLeavesItAndNullsRaise) {
  overlay->draw = [&] {
    QvBaseFunc::DrawTexture(texture.get(), {0.5f, 0, 0.5f, 1}, kWhite, material.get(), {8.5f, 8.5f, 20, 20},
                            true);
  };
  engine::World::RunFrame(0.02);
  EXPECT_EQ(Pixel(8, 18), (ByteColor{255, 255, 255, 255})) << "an edge";
  EXPECT_EQ(Pixel(18, 18), (ByteColor{0, 0, 0, 255})) << "the inside";
  EXPECT_TRUE(engine::ImmediateDraw::wireframe());
  // DrawTexture does not restore the mode, so the test clears it to keep it from affecting later
  // drawing.
  engine::ImmediateDraw::SetWireframe(false);
  EXPECT_THROW(QvBaseFunc::DrawTexture(nullptr, {}, kWhite, material.get(), {}, false), Error);
  EXPECT_THROW(QvBaseFunc::DrawTexture(texture.get(), {}, kWhite, nullptr, {}, false), Error);
}

}  // namespace
}  // namespace ormo::core
