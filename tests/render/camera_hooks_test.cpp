// The render-stage hooks over real frames: the fixed event once per frame whatever the number of fixed
// steps, then cull and frame-end for each hooked camera in render order, once per camera however many
// hookers it carries, and handlers that another thread adds while the main thread raises.
#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/time.h"
#include "render/hooks/qv_camera_render_hooker.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kFixedStep = 0.02;

// Counts the engine's fixed steps, so that a frame's events can be checked against them.
struct FixedSteps : engine::Component {
  int count = 0;
  void FixedStep() override { ++count; }
  static void Describe(auto& type) {
    type.Named("CameraHooksTestFixedSteps");
    type.Base(engine::of<engine::Component>);
  }
};

class CameraHooksTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::Time::SetFixedDeltaTime(float(kFixedStep));
    QvCameraRenderHooker::fixedEvent().Add([this] { journal.emplace_back("fixed"); });
    QvCameraRenderHooker::cullEvent().Add([this] { journal.emplace_back("cull"); });
    QvCameraRenderHooker::frameEndEvent().Add([this] { journal.emplace_back("end"); });
    steps = engine::SceneObject::Create("Steps")->AddComponent<FixedSteps>();
  }
  static engine::Camera* HookedCamera(const char* name, float depth, int hookers = 1) {
    engine::Camera* camera = engine::SceneObject::Create(name)->AddComponent<engine::Camera>();
    camera->depth = depth;
    for (int i = 0; i < hookers; ++i) camera->sceneObject().AddComponent<QvCameraRenderHooker>();
    return camera;
  }
  // One frame's events; `fixedSteps` tells how many fixed steps the engine took in it.
  std::vector<std::string> Frame(double dt, int* fixedSteps = nullptr) {
    journal.clear();
    const int before = steps->count;
    engine::World::RunFrame(dt);
    if (fixedSteps) *fixedSteps = steps->count - before;
    return journal;
  }

  std::vector<std::string> journal;
  FixedSteps* steps = nullptr;
};

TEST_F(CameraHooksTest, EachFrameRaisesFixedOnceThenCullAndEndPerHookedCamera) {
  EXPECT_EQ(QvCameraRenderHooker::stage(), QvCameraRenderHooker::EStage::EndOfFrame);
  HookedCamera("SceneCamera", 0, /*hookers=*/2);
  HookedCamera("UICamera", 1);
  engine::SceneObject::Create("Plain")->AddComponent<engine::Camera>()->depth = 2;
  Frame(3 * kFixedStep);

  int taken = 0;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_THAT(Frame(3 * kFixedStep, &taken), ElementsAre("fixed", "cull", "end", "cull", "end"));
    EXPECT_EQ(taken, 3) << "three fixed steps, one fixed event";
  }
  EXPECT_EQ(QvCameraRenderHooker::stage(), QvCameraRenderHooker::EStage::EndOfFrame);
}

TEST_F(CameraHooksTest, WithoutCamerasTheEndOfFrameStillReArmsTheFixedEvent) {
  engine::SceneObject::Create("Hooks")->AddComponent<QvCameraRenderHooker>();
  int taken = 0, with = 0, without = 0;
  for (int frame = 0; frame < 12; ++frame) {
    const std::vector<std::string> events = Frame(kFixedStep / 3, &taken);
    if (taken > 0) {
      ++with;
      EXPECT_THAT(events, ElementsAre("fixed"));
    } else {
      ++without;
      EXPECT_THAT(events, IsEmpty()) << "no fixed step in this frame";
    }
  }
  EXPECT_GT(with, 2);
  EXPECT_GT(without, 2);
}

TEST_F(CameraHooksTest, HandlersAddedFromAnotherThreadAreNeverLost) {
  HookedCamera("SceneCamera", 0);
  constexpr int kHandlers = 200;
  std::array<std::atomic<int>, kHandlers> calls{};
  std::atomic<bool> added{false};
  std::thread adder([&] {
    for (int i = 0; i < kHandlers; ++i) QvCameraRenderHooker::cullEvent().Add([&calls, i] { ++calls[i]; });
    added = true;
  });
  while (!added) engine::World::RunFrame(kFixedStep);
  adder.join();
  engine::World::RunFrame(kFixedStep);
  for (int i = 0; i < kHandlers; ++i) EXPECT_GE(calls[i].load(), 1) << "handler " << i;
}

}  // namespace
}  // namespace ormo::render
