/*
 * Drives the state machine alone, without a scene: tests start or fade into states, advance time
 * with Update() and read back states, events, changes, pose and root motion. All use one small
 * controller of three states whose lengths and event times make the expected numbers easy to work
 * out. Events and state changes gather in outputs() until a test clears them, so several tests
 * clear first to leave out what came earlier. The pose is computed separately, by EvaluatePose()
 * after an update.
 */
#include <gmock/gmock.h>

#include <memory>

#include "engine/animation/state_machine.h"

namespace ormo::engine {
namespace {

using ::testing::ElementsAre;

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationEvent> events = {}) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->SetEvents(std::move(events));
  return clip;
}

// idle loops (1 s, "step" at 0.5), run loops (2 s, "foot" at 0 and 1, moves the root and the arm), die
// plays once (1 s, "end" at its end) and goes back to idle when "Revive" is 1.
std::shared_ptr<AnimatorController> Controller() {
  auto idle = Clip("idle", 1, true, {{0.5f, "key", "step"}});
  auto run = Clip("run", 2, true, {{0, "key", "foot"}, {1, "key", "foot"}});
  // The root track has no path and moves 2 units a second. It feeds root motion and is not listed
  // among the controller's bones.
  BoneTrack root, arm;
  root.position[2] = AnimationCurve::Linear(0, 0, 2, 4);
  arm.path = "Body/Arm";
  arm.position[0] = AnimationCurve::Constant(0, 2, 10);
  run->tracks = {root, arm};
  auto die = Clip("die", 1, false, {{1, "key", "end"}});

  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Revive", AnimatorParameterType::Int}};
  AnimatorLayer base;
  base.name = "Base";
  base.states = {{"idle", idle}, {"run", run}, {"die", die}};
  // Waits for an exit time as well as for the condition added below; one alone does not start it.
  AnimatorTransition back{"idle", true, 1, 0.5f};
  back.conditions = {{"Revive", ConditionMode::Equals, 1}};
  base.states[2].transitions.push_back(back);
  controller->layers = {base};
  // Called last, when states and transitions are complete.
  controller->Prepare();
  return controller;
}

std::vector<std::string> TakeEvents(AnimatorStateMachine& machine) {
  std::vector<std::string> names;
  // The names are copied out before the clear, which also drops the recorded state changes.
  for (const FiredAnimationEvent& fired : machine.outputs().events)
    names.push_back(fired.event->string_parameter);
  machine.outputs().clear();
  return names;
}

TEST(AnimatorStateMachine, UnknownStateChangesNothing) {
  AnimatorStateMachine machine(Controller());
  EXPECT_FALSE(machine.HasState(0, AnimatorHash("fly")));
  EXPECT_FALSE(machine.CrossFade(AnimatorHash("fly"), 0.1f));
  // The state exists but layer 3 does not, which fails in the same way as an unknown name.
  EXPECT_FALSE(machine.Play(AnimatorHash("idle"), 3));
  EXPECT_TRUE(machine.CurrentState(0).IsNamed("idle"));
  EXPECT_FALSE(machine.IsInTransition(0));

  // A machine without a controller takes updates and calls, and reports a state whose hash is 0.
  AnimatorStateMachine empty;
  empty.Update(1);
  EXPECT_FALSE(empty.Play(AnimatorHash("idle")));
  EXPECT_EQ(empty.CurrentState(0).short_name_hash, 0);
}

TEST(AnimatorStateMachine, NormalisedCrossFadeTakesAShareOfTheSourceAndStartsAtTheOffset) {
  AnimatorStateMachine machine(Controller());
  machine.Play(AnimatorHash("run"));
  machine.Update(0.1f);
  // The fade lasts 0.5 s, so it is still on after 0.4 s and over after 0.51 s. Die starts at 0.5
  // and plays 0.51 of its one second, which gives 1.01: the time runs on past 1 though the clip
  // does not loop.
  ASSERT_TRUE(machine.CrossFade(AnimatorHash("die"), 0.25f, 0, 0.5f));  // 0.25 of run's 2 s
  EXPECT_TRUE(machine.IsInTransition(0));
  EXPECT_NEAR(machine.NextState(0).normalized_time, 0.5f, 1e-6f);
  machine.Update(0.4f);
  EXPECT_TRUE(machine.IsInTransition(0));
  machine.Update(0.11f);
  EXPECT_FALSE(machine.IsInTransition(0));
  EXPECT_TRUE(machine.CurrentState(0).IsNamed("die"));
  EXPECT_NEAR(machine.CurrentState(0).normalized_time, 1.01f, 1e-5f);
}

TEST(AnimatorStateMachine, FixedTimeCrossFadeCountsSeconds) {
  AnimatorStateMachine machine(Controller());
  // Both numbers are seconds here: starting 1.5 s into run's 2 s is 0.75 of it. With -1 for the
  // layer the fade shows up on layer 0.
  machine.FixedTimeCrossFade(AnimatorHash("run"), 0.3f, -1, 1.5f);
  EXPECT_NEAR(machine.NextState(0).normalized_time, 0.75f, 1e-6f);
  machine.Update(0.29f);
  EXPECT_TRUE(machine.IsInTransition(0));
  machine.Update(0.02f);
  EXPECT_TRUE(machine.CurrentState(0).IsNamed("run"));
}

