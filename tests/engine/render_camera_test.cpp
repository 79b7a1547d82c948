/*
 * Runs cameras through whole World frames, with and without an offscreen window, and checks the
 * order of their stages, their point conversions and the pixels they leave. Components beside each
 * camera write the stages they hear into one shared list, which is emptied before each test. In
 * the pixel tests the probe inverts the picture, so a red background must end up cyan; any other
 * colour means the effect was skipped or its result was lost. The window has to be set before the
 * frame runs, and it is detached again after each test.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;

// Filled in call order, each entry being the object's name, a dot and the stage, as in "ui.pre".
std::vector<std::string> stages;

class StageProbe : public Component, public CameraStageListener {
 public:
  bool invert = false;
  void OnPreCull(Camera& camera) override { stages.push_back(camera.sceneObject().name() + ".cull"); }
  void OnPreRender(Camera& camera) override { stages.push_back(camera.sceneObject().name() + ".pre"); }
  void OnPostRender(Camera& camera) override { stages.push_back(camera.sceneObject().name() + ".post"); }
  // Puts the probe into the camera's chain of image effects; StageEar leaves this at its default
  // and only listens.
  bool imageEffect() const override { return true; }
  bool OnImageRendered(Camera& camera, GpuRenderTarget* source, GpuRenderTarget* destination) override {
    stages.push_back(camera.sceneObject().name() + ".image");
    // The stage is noted before this test, so it is recorded even when nothing is drawn. True is
    // returned only once the destination has been written.
    if (!invert || !source || !destination) return false;
    // Reads the picture back and writes its negative: enough to see that the chain passes pixels along.
    GpuDevice& gpu = OffscreenGpu();
    // ReadPixels reads from the current target, so the source has to be set first.
    gpu.SetTarget(source);
    auto pixels = gpu.ReadPixels({0, 0, source->width(), source->height()});
    std::vector<uint8_t> bytes;
    // Red 255, 0, 0 becomes 0, 255, 255. Alpha is set to 255 rather than inverted, which would
    // make an opaque picture transparent.
    for (const ByteColor& p : pixels)
      bytes.insert(bytes.end(), {uint8_t(255 - p.r), uint8_t(255 - p.g), uint8_t(255 - p.b), 255});
    // The bytes are laid out for the source's size but the rectangle is the destination's, so the
    // two must be equally large.
    destination->color().Upload({0, 0, destination->width(), destination->height()}, bytes);
    return true;
  }
  static void Describe(auto& type) {
    type.Named("StageProbe");
    type.Base(of<Component>);
  }
};

// Hears a camera's stages but draws no image effect.
class StageEar : public Component, public CameraStageListener {
 public:
  void OnPreRender(Camera& camera) override { stages.push_back(camera.sceneObject().name() + ".ear"); }
  static void Describe(auto& type) {
    type.Named("StageEar");
    type.Base(of<Component>);
  }
};

class CameraTest : public testing::Test {
 protected:
  void SetUp() override { stages.clear(); }
  void TearDown() override {
    // The window is static state: left set, it would make the next headless test draw into it.
    Camera::SetWindow(nullptr);
    World::Clear();
    ResetGlobals();
  }
  static Camera* Make(const char* name, float depth) {
    SceneObject* object = SceneObject::Create(name);
    auto* camera = object->AddComponent<Camera>();
    camera->depth = depth;
    object->AddComponent<StageProbe>();
    return camera;
  }
};

TEST_F(CameraTest, HeadlessFramesRunEveryStageOfEveryCameraByDepth) {
  // Created first but deeper, so it must come second: order follows depth, and one camera finishes
  // its stages before the next begins.
  Make("ui", 10);
  Camera* scene = Make("scene", -1);
  std::vector<std::string> heard;
  // The event belongs to the class, not to one camera, so a single handler hears both.
  Camera::onPreRender().Add([&](Camera& camera) { heard.push_back(camera.sceneObject().name()); });
  World::RunFrame(0.02);
  EXPECT_THAT(stages, ElementsAre("scene.cull", "scene.pre", "scene.post", "scene.image", "ui.cull", "ui.pre",
                                  "ui.post", "ui.image"));
  EXPECT_THAT(heard, ElementsAre("scene", "ui"));
  stages.clear();
  scene->SetEnabled(false);
  World::RunFrame(0.02);
  EXPECT_THAT(stages, ElementsAre("ui.cull", "ui.pre", "ui.post", "ui.image"));
  // Without a window the target size falls back to this fixed one, even for a disabled camera.
  EXPECT_EQ(scene->targetSize(), Vector2(1334, 750));
}

TEST_F(CameraTest, PointConversionsRoundTripAndRaysLeaveThroughThePoint) {
  Camera* camera = Make("main", 0);
  camera->transform().SetPosition({1, 2, -10});
  const Vector3 world(3, 1, 5);
  const Vector3 screen = camera->WorldToScreenPoint(world);
  // Screen z is the distance in front of the camera, 5 - (-10) = 15, and ScreenToWorldPoint needs
  // it to find the way back.
  EXPECT_NEAR(screen.z, 15, 1e-3f);
  const Vector3 back = camera->ScreenToWorldPoint(screen);
  EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f);
  // The centre of the screen looks straight ahead, along +z.
  const Ray ray = camera->ScreenPointToRay({667, 375});
  EXPECT_NEAR(glm::distance(ray.direction, kForward), 0, 1e-4f);
  camera->orthographic = true;
  // This is half the height of the view: with the camera at y = 2 the top edge is at 2 + 5 = 7.
  camera->orthographicSize = 5;
  EXPECT_NEAR(camera->WorldToViewportPoint({1, 7, 0}).y, 1, 1e-4f);  // 5 above the camera is the top
}

TEST_F(CameraTest, DrawsIntoTheWindowFrameThroughItsImageEffectsAndSavesTheLastFrame) {
  Camera::SetWindow(&OffscreenWindow());
  Camera* camera = Make("main", 0);
  camera->backgroundColor = {1, 0, 0, 1};
  camera->sceneObject().GetComponent<StageProbe>()->invert = true;
  World::RunFrame(0.02);
  const std::string path = ArtifactPath("camera_frame.png");
  Camera::SaveScreenshot(path);
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto image = DecodeImage(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, OffscreenWindow().width());
  // Cleared red, then inverted by the effect: cyan.
  EXPECT_EQ(std::vector<uint8_t>(image->pixels.begin(), image->pixels.begin() + 4),
            (std::vector<uint8_t>{0, 255, 255, 255}));
}

TEST_F(CameraTest, AFrameDrawnThroughImageEffectsIsKeptUnderTheOverlay) {
  Camera::SetWindow(&OffscreenWindow());
  Camera* camera = Make("main", 0);
  camera->backgroundColor = {1, 0, 0, 1};
  camera->sceneObject().GetComponent<StageProbe>()->invert = true;
  bool overlaid = false;
  // The hook draws nothing and only notes that it was given a context, so the pixel read below is
  // the camera's own.
  Camera::AddOverlayHook([&](DrawContext* draw) { overlaid = draw != nullptr; });
  World::RunFrame(0.02);
  EXPECT_TRUE(overlaid);
  GpuDevice& gpu = OffscreenGpu();
  gpu.SetTarget(OffscreenWindow().frame());
  const ByteColor pixel = gpu.ReadPixels({1, 1, 1, 1})[0];
  EXPECT_EQ((std::vector<int>{pixel.r, pixel.g, pixel.b}), (std::vector<int>{0, 255, 255}))
      << "the overlay lies over the camera's picture, not over black";
}

TEST_F(CameraTest, AListenerOfOtherStagesCostsTheImageEffectsNoCopy) {
  Camera::SetWindow(&OffscreenWindow());
  Camera* camera = Make("main", 0);
  camera->backgroundColor = {1, 0, 0, 1};
  camera->sceneObject().GetComponent<StageProbe>()->invert = true;
  camera->sceneObject()
      .AddComponent<StageEar>();  // after the effect: it used to pass the picture on by a copy
  GpuDevice& gpu = OffscreenGpu();
  // Counting starts here, so only this frame's draws are counted. The probe uploads its result
  // instead of drawing it, which leaves a copy as the only draw that could appear.
  gpu.ResetCounters();
  World::RunFrame(0.02);
  EXPECT_THAT(stages, testing::Contains("main.ear"));
  EXPECT_EQ(gpu.counters().draw_calls, 0) << "the effect writes the frame itself; nothing is copied after it";
  gpu.SetTarget(OffscreenWindow().frame());
  const ByteColor pixel = gpu.ReadPixels({1, 1, 1, 1})[0];
  EXPECT_EQ((std::vector<int>{pixel.r, pixel.g, pixel.b}), (std::vector<int>{0, 255, 255}));
}

TEST_F(CameraTest, AScreenshotWithNothingDrawnIsAnError) {
  // No window is set and no frame has run, so there is no picture to save.
  EXPECT_THROW(Camera::SaveScreenshot(ArtifactPath("none.png")), Error);
}

}  // namespace
}  // namespace ormo::engine
