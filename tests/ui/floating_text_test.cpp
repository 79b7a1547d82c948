/*
 * Runs a damage number along its curves with fixed time steps and compares position, scale and
 * opacity with values worked out from those curves. Play places the text and enables the
 * component, frames advance it, and the end of the path or a switch-off disables it and reports
 * the id once. Positions are compared with the one read just after Play, because the starting
 * point depends on the projection of a world point through two cameras. The completion ids collect
 * in one list, so their order and number show any lost or repeated call.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "ui/floating/animation_text.h"
#include "ui_fixture.h"

namespace ormo::ui::test {
namespace {

using engine::AnimationCurve;
using testing::ElementsAre;

// Fifty frames make one second of game time, so the two-second path takes 100 frames.
constexpr float kStep = 0.02f;

// A scene camera looking along +z from z = -10, a UI camera over the canvas, and a damage number with one
// path of two seconds: 100 units right and 200 up, scaling from 1 to 3, fading from 1 to 0.
class FloatingTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::SceneObject* main = engine::SceneObject::Create("MainCamera");
    main->SetTag("MainCamera");
    scene = main->AddComponent<engine::Camera>();
    main->transform().SetPosition({0, 0, -10});
    auto* ui = engine::SceneObject::Create("UICamera")->AddComponent<engine::Camera>();
    ui->orthographic = true;
    // Half the screen's height. Together with the position at the screen's middle, it makes one
    // world unit of this camera equal one pixel.
    ui->orthographicSize = 375;
    ui->transform().SetPosition({667, 375, -100});

    list = engine::SceneObject::Create("Paths")->AddComponent<AnimationTextCurveList>();
    AnimationTextCurve path;
    path.time = 2;
    // The curves run from 0 to 1 over the whole path, whatever its duration: after one of the two
    // seconds they are read at 0.5.
    path.posX = AnimationCurve::Linear(0, 0, 1, 100);
    path.posY = AnimationCurve::Linear(0, 0, 1, 200);
    path.scale = AnimationCurve::Linear(0, 1, 1, 3);
    path.alpha = AnimationCurve::Linear(0, 1, 1, 0);
    list->curves = {path};

    label = Add<engine::Text>("Damage");
    // The component disables itself here because its fields are still empty. They are filled in
    // below, and Play is what enables it again.
    text = label->sceneObject().AddComponent<AnimationText>();
    EXPECT_FALSE(text->enabled()) << "without cameras it switches itself off at once";
    text->m_UICamera = ui;
    text->m_CurveList = list;
    Frame(kStep);  // the canvas takes the screen
  }
  void Play(Vector3 at, double id = 7) {
    text->Play(at, id, 4, [this](double done) { completed.push_back(done); });
  }
  Vector3 Local() const { return label->transform().localPosition(); }

  engine::Camera* scene = nullptr;
  AnimationTextCurveList* list = nullptr;
  engine::Text* label = nullptr;
  AnimationText* text = nullptr;
  std::vector<double> completed;
};

TEST_F(FloatingTextTest, APathRunsOnGameTimeAndCompletesOnceWithTheId) {
  Play({1, 0, 0});
  ASSERT_TRUE(text->enabled());
  const Vector3 born = Local();
  EXPECT_GT(born.x, 0);
  EXPECT_EQ(born.z, 0);
  EXPECT_FLOAT_EQ(label->color().a, 1);

  Frames(50, kStep);  // one second: half the path
  EXPECT_NEAR(Local().x - born.x, 50, 1e-2);
  EXPECT_NEAR(Local().y - born.y, 100, 1e-2);
  EXPECT_NEAR(label->transform().localScale().x, 2, 1e-4);
  // The opacity falls by 0.01 per frame, so this tolerance accepts a value that is one frame
  // behind.
  EXPECT_NEAR(label->color().a, 0.5f, 0.011f);
  EXPECT_TRUE(completed.empty());

  // After 99 frames the path stands at 1.98 s and must still run; the next frame completes the two
  // seconds.
  Frames(49, kStep);
  EXPECT_TRUE(text->enabled());
  Frame(kStep);
  EXPECT_FALSE(text->enabled()) << "two seconds: the end";
  EXPECT_THAT(completed, ElementsAre(7));
  text->SetEnabled(true);
  text->SetEnabled(false);
  EXPECT_THAT(completed, ElementsAre(7)) << "a run without Play has no completion";
}

TEST_F(FloatingTextTest, PausedGameTimePausesThePath) {
  Play({1, 0, 0});
  Frames(10, kStep);
  const Vector3 at = Local();
  engine::Time::SetTimeScale(0);
  Frames(20, kStep);
  EXPECT_EQ(Local(), at);
  // The time scale is global, so it is put back before the test ends.
  engine::Time::SetTimeScale(1);
}

TEST_F(FloatingTextTest, SparseEffectTypesFadeOnEveryThirdFrameAndNoneFallsBelowTheFloor) {
  // The opacity would reach 0 halfway, after 50 frames. The 60 frames below go past that point, so
  // the floor is really reached, but stay under the 100 of the path, so the run is still on.
  list->curves[0].alpha = AnimationCurve::Linear(0, 1, 0.5f, 0);
  for (int type : {2, 4}) {
    text->Play({1, 0, 0}, 1, type, nullptr);
    std::vector<int> changed;
    float last = label->color().a;
    for (int i = 0; i < 60; ++i) {
      Frame(kStep);
      // The number of each frame on which the opacity changed is kept, since the rule for type 2
      // depends on the global frame count and not on the frames since Play.
      if (label->color().a != last) changed.push_back(engine::Time::frameCount());
      last = label->color().a;
      EXPECT_GE(last, AnimationText::kLeastAlpha - 1e-6f);
    }
    EXPECT_FLOAT_EQ(last, AnimationText::kLeastAlpha);
    ASSERT_FALSE(changed.empty());
    for (int frame : changed) {
      if (type == 2) {
        EXPECT_EQ(frame % 3, 0) << "type 2 changed its opacity on frame " << frame;
      }
    }
    if (type == 4) {
      EXPECT_GE(changed.size(), 20u) << "type 4 fades on every frame";
    }
    text->SetEnabled(false);
  }
}

// The sign of the local x at birth chooses the direction. Halfway, the curve gives 50, which is
// applied as -50, while y still rises by 100.
TEST_F(FloatingTextTest, ATextBornLeftOfItsParentMirrorsItsXPath) {
  Play({-1, 0, 0});
  const Vector3 born = Local();
  ASSERT_LT(born.x, 0);
  Frames(50, kStep);
  EXPECT_NEAR(Local().x - born.x, -50, 1e-2);
  EXPECT_NEAR(Local().y - born.y, 100, 1e-2);
}

TEST_F(FloatingTextTest, KeepingTheBornPositionFollowsTheWorldPointWhenTheCameraMoves) {
  for (bool keep : {true, false}) {
    text->m_KeepBornPosition = keep;
    // The second pass needs the camera back at its start, since the first one moved it.
    scene->transform().SetPosition({0, 0, -10});
    Play({1, 0, 0});
    Frames(5, kStep);
    const Vector3 before = Local();
    scene->transform().SetPosition({1, 0, -10});
    Frame(kStep);
    const float drift = Local().x - before.x;
    if (keep) {
      EXPECT_LT(drift, -10) << "the point moved left on the screen";
    } else {
      // One frame is 0.02 of 2 seconds, 1/100 of the path, so x advances by 1 of its 100 units.
      EXPECT_NEAR(drift, 100 * kStep / 2, 1e-2) << "only the path moves it";
    }
    text->SetEnabled(false);
  }
}

TEST_F(FloatingTextTest, SwitchingOffEarlyCompletesOnceAndACompletionMayPlayAgain) {
  Play({1, 0, 0}, 3);
  Frames(3, kStep);
  text->SetEnabled(false);
  EXPECT_THAT(completed, ElementsAre(3));
  text->SetEnabled(false);
  EXPECT_THAT(completed, ElementsAre(3));

  // A completion that starts the next run at once keeps that run's own completion.
  text->Play({1, 0, 0}, 4, 4, [this](double done) {
    completed.push_back(done);
    Play({1, 0, 0}, 5);
  });
  text->SetEnabled(false);
  EXPECT_THAT(completed, ElementsAre(3, 4));
  // The text is enabled although it was just switched off, because the completion called Play
  // inside that call.
  EXPECT_TRUE(text->enabled());
  text->SetEnabled(false);
  EXPECT_THAT(completed, ElementsAre(3, 4, 5));
}

// A run that cannot start still reports its id, so a caller waiting for the completion is not left
// hanging. The cases are no UI camera, a path of zero duration and an empty path list.
TEST_F(FloatingTextTest, AMissingCameraOrPathEndsTheRunAtOnce) {
  text->m_UICamera = nullptr;
  Play({1, 0, 0}, 1);
  EXPECT_FALSE(text->enabled());
  EXPECT_THAT(completed, ElementsAre(1));

  text->m_UICamera = engine::SceneObject::Find("UICamera")->GetComponent<engine::Camera>();
  list->curves[0].time = 0;
  Play({1, 0, 0}, 2);
  EXPECT_FALSE(text->enabled()) << "a path without a duration ends at once";
  list->curves.clear();
  Play({1, 0, 0}, 3);
  EXPECT_THAT(completed, ElementsAre(1, 2, 3));

  list->curves.push_back({2});
  Play({1, 0, 0}, 4);
  ASSERT_TRUE(text->enabled());
  // The camera disappears in the middle of a run, so the check has to be made on each frame and
  // not only in Play.
  engine::DestroyImmediate(&scene->sceneObject());
  Frame(kStep);
  EXPECT_FALSE(text->enabled()) << "the scene camera went away";
  EXPECT_THAT(completed, ElementsAre(1, 2, 3, 4));
}

// The start object wins over the point given to Play: the text starts from x = -2 and not from 1,
// which puts it left of its parent.
TEST_F(FloatingTextTest, AStartObjectGivesTheStartPoint) {
  engine::SceneObject* target = engine::SceneObject::Create("Target");
  target->transform().SetPosition({-2, 0, 0});
  text->m_StartSceneObject = target;
  Play({1, 0, 0});
  EXPECT_EQ(text->m_StartWorldPos, Vector3(-2, 0, 0));
  EXPECT_LT(Local().x, 0);
}

}  // namespace
}  // namespace ormo::ui::test
