/*
 * Drives the timer manager by hand, one pass for each Update() call, and reads from a journal of
 * strings which callbacks ran and in what order. The fixture resets the engine's globals around
 * each test, so timers do not leak from one to the next, and collects logged errors through a
 * listener. Time comes from the step given to Update(), apart from the one test that lets
 * NewUpdate() read the engine's clock. The last test adds timers from several threads while the
 * main thread runs the passes.
 */
#include "core/timing/timer_manager.h"

#include <gmock/gmock.h>

#include <set>
#include <thread>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace ormo::core {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TimerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // Turning the log off does not silence the listener: the failure test reads its errors while
    // the log is off.
    engine::Log::SetEnabled(false);
    listener = engine::Log::AddListener(
        [this](const engine::LogRecord& record) { errors.emplace_back(record.text); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture does.
    engine::Log::RemoveListener(listener);
    engine::Log::SetEnabled(true);
    ResetGlobals();
  }

  TimerManager& timers() { return TimerManager::Instance(); }
  BaseTimer::Action Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  // Runs passes of `step` seconds; returns the passes in which `what` was noted.
  std::vector<int> Frames(int passes, float step, const std::string& what) {
    // The journal is emptied before each pass, so the result tells in which passes the timer
    // fired, not how often within one. What the last pass noted is still in events afterwards.
    std::vector<int> fired;
    for (int pass = 0; pass < passes; ++pass) {
      events.clear();
      timers().Update(step);
      if (std::count(events.begin(), events.end(), what)) fired.push_back(pass);
    }
    return fired;
  }

  std::vector<std::string> events;
  std::vector<std::string> errors;
  int listener = 0;
};

TEST_F(TimerManagerTest, OneShotFiresInTheNextPassThenGoes) {
  const int id = TimerManager::AddTimer(0, 0, 1, Note("fire"), Note("remove"));
  EXPECT_GT(id, 0);
  EXPECT_THAT(events, IsEmpty());
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("fire", "remove"));
  EXPECT_FALSE(TimerManager::Stop(id));
  timers().Update(1);
  EXPECT_THAT(events, ElementsAre("fire", "remove"));
}

TEST_F(TimerManagerTest, FiringTimesFollowDelayIntervalAndLoop) {
  struct Case {
    float delay, interval;
    int loop;
    float step;
    std::vector<int> frames;
  };
  // Traced for the last two rows: with delay 1, interval 1 and step 0.5 the clock reads 1, 2 and 3
  // s at the end of passes 1, 3 and 5. With delay 0.25, interval 2 and step 1 the second firing is
  // due at 2.25 s, which pass 2 reaches at 3 s; the loop count of 2 then keeps pass 4 quiet.
  const Case cases[] = {
      {0, 0, 0, 0.016f, {0, 1, 2, 3, 4, 5}},  // no limit, every pass
      {0, 1, 3, 2.5f, {0, 1, 2}},             // one firing a pass, catching up
      {1, 1, 0, 0.5f, {1, 3, 5}},             // the activating pass's step counts
      {0.25f, 2, 2, 1, {0, 2}},
  };
  for (const Case& c : cases) {
    // The first row's timer has no limit and writes the same note, so it would spoil the rows
    // after it if it lived on.
    ResetGlobals();
    TimerManager::AddTimer(c.delay, c.interval, c.loop, Note("fire"));
    EXPECT_EQ(Frames(6, c.step, "fire"), c.frames)
        << c.delay << " " << c.interval << " " << c.loop << " " << c.step;
  }
}

TEST_F(TimerManagerTest, TheFramePassCountsTheEnginesGameTime) {
  TimerManager::AddTimer(0.5f, 0, 1, Note("fire"));
  engine::Time::BeginFrame(0);  // the first frame has no time step
  engine::Time::BeginFrame(0.25);
  timers().NewUpdate();
  EXPECT_THAT(events, IsEmpty());
  // The two quarter seconds add up to the delay of 0.5 exactly, as these values have no rounding
  // error in binary.
  engine::Time::BeginFrame(0.25);
  timers().NewUpdate();
  EXPECT_THAT(events, ElementsAre("fire"));
}

TEST_F(TimerManagerTest, NewestFiresFirstAndAddsWaitForTheNextPass) {
  TimerManager::AddTimer(0, 0, 1, Note("old"));
  TimerManager::AddTimer(0, 0, 1, [this] {
    events.push_back("new");
    // This timer has no delay, yet it must not join the pass that is running its creator.
    TimerManager::AddTimer(0, 0, 1, Note("added inside"));
  });
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("new", "old"));
  events.clear();
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("added inside"));
}

