/*
 * Follows scene objects and components through creation, sleep, reparenting, copying from
 * templates and destruction, and routines through their steps. The hooks of Probe write to one
 * shared journal, and the tests compare it with the exact order they expect. Quiet overrides no
 * hook, so it can host routines without touching the journal or the update pass. Time moves only
 * when a test calls Frame, by 0.02 seconds, which makes frame numbers and waits predictable.
 * Clearing the world and the globals after each test lets those numbers start afresh.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

using ::testing::ElementsAre;

// Entries read "object.hook". It lives outside the components because hooks still write to it
// while their object is being destroyed, including when TearDown clears the world; SetUp therefore
// empties it.
std::vector<std::string> journal;

class Probe : public Component {
 public:
  float speed = 1;
  Handle<Transform> target;
  Handle<Probe> partner;
  bool destroy_self_in_update = false;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (destroy_self_in_update) {
      // OnDisable and OnDestroy run inside this call, so their entries come before the one below.
      DestroyImmediate(&sceneObject());
      Note("after destroy");  // the component's memory is still there
    }
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Stop() { speed = 0; }

  static void Describe(auto& type) {
    type.Named("Probe");
    type.Base(of<Component>);
    // The saved names are the keys that template content uses; a key not listed here is refused as
    // an unknown field.
    type.Saved("speed", &Probe::speed);
    type.Saved("target", &Probe::target);
    type.Saved("partner", &Probe::partner);
    type.Method("Stop", &Probe::Stop);
  }

 private:
  // Reads the object's name on every call, so the object must still be readable in OnDestroy and
  // even after DestroyImmediate.
  void Note(const char* hook) { journal.push_back(sceneObject().name() + "." + hook); }
};

class Quiet : public Component {
 public:
  static void Describe(auto& type) {
    type.Named("Quiet");
    type.Base(of<Component>);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Template content names its components by text, so the class must be registered before a
    // template mentioning "Probe" is read.
    ClassInfo::Register(ClassOf<Probe>());
    journal.clear();
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static void Frame() { World::RunFrame(0.02); }
};

TEST_F(SceneTest, HooksRunInOrderAndDisableRunsBeforeDestruction) {
  SceneObject* object = SceneObject::Create("a");
  // On an active object Awake and OnEnable run within this call. Start waits for the next frame
  // and comes just before the first Update.
  object->AddComponent<Probe>();
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  Frame();
  Frame();
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"));
  journal.clear();
  // The object is only marked here. It still gets its Update in the coming frame and is disabled
  // and destroyed after that.
  Destroy(object);
  EXPECT_TRUE(journal.empty());  // deferred to the end of the frame
  Frame();
  EXPECT_THAT(journal, ElementsAre("a.Update", "a.OnDisable", "a.OnDestroy"));
}

// An idle component misses the frame's passes and nothing else: it keeps its enabled life, and stays idle
// through a disable and an enable until it is woken.
TEST_F(SceneTest, AnIdleComponentIsLeftOutOfTheFrameUntilWoken) {
  SceneObject* object = SceneObject::Create("a");
  Probe* probe = object->AddComponent<Probe>();
  Frame();
  probe->SetIdle(true);
  journal.clear();
  Frame();
  EXPECT_TRUE(journal.empty());
  object->SetActive(false);
  object->SetActive(true);
  Frame();
  EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnEnable")) << "still idle after a disable";

  journal.clear();
  probe->SetIdle(false);
  Frame();
  EXPECT_THAT(journal, ElementsAre("a.Update"));
  // Sleeping and waking within the same frame must not enter the component twice in the update
  // pass.
  probe->SetIdle(true);
  probe->SetIdle(false);
  journal.clear();
  Frame();
  EXPECT_THAT(journal, ElementsAre("a.Update"))
      << "once a frame, however often it was put to sleep and woken";
}

TEST_F(SceneTest, AnInactiveObjectSleepsUntilActivated) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("child");
  child->transform().SetParent(&parent->transform());
  // The child is active itself but its parent is not, so even Awake is held back until the parent
  // is switched on.
  child->AddComponent<Probe>();
  Frame();
  EXPECT_TRUE(journal.empty());
  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable"));
  parent->SetActive(false);
  EXPECT_THAT(journal.back(), "child.OnDisable");
}

TEST_F(SceneTest, HandlesTurnFalseAtOnceAndMemoryLastsTheFrame) {
  SceneObject* object = SceneObject::Create("a");
  Probe* probe = object->AddComponent<Probe>();
  probe->destroy_self_in_update = true;
  Handle<Probe> handle(probe);
  Frame();
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                   "a.OnDestroy", "a.after destroy"));
  EXPECT_FALSE(handle);
  // Using a handle whose object is gone raises an Error instead of reaching the destroyed
  // component, whose memory may still be there.
  EXPECT_THROW(handle->Stop(), Error);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  a->transform().SetPosition({1, 2, 3});
  // The turn makes the check meaningful: keeping b at (5, 0, 0) takes a new local position that
  // undoes both a's offset and its rotation.
  a->transform().SetLocalEulerAngles({0, 90, 0});
  b->transform().SetPosition({5, 0, 0});
  b->transform().SetParent(&a->transform());
  EXPECT_NEAR(glm::distance(b->transform().position(), Vector3(5, 0, 0)), 0, 1e-4f);
  // a is already the parent of b, so this would close a loop. The call reports false and leaves
  // the tree alone, as the lookup below shows.
  EXPECT_FALSE(a->transform().SetParent(&b->transform()));
  EXPECT_EQ(a->transform().Find("b"), &b->transform());
  b->SetActive(false);
  EXPECT_EQ(a->transform().Find("b"), &b->transform());  // finds inactive children too
}

TEST_F(SceneTest, TemplateCopiesRemapTheirInnerReferences) {
  // Paths are resolved from the root of the template, not from the object holding the component:
  // "." on Body means Hero.
  const Json content = Json::parse(R"({
    "name": "Hero",
    "components": [{"type": "Probe", "speed": 90, "target": "Body/Arm", "partner": "Body"}],
    "children": [{"name": "Body", "components": [{"type": "Probe", "target": "."}],
                  "children": [{"name": "Arm"}]}]
  })");
  Template* hero = Template::FromContent("Hero", content, nullptr);
  EXPECT_TRUE(journal.empty());  // nothing in a template wakes

  auto* copy = static_cast<SceneObject*>(Instantiate(hero));
  Probe* probe = copy->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->speed, 90);
  EXPECT_EQ(probe->target.get(), copy->transform().Find("Body/Arm"));
  // The path names an object, and the handle's type picks the component on it. All references must
  // lead into the copy, not back into the template.
  EXPECT_EQ(probe->partner.get(), copy->transform().Find("Body")->sceneObject().GetComponent<Probe>());
  EXPECT_EQ(probe->partner->target.get(), &copy->transform());
  // Each object finishes Awake and OnEnable before its child begins.
  EXPECT_THAT(journal, ElementsAre("Hero.Awake", "Hero.OnEnable", "Body.Awake", "Body.OnEnable"));
}

TEST_F(SceneTest, ContentMistakesNameTheFieldAndWhatWasExpected) {
  const struct {
    const char* content;
    const char* message;
  } cases[] = {
      {R"({"components": [{"type": "Nope"}]})", "\"Nope\" is not a component class"},
      {R"({"name": "x", "components": [{"type": "Probe", "speed": "fast"}]})", "speed: expected a number"},
      {R"({"name": "x", "components": [{"type": "Probe", "sped": 1}]})", "no saved field \"sped\""},
      {R"({"name": "x", "components": [{"type": "Probe", "target": "Missing"}]})",
       "nothing of type Transform"},
      {R"({"name": "x", "colour": 1})", "unknown key \"colour\""},
  };
  for (const auto& c : cases) {
    try {
      Template::FromContent("t", Json::parse(c.content), nullptr);
      // Reached only when the mistake went through without an error.
      ADD_FAILURE() << c.content;
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
    }
  }
}

Routine Count(std::vector<int>* seen) {
  seen->push_back(Time::frameCount());
  co_await NextFrame();
  seen->push_back(Time::frameCount());
  // Resumes in the first frame by which 0.05 seconds have passed. From frame 2 at 0.02 a frame,
  // that is frame 5, after 0.06.
  co_await Seconds(0.05);
  seen->push_back(Time::frameCount());
}

Routine Outer(std::vector<int>* seen) {
  seen->push_back(-1);
  // The child starts at once within this step, and the outer routine goes on in the same frame in
  // which the child ends.
  co_await Count(seen);
  seen->push_back(-2);
}

TEST_F(SceneTest, RoutinesStepFromTheStartCallAndWaitersResumeWithTheirChild) {
  Frame();
  SceneObject* object = SceneObject::Create("host");
  Quiet* host = object->AddComponent<Quiet>();
  std::vector<int> seen;
  host->StartRoutine(Outer(&seen));
  EXPECT_THAT(seen, ElementsAre(-1, 1));  // the first steps ran inside the start call
  // The routine ends in the fourth of these frames; the other two show that nothing more is added.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_THAT(seen, ElementsAre(-1, 1, 2, 5, -2));
  EXPECT_EQ(World::routineCount(), 0u);
}

// Has no end of its own, so it stops only when its host does.
Routine Forever(int* steps) {
  for (;;) {
    ++*steps;
    co_await NextFrame();
  }
}

Routine Failing() {
  co_await NextFrame();
  throw Error("broken");
}

TEST_F(SceneTest, RoutinesDieWithTheirHostAndAFailureEndsOnlyItsRoutine) {
  SceneObject* object = SceneObject::Create("host");
  Quiet* host = object->AddComponent<Quiet>();
  int steps = 0;
  host->StartRoutine(Forever(&steps));
  host->StartRoutine(Failing());
  Frame();
  Frame();
  // One step inside the start call and one in each of the two frames. The failure in the first
  // frame did not disturb this routine.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(World::routineCount(), 1u);
  // Switching the host off ends its routines, so the count of steps stays at 3.
  object->SetActive(false);
  Frame();
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(World::routineCount(), 0u);
}

TEST_F(SceneTest, ObjectsWithoutPerFrameHooksAreNotVisited) {
  for (int i = 0; i < 100; ++i) SceneObject::Create("idle")->AddComponent<Quiet>();
  // Checked without running a frame: a component joins the update pass when it is added, and only
  // if its class overrides a per-frame hook.
  EXPECT_EQ(World::updateCount(), 0u);
  SceneObject::Create("busy")->AddComponent<Probe>();
  EXPECT_EQ(World::updateCount(), 1u);
}

}  // namespace
}  // namespace ormo::engine