TEST(AnimatorStateMachine, EventsOfBothFadingStatesArriveInTimeOrderAndNoneIsLost) {
  AnimatorStateMachine machine(Controller());
  machine.Update(0.25f);
  machine.outputs().clear();
  // idle is at 0.25 s: its "step" comes at 0.5, 0.25 s into the step; run starts at its "foot".
  machine.FixedTimeCrossFade(AnimatorHash("run"), 5);
  machine.Update(1.5f);
  // Counted from the start of the step, run's foot comes at 0 and 1 s and idle's step at 0.25 and
  // 1.25 s. The fade lasts 5 s, so both states are live throughout.
  EXPECT_THAT(TakeEvents(machine), ElementsAre("foot", "step", "foot", "step"));

  // Ends the unfinished fade, so that only idle's events are counted below.
  machine.Play(AnimatorHash("idle"), 0, 0);
  machine.outputs().clear();
  machine.Update(10);  // a long frame: every turn's event
  EXPECT_EQ(TakeEvents(machine).size(), 10u);
}

TEST(AnimatorStateMachine, SpeedScalesTimeAndZeroHaltsEvents) {
  AnimatorStateMachine machine(Controller());
  // At speed 0 the state is entered but its time does not move, which holds back even an event at
  // time 0.
  machine.speed = 0;
  machine.Play(AnimatorHash("run"), 0, 0);
  machine.Update(5);
  EXPECT_TRUE(TakeEvents(machine).empty()) << "not even run's event at its start";
  machine.Play(AnimatorHash("idle"), 0, 0);
  EXPECT_EQ(machine.CurrentState(0).normalized_time, 0);
  machine.speed = 2;
  // 0.3 s at double speed is 0.6 of idle's one second, just past its event at 0.5.
  machine.Update(0.3f);
  EXPECT_THAT(TakeEvents(machine), ElementsAre("step"));
  EXPECT_NEAR(machine.CurrentState(0).normalized_time, 0.6f, 1e-6f);
}

TEST(AnimatorStateMachine, ReportsStatesEnteredAndLeft) {
  AnimatorStateMachine machine(Controller());
  // Drops what was reported before the fade, so that only its own changes are compared.
  machine.outputs().clear();
  machine.CrossFade(AnimatorHash("run"), 0.5f);
  machine.Update(1);
  std::vector<std::pair<int, bool>> changes;
  for (const AnimatorStateChange& change : machine.outputs().changes)
    changes.emplace_back(change.state, change.entered);
  // Run (state 1) is entered when the fade begins and idle (state 0) is left when it ends, 0.5 s
  // later and within the same update.
  EXPECT_THAT(changes, ElementsAre(std::pair(1, true), std::pair(0, false)));
}

TEST(AnimatorStateMachine, TakesATransitionOnceExitTimeAndConditionHold) {
  AnimatorStateMachine machine(Controller());
  machine.Play(AnimatorHash("die"));
  // Takes die past its exit time while the condition fails, so the transition has to stay open for
  // later.
  machine.Update(2);
  EXPECT_THAT(TakeEvents(machine), ElementsAre("end"));
  EXPECT_TRUE(machine.CurrentState(0).IsNamed("die")) << "Revive is still 0";
  machine.SetInteger(AnimatorHash("Revive"), 1);
  // A tiny step is enough, because an exit time that has already passed still counts.
  machine.Update(0.01f);
  EXPECT_TRUE(machine.IsInTransition(0));
  EXPECT_TRUE(machine.NextState(0).IsNamed("idle"));
  // Taking the transition does not use up the value, and a parameter that does not exist reads as
  // 0.
  EXPECT_EQ(machine.GetInteger(AnimatorHash("Revive")), 1);
  EXPECT_EQ(machine.GetInteger(AnimatorHash("Missing")), 0);
}

TEST(AnimatorStateMachine, BlendsPoseAndRootMotionAcrossAFade) {
  AnimatorStateMachine machine(Controller());
  ASSERT_THAT(machine.controller()->bones(), ElementsAre("Body/Arm"));
  // Idle has no track for this bone, so its share of a blend comes from the rest pose. Slot 0
  // belongs to the first entry of bones().
  machine.rest_pose()[0].position = Vector3(2, 0, 0);
  machine.Play(AnimatorHash("run"));
  machine.Update(0.5f);
  // Half a second of run at 2 units a second.
  EXPECT_NEAR(machine.delta_position().z, 1, 1e-5f);
  machine.EvaluatePose();
  EXPECT_NEAR(machine.pose()[0].position.x, 10, 1e-5f);

  machine.FixedTimeCrossFade(AnimatorHash("idle"), 1);
  machine.Update(0.5f);
  machine.EvaluatePose();
  // Halfway through the one-second fade both weights are 0.5, so 10 and 2 blend to 6.
  EXPECT_NEAR(machine.pose()[0].position.x, 6, 1e-4f) << "halfway from run's 10 to idle's rest pose of 2";
  // Covers the last update only: run moved 1 unit in it and is weighted by the fade as it stands
  // after the step, while idle adds nothing.
  EXPECT_NEAR(machine.delta_position().z, 0.5f, 1e-5f) << "half of run's root motion";
}

}  // namespace
}  // namespace ormo::engine
