// Immediate drawing from a camera's post-render stage: pixel-space quads, wireframes and lines land where
// they were given, in their colour, and nothing is drawn or kept when there is no picture.
#include <gmock/gmock.h>

#include <functional>

#include "engine/assets/material.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/immediate_draw.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

using Batch = ImmediateDraw::Primitive;

// Bridges the camera's stage to the test: the engine calls OnPostRender once the picture is drawn,
// and whatever function the test has put in draw runs there.
class Overlay : public Component, public CameraStageListener {
 public:
  std::function<void()> draw;
  void OnPostRender(Camera&) override {
    // Calling an empty std::function throws, and a frame may run before a test has set one.
    if (draw) draw();
  }
  static void Describe(auto& type) {
    type.Named("ImmediateTestOverlay");
    type.Base(of<Component>);
  }
};

class ImmediateDrawTest : public testing::Test {
 protected:
  void SetUp() override {
    material = Asset::Make<Material>("lines");
    material->shader = Shader::Find(kShaderUi);
    SceneObject* object = SceneObject::Create("camera");
    camera = object->AddComponent<Camera>();
    camera->backgroundColor = kBlack;
    overlay = object->AddComponent<Overlay>();
  }
  void TearDown() override {
    // The window is static state of Camera, so it is taken back here; the headless test counts on
    // starting without one.
    Camera::SetWindow(nullptr);
    World::Clear();
    ResetGlobals();
  }
  // Reads back a single pixel of the offscreen frame. Here y counts upwards from the bottom row,
  // as in the pixel matrix the tests draw with.
  static ByteColor Pixel(int x, int y) {
    GpuDevice& gpu = OffscreenGpu();
    gpu.SetTarget(OffscreenWindow().frame());
    return gpu.ReadPixels({x, y, 1, 1})[0];
  }
  // Draws one batch with whatever material, matrix and colour are current, so SetPass has to come
  // first for it to show.
  static void Quad(float x0, float y0, float x1, float y1) {
    ImmediateDraw::Begin(Batch::Quads);
    // The corners go round the outline: lower left, upper left, upper right, lower right. Taken
    // crosswise they would fold the quad into a bow tie.
    for (const Vector2& corner : {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)})
      ImmediateDraw::Vertex({corner, 0});
    ImmediateDraw::End();
  }

  AssetRef<Material> material;
  Camera* camera = nullptr;
  Overlay* overlay = nullptr;
};

// kNone is opaque black, the same as the background set in SetUp, so it means that nothing was
// drawn over the cleared pixel.
constexpr ByteColor kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kNone{0, 0, 0, 255};

TEST_F(ImmediateDrawTest, PixelQuadsWireframesAndLinesLandWhereTheyWereGiven) {
  Camera::SetWindow(&OffscreenWindow());
  overlay->draw = [&] {
    ImmediateDraw::PushMatrix();
    ASSERT_TRUE(ImmediateDraw::SetPass(material.get(), 0));
    ImmediateDraw::LoadPixelMatrix();
    ImmediateDraw::Color({1, 0, 0, 1});
    Quad(4, 4, 20, 12);
    ImmediateDraw::SetWireframe(true);
    ImmediateDraw::Color({0, 1, 0, 1});
    // Pixel 30 spans 30 to 31 and has its centre at 30.5. Edges at .5 run through pixel centres,
    // so the left edge fills column 30 without rounding to a neighbour.
    Quad(30.5f, 30.5f, 50.5f, 50.5f);
    ImmediateDraw::SetWireframe(false);
    ImmediateDraw::Color({0, 0, 1, 1});
    // A line list takes its vertices in pairs; these two make one upright line through the centres
    // of column 60, which leaves column 62 clear.
    ImmediateDraw::Begin(Batch::Lines);
    ImmediateDraw::Vertex({60.5f, 2, 0});
    ImmediateDraw::Vertex({60.5f, 20, 0});
    ImmediateDraw::End();
    ImmediateDraw::PopMatrix();
  };
  // The counter is shared by the whole process, so the tests compare differences and not totals.
  const int before = ImmediateDraw::drawnBatches();
  World::RunFrame(0.02);
  // One for each Begin and End pair: the filled quad, the wireframe quad and the line.
  EXPECT_EQ(ImmediateDraw::drawnBatches() - before, 3);

  EXPECT_EQ(Pixel(10, 8), kRed) << "inside the quad, counted from the lower left";
  EXPECT_EQ(Pixel(10, 14), kNone) << "above it";
  EXPECT_EQ(Pixel(30, 40), kGreen) << "the wireframe's left edge";
  EXPECT_EQ(Pixel(40, 30), kGreen) << "its bottom edge";
  EXPECT_EQ(Pixel(40, 40), kNone) << "its inside stays clear";
  EXPECT_EQ(Pixel(60, 10), kBlue);
  EXPECT_EQ(Pixel(62, 10), kNone);
}

