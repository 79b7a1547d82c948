/*
 * Runs animators inside a real world, frame by frame, and checks what reaches the scene: events
 * called on components by method name, state hooks, poses of child nodes and root motion. The
 * fixture builds one hero with a controller of three states, and the components and hooks write
 * what they hear into a shared journal. Tests start a state, run frames and then read the journal
 * or the transforms.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

using ::testing::ElementsAre;

// Shared by types that have no link to the fixture; SetUp() empties it for each test.
std::vector<std::string> journal;

// The names given in Describe() are the ones that the clips' events carry, so a rename has to be
// made in both places.
class KeyReceiver : public Component {
 public:
  bool destroy_on_hit = false;
  void key(std::string text) {
    journal.push_back("key " + text);
    // The entry is written first and no member is touched afterwards, since this component goes
    // away with its object.
    if (destroy_on_hit && text == "hit") DestroyImmediate(&sceneObject());
  }
  void footstep(std::string) { journal.push_back("footstep"); }
  static void Describe(auto& type) {
    type.Named("KeyReceiver");
    type.Base(of<Component>);
    type.Method("key", &KeyReceiver::key);
    type.Method("footstep", &KeyReceiver::footstep);
  }
};

// Writes its object's name when a footstep arrives.
class Walker : public Component {
 public:
  void footstep(std::string) { journal.push_back(sceneObject().name()); }
  static void Describe(auto& type) {
    type.Named("Walker");
    type.Base(of<Component>);
    type.Method("footstep", &Walker::footstep);
  }
};

// Attached through its name in the layer's behaviours. It tells attack from other states, so a
// hook called for the wrong state would show up in the journal.
class StateProbe : public StateHook {
 public:
  void OnStateEnter(Animator&, const StateProgress& state, int) override {
    journal.push_back(state.IsNamed("attack") ? "enter attack" : "enter other");
  }
  void OnStateExit(Animator&, const StateProgress& state, int) override {
    journal.push_back(state.IsNamed("attack") ? "exit attack" : "exit other");
  }
  static void Describe(auto& type) {
    type.Named("StateProbe");
    type.Base(of<StateHook>);
  }
};

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationEvent> events) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->SetEvents(std::move(events));
  return clip;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    // The controller refers to the hook by a string only, so the type has to be registered for
    // that name to lead to it.
    ClassInfo::Register(ClassOf<StateProbe>());
    auto idle = Clip("idle", 1, true, {{0.5f, "footstep"}});
    // The "end" event sits exactly at the clip's length, the moment that a step past the end could
    // miss.
    auto attack = Clip("attack", 1, false, {{0.3f, "key", "hit"}, {1, "key", "end"}});
    BoneTrack arm;
    arm.path = "Body/Arm";
    // Slots 1 and 3 are y and w of a quaternion. They hold the sine and cosine of half the angle,
    // so 0.5 means a turn of 1 radian, or 57.2958 degrees, about y.
    arm.rotation[1] = AnimationCurve::Constant(0, 1, std::sin(0.5f));
    arm.rotation[3] = AnimationCurve::Constant(0, 1, std::cos(0.5f));
    attack->tracks.push_back(arm);
    auto walk = Clip("walk", 1, true, {});
    // A track with no path stands for the root: 2 units forward in the clip's one second.
    BoneTrack root;
    root.position[2] = AnimationCurve::Linear(0, 0, 1, 2);
    walk->tracks.push_back(root);

    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    // Idle comes first and is where an animator begins; the crowd test relies on that, as it never
    // calls Play().
    base.states = {{"idle", idle}, {"attack", attack}, {"walk", walk}};
    base.states[1].behaviours = {"StateProbe"};
    controller->layers = {base};
    // Called once the layers are in place and before an animator gets the controller.
    controller->Prepare();
    asset = Asset::Make<AnimatorControllerAsset>("Hero");
    asset->controller = controller;

    hero = SceneObject::Create("hero");
    // The names Body and Arm must match the track's path, which starts below the animator's own
    // object.
    SceneObject* body = SceneObject::Create("Body");
    body->transform().SetParent(&hero->transform());
    arm_bone = SceneObject::Create("Arm");
    arm_bone->transform().SetParent(&body->transform());
    receiver = hero->AddComponent<KeyReceiver>();
    animator = hero->AddComponent<Animator>();
    animator->SetController(asset);
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static void Frames(int count, double seconds = 0.02) {
    for (int i = 0; i < count; ++i) World::RunFrame(seconds);
  }

  AnimatorControllerAsset* asset = nullptr;
  SceneObject* hero = nullptr;
  SceneObject* arm_bone = nullptr;
  KeyReceiver* receiver = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsArriveOnceInOrderAtAnyFrameRate) {
  Time::SetMaximumDeltaTime(5);  // a 2 s frame counts in full
  for (const double step : {0.016, 0.1, 2.0}) {
    journal.clear();
    animator->CrossFade(Animator::StringToHash("attack"), 0.1f);
    // Enough frames to pass the clip's one second: 94 of 0.016 s, or a single one of 2 s. From the
    // second round on, attack is faded into while it is already the current state and has to start
    // over.
    Frames(static_cast<int>(1.5 / step) + 1, step);
    std::vector<std::string> keys;
    // Footsteps and hook entries land in the same journal and are left out here.
    for (const auto& line : journal)
      if (line.starts_with("key")) keys.push_back(line);
    EXPECT_THAT(keys, ElementsAre("key hit", "key end")) << "frames of " << step << " s";
  }
}

TEST_F(AnimatorTest, StateHooksHearEntryAndExit) {
  animator->CrossFade(Animator::StringToHash("attack"), 0.2f);
  Frames(2);
  // Only 0.04 s of the 0.2 s fade have run, so attack is left before it was fully in. It must
  // still get one entry and one exit.
  animator->CrossFade(Animator::StringToHash("idle"), 0.1f);
  Frames(10);
  std::vector<std::string> hooks;
  for (const auto& line : journal)
    if (line.starts_with("enter") || line.starts_with("exit")) hooks.push_back(line);
  EXPECT_THAT(hooks, ElementsAre("enter attack", "exit attack"));
  EXPECT_EQ(animator->GetBehaviours<StateProbe>().size(), 1u);
}

TEST_F(AnimatorTest, PosesTheNodesBelowIt) {
  animator->Play(Animator::StringToHash("attack"));
  Frames(1);
  EXPECT_NEAR(arm_bone->transform().localEulerAngles().y, 57.2958f, 1e-2f);
  animator->visible = false;
  animator->cullingMode = AnimatorCullingMode::PoseOnlyWhenSeen;
  // The turn is taken off by hand; a frame that wrote the pose would bring the 57 degrees back.
  arm_bone->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
  Frames(1);
  EXPECT_NEAR(arm_bone->transform().localEulerAngles().y, 0, 1e-3f) << "unseen: states run, nodes are left";
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectUnlessTakenOver) {
  animator->applyRootMotion = true;
  animator->Play(Animator::StringToHash("walk"));
  hero->transform().SetRotation(Euler(0, 90, 0));  // walking forward is now +x
  // Fifty frames of 0.02 s play the clip once, for 2 units. The tolerance of 0.05 leaves room for
  // about one frame's share, 0.04.
  Frames(50);
  EXPECT_NEAR(hero->transform().position().x, 2, 0.05f);
  EXPECT_NEAR(hero->transform().position().z, 0, 1e-3f);

  Vector3 proposed{0};
  // With this callback set the animator only proposes a position. It is the old one plus a frame's
  // motion: 2 units a second for 0.02 s is 0.04.
  animator->onRootMotion = [&] { proposed = animator->rootPosition(); };
  const Vector3 before = hero->transform().position();
  Frames(1);
  EXPECT_EQ(hero->transform().position(), before) << "the relay moves it, or nothing does";
  EXPECT_NEAR(proposed.x - before.x, 0.04f, 1e-3f);
}

TEST_F(AnimatorTest, AnEventHandlerMayDestroyItsObject) {
  receiver->destroy_on_hit = true;
  animator->Play(Animator::StringToHash("attack"));
  // The hit comes at 0.3 s, about fifteen frames in, and the rest run without the object. The
  // fixture's pointers to it dangle from then on, so only the journal is read.
  Frames(40);
  EXPECT_THAT(journal, ::testing::Contains("key hit"));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("key end")));
}

// Animators that leave between frames leave holes that the next pass closes: the others step and tell
// their events in the order they joined, and one that comes back joins behind them.
TEST_F(AnimatorTest, ACrowdThinnedBetweenFramesTellsInJoiningOrder) {
  std::vector<Animator*> crowd;
  for (int i = 0; i < 8; ++i) {
    SceneObject* walker = SceneObject::Create("w" + std::to_string(i));
    walker->AddComponent<Walker>();
    crowd.push_back(walker->AddComponent<Animator>());
    crowd.back()->SetController(asset);
  }
  crowd[1]->SetEnabled(false);
  crowd[3]->SetEnabled(false);
  DestroyImmediate(&crowd[5]->sceneObject());
  // w1 comes back before a pass has closed its hole, yet it must queue behind w7 and not regain
  // its old place.
  crowd[1]->SetEnabled(true);
  // In 0.6 s each idle clip passes its footstep at 0.5 s once, so a walker shows up at most once.
  // The hero's own entry reads "footstep" and is filtered out.
  Frames(30);
  std::vector<std::string> names;
  for (const auto& line : journal)
    if (line.starts_with("w")) names.push_back(line);
  EXPECT_THAT(names, ElementsAre("w0", "w2", "w4", "w6", "w7", "w1"));
}

TEST_F(AnimatorTest, NoControllerOrCulledAnimatorDoesNothing) {
  animator->visible = false;
  animator->cullingMode = AnimatorCullingMode::StopWhenUnseen;
  animator->Play(Animator::StringToHash("attack"));
  // 1.2 s would carry attack well past its hit at 0.3 s. In this mode the state's time stands
  // still as well, not just the pose.
  Frames(60);
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("key hit")));
  animator->SetController(nullptr);
  EXPECT_FALSE(animator->Play(Animator::StringToHash("attack")));
  EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("idle")));
  // Nothing to compare: the frames only have to run through without a controller.
  Frames(5);
}

}  // namespace
}  // namespace ormo::engine
