#include "core/timing/coroutine_manager.h"

#include <gmock/gmock.h>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::core {
namespace {

using engine::Routine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Host : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("CoroutineTestHost");
    type.Base(engine::of<engine::Component>);
  }
};

std::vector<std::string>* journal = nullptr;

Routine Steps(std::string name, int steps) {
  for (int i = 1; i <= steps; ++i) {
    journal->push_back(fmt::format("{}{} @{}", name, i, engine::Time::frameCount()));
    co_await engine::NextFrame();
  }
}

Routine FailsAtStep(std::string name, int failing) {
  for (int i = 1;; ++i) {
    if (i == failing) throw Error("{} failed", name);
    journal->push_back(fmt::format("{}{}", name, i));
    co_await engine::NextFrame();
  }
}

Routine Outer() {
  journal->push_back("outer before");
  co_await FailsAtStep("inner", 2);
  journal->push_back("outer after");
}

class CoroutineManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &events;
    engine::Log::SetEnabled(false);
    listener = engine::Log::AddListener([this](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
    });
    host = engine::SceneObject::Create("Loader")->AddComponent<Host>();
    CoroutineManager::SetOwnerSource([this]() -> engine::Component* { return host; });
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener);
    engine::Log::SetEnabled(true);
    engine::World::Clear();
    ResetGlobals();
  }
  CoroutineManager& queue() { return CoroutineManager::Instance(); }
  static void Frame() { engine::World::RunFrame(0.02); }

  Host* host = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> errors;
  int listener = 0;
};

TEST_F(CoroutineManagerTest, JobsRunOneAfterAnother) {
  queue().EnqueueAction(Steps("a", 2));
  queue().EnqueueAction(Steps("b", 2));
  EXPECT_EQ(queue().Count(), 2);
  for (int i = 0; i < 6; ++i) Frame();
  // b starts in the frame in which a ends.
  EXPECT_THAT(events, ElementsAre("a1 @1", "a2 @2", "b1 @3", "b2 @4"));
  EXPECT_TRUE(queue().Empty());
}

TEST_F(CoroutineManagerTest, AFailureEndsOnlyItsOwnPart) {
  queue().EnqueueAction(FailsAtStep("job", 3));
  queue().EnqueueAction(Outer());
  queue().EnqueueAction(Routine());
  queue().EnqueueAction(Steps("last", 1));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_THAT(events,
              ElementsAre("job1", "job2", "outer before", "inner1", "outer after", HasSubstr("last1")));
  EXPECT_THAT(errors, ElementsAre(HasSubstr("coroutine manager process coroutine exception:job failed"),
                                  HasSubstr("coroutine manager process coroutine exception:inner failed"),
                                  HasSubstr("Coroutine is null")));
}

TEST_F(CoroutineManagerTest, PausedHoldsTheJobBetweenSteps) {
  queue().EnqueueAction(Steps("a", 3));
  Frame();
  queue().Paused = true;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_THAT(events, ElementsAre("a1 @1"));
  queue().Paused = false;
  Frame();
  EXPECT_THAT(events, ElementsAre("a1 @1", "a2 @5"));
}

TEST_F(CoroutineManagerTest, RestartDropsQueuedAndRunningJobs) {
  queue().EnqueueAction(Steps("running", 5));
  Frame();
  for (const char* name : {"x", "y", "z"}) queue().EnqueueAction(Steps(name, 1));
  queue().Restart();
  EXPECT_TRUE(queue().Empty());
  queue().EnqueueAction(Steps("after", 1));
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_THAT(events, ElementsAre("running1 @1", HasSubstr("after1")));

  queue().StartLoop();
  EXPECT_THAT(errors, ElementsAre(HasSubstr("internal coroutine is not null")));
  queue().Destroy();
  queue().EnqueueAction(Steps("never", 1));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_THAT(events, ElementsAre("running1 @1", HasSubstr("after1")));
}

}  // namespace
}  // namespace ormo::core