TEST_F(ImmediateDrawTest, ATexturedQuadShowsThePartOfTheTextureItNames) {
  Camera::SetWindow(&OffscreenWindow());
  auto* texture = Asset::Make<Texture>("halves");
  texture->width = 2;
  texture->height = 1;
  texture->pixels() = {255, 0, 0, 255, 0, 255, 0, 255};  // red, then green
  // With blending between texels the picture's left side would be mixed: pixel 2 samples u = 0.5 +
  // 0.5 * 2.5 / 64, about 0.52, close to the border with red at 0.5.
  texture->filter = FilterMode::Point;
  material->SetTexture("_MainTex", texture);
  overlay->draw = [&] {
    ImmediateDraw::SetPass(material.get(), 0);
    ImmediateDraw::LoadPixelMatrix();
    ImmediateDraw::Color(kWhite);
    ImmediateDraw::Begin(Batch::Quads);
    // A texture coordinate belongs to the vertex that follows it, so each one is set before its
    // corner. Here u runs from 0.5 to 1, the green texel alone.
    ImmediateDraw::TexCoord({0.5f, 0});
    ImmediateDraw::Vertex({0, 0, 0});
    ImmediateDraw::TexCoord({0.5f, 1});
    ImmediateDraw::Vertex({0, 64, 0});
    ImmediateDraw::TexCoord({1, 1});
    ImmediateDraw::Vertex({64, 64, 0});
    ImmediateDraw::TexCoord({1, 0});
    ImmediateDraw::Vertex({64, 0, 0});
    ImmediateDraw::End();
  };
  World::RunFrame(0.02);
  EXPECT_EQ(Pixel(2, 2), kGreen);
  EXPECT_EQ(Pixel(60, 60), kGreen) << "only the right half of the texture is stretched over the picture";
}

TEST_F(ImmediateDrawTest, WithoutAPictureOrAnActiveMaterialNothingIsDrawnAndMistakesRaise) {
  overlay->draw = [&] {
    ImmediateDraw::SetPass(material.get(), 0);
    Quad(0, 0, 10, 10);
  };
  const int before = ImmediateDraw::drawnBatches();
  World::RunFrame(0.02);  // headless: the stage runs, the batch is dropped
  EXPECT_EQ(ImmediateDraw::drawnBatches(), before);

  Camera::SetWindow(&OffscreenWindow());
  overlay->draw = [&] {
    // Pass 0 is the valid index. The refused call leaves no material active, so the quad after it
    // is dropped and the count stays at the value taken before the headless frame.
    EXPECT_FALSE(ImmediateDraw::SetPass(material.get(), 1)) << "a shader has one pass";
    Quad(0, 0, 10, 10);
  };
  World::RunFrame(0.02);
  EXPECT_EQ(ImmediateDraw::drawnBatches(), before);

  // No batch is open and no matrix is pushed at this point, so each of these calls lacks its
  // opening half.
  EXPECT_THROW(ImmediateDraw::Vertex({0, 0, 0}), Error);
  EXPECT_THROW(ImmediateDraw::End(), Error);
  EXPECT_THROW(ImmediateDraw::PopMatrix(), Error);
  ImmediateDraw::Begin(Batch::Lines);
  EXPECT_THROW(ImmediateDraw::Begin(Batch::Lines), Error);
  // The refused second Begin left the first batch open. Closing it succeeds, and no open batch is
  // carried out of the test.
  ImmediateDraw::End();
}

}  // namespace
}  // namespace ormo::engine
