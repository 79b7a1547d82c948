/*
 * Steps the world in tenths of a second and compares tweened values with ones worked out by hand.
 * The fixture sets the clock step and spends the first frame before a test begins, so N further
 * frames mean N tenths of tween time. One test follows easing, delay and loops, one the ways a
 * tween can end early, and one the timeline of a sequence.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/tween/tween.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;

class TweenTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::SetFixedStep(0.1);
    Frames(1);  // the first frame of a run has no length
  }
  void TearDown() override {
    Time::SetFixedStep(0);
    World::Clear();
    ResetGlobals();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::RunFrame(0.1);
  }
  float value = 0;
  // The tween reads its start from value and writes back to it, so two live ones would overwrite
  // each other. The tests end one before they start the next.
  std::shared_ptr<Tween> FloatTo(float end, float duration) {
    return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

TEST_F(TweenTest, EasingDelayLoopsAndCompletion) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  // Easing out by a square gives 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.5f), 0.75f);  // the default eases out
  // Whatever these curves do in between, they have to start at 0 and end at 1, or a finished tween
  // would miss its end value.
  for (Ease ease : {Ease::InQuad, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce, Ease::InOutExpo}) {
    EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5f);
  }
  int completed = 0;
  auto tween = FloatTo(10, 1)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnComplete([&] { ++completed; });
  Frames(5);  // the delay, and the first step that starts it
  EXPECT_NEAR(value, 0, 1e-4f);
  Frames(5);
  EXPECT_NEAR(value, 5, 1e-3f);
  // Delay and run take 15 frames together; the sixteenth shows that completion is not reported
  // twice.
  Frames(6);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween->IsActive());

  // Back and forth twice: out and home again.
  value = 0;
  int steps = 0;
  FloatTo(4, 1)->SetEase(Ease::Linear)->SetLoops(2, Tween::LoopType::BackAndForth)->OnLoopDone([&] {
    ++steps;
  });
  Frames(16);
  // The second loop is 0.6 through on its way from 4 to 0, which leaves 4 * (1 - 0.6).
  EXPECT_NEAR(value, 1.6f, 1e-3f);  // 1.6 s in: on the way back
  Frames(10);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_EQ(steps, 2);
  // Adding up: each loop goes on from the last end.
  value = 1;
  // A loop adds the distance from 1 to 2, so three of them end at 1 + 3 = 4, not at 2.
  FloatTo(2, 1)->SetEase(Ease::Linear)->SetLoops(3, Tween::LoopType::Incremental);
  Frames(40);
  EXPECT_FLOAT_EQ(value, 4);
}

TEST_F(TweenTest, KilledWithItsTargetOrByHandAndCompletedOnRequest) {
  SceneObject* object = SceneObject::Create("moved");
  auto move = Tween::MoveLocal(&object->transform(), {10, 0, 0}, 1)->SetEase(Ease::Linear);
  int killed = 0;
  move->OnRemoved([&] { ++killed; });
  Frames(5);
  EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-3f);
  // The tween was made from the transform, yet it is found through the object that owns it.
  EXPECT_EQ(Tween::KillTarget(object), 1);
  EXPECT_EQ(killed, 1);
  // Long enough to have reached 10, had the killed tween gone on.
  Frames(5);
  EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-3f);

  auto scale = Tween::ScaleUniform(&object->transform(), 2, 1);
  Destroy(object);
  Frames(2);
  EXPECT_FALSE(scale->IsActive());

  auto fill = FloatTo(3, 5);
  int done = 0;
  fill->OnComplete([&] { ++done; });
  // Jumps to the end value and calls back at once, without a frame in between.
  fill->Complete();
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(fill->IsActive());
  FloatTo(9, 5);
  // A count of one also shows that the earlier tweens of this test are gone.
  EXPECT_EQ(Tween::KillAll(), 1);
  EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenTest, SequencesAppendJoinInsertWaitAndCallBack) {
  std::vector<std::string> log;
  float a = 0, b = 0;
  auto to = [](float& target, float end, float duration) {
    return Tween::To<float>([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
        ->SetEase(Ease::Linear);
  };
  auto sequence = Tween::MakeSequence();
  // The timeline in seconds: a rises from 0 to 1 while b, joined to the same start, is done at
  // 0.5; the wait lasts until 1.5, where the callback fires; a falls back until 2.5. The inserted
  // tween sits at 0.2 and has no length, so its setter has to run exactly once.
  sequence->Append(to(a, 1, 1))
      ->Join(to(b, 2, 0.5f))
      ->AppendWait(0.5f)
      ->AppendCallback([&] { log.push_back("middle"); })
      ->Append(to(a, 0, 1))
      ->Insert(0.2f, Tween::To<float>([] { return 0.f; }, [&](float) { log.push_back("inserted"); }, 1, 0));
  sequence->OnComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(sequence->duration(), 2.5f);
  Frames(5);  // 0.5 s in
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_NEAR(b, 2, 1e-3f);
  EXPECT_THAT(log, ElementsAre("inserted"));
  Frames(10);  // 1.5 s: past the pause and the callback, starting back from 1
  EXPECT_NEAR(a, 1, 1e-3f);
  EXPECT_THAT(log, ElementsAre("inserted", "middle"));
  // Two seconds in, the way back is half done.
  Frames(5);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  Frames(10);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_THAT(log, ElementsAre("inserted", "middle", "done"));
  EXPECT_FALSE(sequence->IsActive());
}

}  // namespace
}  // namespace ormo::engine