TEST_F(TimerManagerTest, PauseResumeAndStop) {
  const int paused = TimerManager::AddTimer(1, 0, 1, Note("paused"));
  timers().Update(0.5f);
  EXPECT_TRUE(TimerManager::Pause(paused));
  timers().Update(10);
  EXPECT_THAT(events, IsEmpty()) << "paused frames do not count";
  EXPECT_TRUE(TimerManager::Resume(paused));
  // Half a second was counted before the pause, so the first half second after it completes the
  // delay of 1; the 10 s in between are ignored.
  EXPECT_THAT(Frames(2, 0.5f, "paused"), ElementsAre(0));

  const int pending = TimerManager::AddTimer(0, 0, 0, Note("pending"), Note("pending removed"));
  // Stopped before its first pass, the timer never fires, but its remove callback still runs.
  EXPECT_TRUE(TimerManager::Stop(pending));
  timers().Update(1);
  EXPECT_THAT(events, ElementsAre("pending removed"));

  for (const auto operation : {&TimerManager::Pause, &TimerManager::Resume, &TimerManager::Stop}) {
    EXPECT_FALSE(operation(12345));
  }
}

TEST_F(TimerManagerTest, RestartDropsTimersForGoodAndRunsItsCallbackOnce) {
  const int old_id = TimerManager::AddTimer(0, 0, 0, Note("old"), Note("old removed"));
  timers().Update(0);
  TimerManager::AddTick([this](float) { events.push_back("tick"); });
  int restarts = 0;
  TimerManager::AddRestartCallback([&] { ++restarts; });
  // The second Restart() finds the callback already used up, so the count stays at 1.
  timers().Restart();
  timers().Restart();
  EXPECT_EQ(restarts, 1);

  events.clear();
  EXPECT_FALSE(TimerManager::Stop(old_id));
  const int new_id = TimerManager::AddTimer(0, 0, 1, Note("new"));
  // Numbering goes on across a restart, so an id kept from before cannot hit a new timer.
  EXPECT_GT(new_id, old_id);
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("new")) << "no onRemove for dropped timers, no tick";
}

TEST_F(TimerManagerTest, ACallbackThatRestartsEndsThePass) {
  TimerManager::AddTimer(0, 0, 1, Note("older"), Note("older removed"));
  // Added last, so it runs first and the older timer is still waiting when the restart drops it.
  TimerManager::AddTimer(0, 0, 1, [this] {
    events.push_back("restarting");
    timers().Restart();
  });
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("restarting"));
  EXPECT_EQ(timers().ActiveCount(), 0);

  TimerManager::AddTimer(0, 0, 1, Note("after"));
  // Ticks run ahead of timers in a pass, so destroying the manager here keeps "after" from firing.
  TimerManager::AddTick([this](float) {
    events.push_back("tick destroys");
    timers().Destroy();
  });
  events.clear();
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("tick destroys"));
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("tick destroys"));
}

TEST_F(TimerManagerTest, FailuresAreLoggedAndThePassGoesOn) {
  TimerManager::AddTimer(0, 0, 1, Note("second"));
  // The newest timer throws from both callbacks. Its remove callback is reached although firing
  // failed, and the older timer still gets its turn.
  TimerManager::AddTimer(
      0, 0, 1, [] { throw std::runtime_error("fire failed"); },
      [] { throw std::runtime_error("remove failed"); });
  TimerManager::AddTick([](float) { throw std::runtime_error("tick failed"); });
  timers().Update(0);
  EXPECT_THAT(events, ElementsAre("second"));
  EXPECT_THAT(errors, ElementsAre(HasSubstr("[TimerManager] tick func:tick failed"),
                                  HasSubstr("[TimerManager] NewUpdate:fire failed"),
                                  HasSubstr("[TimerManager] NewUpdate onRemove:remove failed")));
}

TEST_F(TimerManagerTest, WorkersAddTimersThatFireOnTheMainThread) {
  constexpr int kWorkers = 4;
  constexpr int kTimersEach = 500;
  // Asks for the instance on the main thread before a worker can.
  timers();
  std::atomic<int> fired = 0;
  std::mutex ids_mutex;
  std::set<int> ids;
  const auto main_thread = std::this_thread::get_id();
  std::atomic<bool> off_main = false;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < kTimersEach; ++i) {
        // The callback outlives the loop turn that made it, so it refers only to locals of the
        // test and not to i or id.
        const int id = TimerManager::AddTimer(0, 0, 1, [&] {
          if (std::this_thread::get_id() != main_thread) off_main = true;
          ++fired;
        });
        // The main thread may have fired and removed the timer already, so both results are
        // ignored. A pause that did take hold must be undone, or the loop below would wait
        // forever.
        TimerManager::Pause(id);
        TimerManager::Resume(id);
        const std::lock_guard lock(ids_mutex);
        ids.insert(id);
      }
    });
  }
  while (fired < kWorkers * kTimersEach) {
    timers().Update(0.01f);
    std::this_thread::yield();
  }
  // The last timer can fire before its worker has stored the id, so the set is read only after the
  // joins.
  for (std::thread& worker : workers) worker.join();
  // One more pass would raise the count if a timer were still left to fire again.
  timers().Update(0.01f);
  EXPECT_EQ(fired, kWorkers * kTimersEach);
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kWorkers * kTimersEach));
  EXPECT_FALSE(off_main);
}

}  // namespace
}  // namespace ormo::core
