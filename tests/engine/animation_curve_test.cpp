/*
 * Checks the data side of animation with no scene: curves sampled at a time, and clips asked which
 * events and how much root motion lie between two times. Expected values are worked out by hand
 * from short curves and clips. A clip keeps no play position of its own, so each call passes both
 * ends of the step.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/animation/clip.h"
#include "engine/animation/curve.h"

namespace ormo::engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, SamplesBetweenAndAroundItsKeys) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  AnimationCurve looped = line;
  looped.post_wrap = CurveWrap::Loop;
  AnimationCurve bounced = line;
  bounced.post_wrap = CurveWrap::PingPong;
  // The infinite slope after the first key holds its value until the next key's time.
  const AnimationCurve step({{0, 1, 0, kInf}, {1, 5, 0, 0}});
  const AnimationCurve eased = AnimationCurve::EaseInOut(0, 0, 1, 1);

  // Worked out: looping over 2 s takes 2.5 to 0.5, value 1; bouncing takes 3 back to 1, value 2.
  // The eased curve is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
  struct Case {
    const AnimationCurve& curve;
    float time;
    float expected;
  } cases[] = {
      {line, 1, 2},
      {line, -3, 0},
      {line, 9, 4},
      {looped, 2.5f, 1},
      {bounced, 3, 2},
      {step, 0.99f, 1},
      {step, 1, 5},
      {eased, 0.5f, 0.5f},
      {eased, 0.25f, 0.15625f},
      {line, std::nanf(""), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_EQ(AnimationCurve({{2, 7}}).Evaluate(-100), 7);
}

TEST(AnimationCurve, KeepsKeysInOrderAndRefusesTwoAtOneTime) {
  // Keys are sorted by time, and the one at an infinite time is dropped, which leaves two.
  AnimationCurve curve({{2, 20}, {0, 0}, {kInf, 1}});
  ASSERT_EQ(curve.length(), 2);
  EXPECT_EQ(curve.AddKey({1, 10}), 1);
  EXPECT_EQ(curve.AddKey({1, 99}), -1);
  // The index returned is the new one: times 0, 1, 2 become 1, 2, 3, so the moved key is now last.
  EXPECT_EQ(curve.MoveKey(0, {3, 30}), 2);
  EXPECT_EQ(curve.MoveKey(0, {2, 0}), -1) << "a key already stands at 2";
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 1);
  EXPECT_EQ(curve.keys()[2].value, 30);
  // Counted from the first key to the last, 3 - 1, and not from zero.
  EXPECT_EQ(curve.duration(), 2);
}

AnimationClip ClipWithEvents(bool loop) {
  AnimationClip clip;
  clip.length = 1;
  clip.loop = loop;
  // Given out of time order on purpose; the tests below expect them sorted.
  clip.SetEvents({{0.5f, "key", "hit"}, {0, "key", "start"}, {1, "key", "end"}});
  return clip;
}

// The end of the range counts and its start does not, unless fresh is set. Steps that follow on
// from each other thus meet an event on their border once.
std::vector<std::string> EventsBetween(const AnimationClip& clip, double from, double to, bool fresh) {
  std::vector<std::string> met;
  clip.ForEachEvent(from, to, fresh,
                    [&](const AnimationEvent& e, double) { met.push_back(e.string_parameter); });
  return met;
}

TEST(AnimationClip, MeetsEachEventOnceAlongItsPlay) {
  const AnimationClip once = ClipWithEvents(false);
  using ::testing::ElementsAre;
  EXPECT_THAT(EventsBetween(once, 0, 0.5, true), ElementsAre("start", "hit"));
  EXPECT_THAT(EventsBetween(once, 0, 0.5, false), ElementsAre("hit"))
      << "the start was met by the step before";
  EXPECT_THAT(EventsBetween(once, 0.5, 7, false), ElementsAre("end"))
      << "a clip that does not loop ends once";
  EXPECT_THAT(EventsBetween(once, 1, 3, false), ElementsAre());
}

TEST(AnimationClip, LongStepOfALoopMeetsEveryTurnInOrder) {
  const AnimationClip loop = ClipWithEvents(true);
  const std::vector<std::string> met = EventsBetween(loop, 0.75, 3.25, false);
  // At each whole second the turn's "end" comes before the next turn's "start"; the hits lie at
  // 1.5 and 2.5.
  EXPECT_THAT(met, ::testing::ElementsAre("end", "start", "hit", "end", "start", "hit", "end", "start"));

  std::vector<double> moments;
  loop.ForEachEvent(0, 1e9, true, [&](const AnimationEvent&, double at) { moments.push_back(at); });
  // Each turn has three events, so the limit on turns caps the calls; without it this step would
  // make about three billion.
  EXPECT_LE(moments.size(), 3u * AnimationClip::kMaxTurnsPerStep) << "a huge step is bounded";
  EXPECT_TRUE(std::is_sorted(moments.begin(), moments.end()));
}

TEST(AnimationClip, RootMotionAddsUpAcrossTurns) {
  AnimationClip walk;
  walk.length = 2;
  walk.loop = true;
  BoneTrack root;
  root.position[2] = AnimationCurve::Linear(0, 0, 2, 3);  // 1.5 units a second forward
  walk.tracks.push_back(root);

  Vector3 moved;
  Quaternion turned;
  // Both times lie 1 s into the clip, so comparing two samples would give 0. Going turn by turn
  // gives 1.5 + 3 + 3 + 1.5 = 9.
  walk.RootMotion(1, 7, moved, turned);
  EXPECT_NEAR(moved.z, 9, 1e-4f);
  EXPECT_NEAR(moved.x, 0, 1e-6f);

  walk.loop = false;
  // Motion stops at the clip's end, 2 s, so one second counts. The result replaces what was in
  // moved.
  walk.RootMotion(1, 7, moved, turned);
  EXPECT_NEAR(moved.z, 1.5f, 1e-4f) << "a clip that has ended moves no further";
}

}  // namespace
}  // namespace ormo::engine
