/*
 * Drives the application layer by hand: window events, clock times and log lines go in through
 * static calls, and the tests read back the state, the waits and the calls made to listeners. That
 * state is shared by the whole process, so the fixture resets it after each test. Component hooks
 * and event handlers write to one journal, which makes their order relative to each other visible.
 * The log tests add threads, because a handler runs on whichever thread writes the line.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/device/stack_trace.h"
#include "engine/device/window.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A global, because the engine builds the Listener component itself and the test has no way to
// hand it a place to write to. SetUp clears it for each test.
std::vector<std::string> journal;

class Listener : public Component {
 public:
  void OnApplicationPause(bool paused) override {
    journal.push_back(paused ? "hook paused" : "hook resumed");
  }
  void OnApplicationFocus(bool focused) override { journal.push_back(focused ? "hook focus" : "hook blur"); }
  void OnApplicationQuit() override { journal.push_back("hook quit"); }

  static void Describe(auto& type) {
    type.Named("ApplicationListener");
    type.Base(of<Component>);
  }
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
};

TEST_F(ApplicationTest, TheFirstQuitRequestsCodeStands) {
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit(3);
  // Closing the window also asks to quit, but it must not replace the code 3 given first. By
  // itself, as further down, it gives code 0.
  Application::HandleWindowEvent({WindowEvent::Kind::Close});
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Application::exitCode(), 3);

  ResetGlobals();
  Application::HandleWindowEvent({WindowEvent::Kind::Close});
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Application::exitCode(), 0);
}

TEST_F(ApplicationTest, FramesArePacedToTheTargetRate) {
  // Each call passes the time in seconds at which a frame's work is done and gets the wait until
  // the frame is due. The due times move on by 20 ms a call: 1.020, 1.040, 1.060, 1.080.
  Application::SetTargetFrameRate(50);  // 20 ms a frame
  EXPECT_NEAR(Application::FrameWait(1.000), 0.020, 1e-9);
  EXPECT_NEAR(Application::FrameWait(1.025), 0.015, 1e-9);  // the frame began at 1.020 and took 5 ms
  EXPECT_NEAR(Application::FrameWait(1.065), 0.000, 1e-9);  // 5 ms late: no sleep, the schedule holds
  // Due at 1.080, so the wait is 0.010. Had the late frame moved the schedule to start at 1.065,
  // it would be 0.015.
  EXPECT_NEAR(Application::FrameWait(1.070), 0.010, 1e-9);
  EXPECT_NEAR(Application::FrameWait(1.200), 0.000, 1e-9);  // far behind: a new schedule from now
  // The new schedule began at 1.200, so this frame is due at 1.220.
  EXPECT_NEAR(Application::FrameWait(1.205), 0.015, 1e-9);

  Application::SetTargetFrameRate(-1);  // the platform's default
  EXPECT_NEAR(Application::FrameWait(2.0), 1.0 / Application::kDefaultFrameRate, 1e-9);
  // Zero means no limit, unlike -1.
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::FrameWait(3.0), 0);

  Application::SetTargetFrameRate(30);
  // A fixed step turns pacing off even though a target rate is set: frames then run as fast as
  // they can.
  Time::SetFixedStep(0.1);
  EXPECT_EQ(Application::FrameWait(4.0), 0);
}

TEST_F(ApplicationTest, StateChangesReachHooksThenEventsOncePerChange) {
  SceneObject::Create("listener")->AddComponent<Listener>();
  Application::focusChanged().Add([](bool focused) { journal.push_back(focused ? "focus" : "blur"); });
  Application::paused().Add([](bool paused) { journal.push_back(paused ? "paused" : "resumed"); });
  Application::quitting().Add([] { journal.push_back("quitting"); });
  Application::lowMemory().Add([] { journal.push_back("low memory"); });

  Application::HandleWindowEvent({WindowEvent::Kind::FocusLost});
  // A repeat of the state already in force, which must add nothing to the journal.
  Application::HandleWindowEvent({WindowEvent::Kind::FocusLost});
  Application::HandleWindowEvent({WindowEvent::Kind::Paused});
  EXPECT_FALSE(Application::isFocused());
  EXPECT_FALSE(Application::ShouldRunFrames());
  // Enough to let frames run although the application is paused and without focus at this point.
  Application::SetRunInBackground(true);
  EXPECT_TRUE(Application::ShouldRunFrames());
  Application::HandleWindowEvent({WindowEvent::Kind::Resumed});
  Application::HandleWindowEvent({WindowEvent::Kind::FocusGained});
  Application::NotifyLowMemory();
  EXPECT_TRUE(Application::isPlaying());
  Application::NotifyQuitting();
  // Quitting is announced once: the second call leaves no further entry.
  Application::NotifyQuitting();
  EXPECT_FALSE(Application::isPlaying());
  EXPECT_THAT(journal, ElementsAre("hook blur", "blur", "hook paused", "paused", "hook resumed", "resumed",
                                   "hook focus", "focus", "low memory", "hook quit", "quitting"));
}

TEST_F(ApplicationTest, PathsComeFromThePackageAndDataFolders) {
  EXPECT_THAT(Application::persistentDataPath(), IsEmpty());
  // The first path ends in a slash, which has to be dropped, or the assets path built from it
  // would contain two in a row.
  Application::SetPaths("/games/ormo/", "/home/player/ormo");
  EXPECT_EQ(Application::dataPath(), "/games/ormo");
  EXPECT_EQ(Application::streamingAssetsPath(), "/games/ormo/assets");
  EXPECT_EQ(Application::persistentDataPath(), "/home/player/ormo");
  EXPECT_EQ(Application::platform(), Platform::Android);
}

TEST_F(ApplicationTest, ReachabilityCanBeFixedAndAResetAsksTheMachineAgain) {
  // What the machine itself reports is read first, so that the value after the reset has something
  // to be compared with.
  const NetworkReachability machine = Application::networkReachability();
  EXPECT_NE(machine, NetworkReachability::CarrierData);  // a desktop has no carrier
  SetDeviceReachability(NetworkReachability::CarrierData);
  EXPECT_EQ(Application::networkReachability(), NetworkReachability::CarrierData);
  ResetGlobals();
  EXPECT_EQ(Application::networkReachability(), machine);
}

TEST_F(ApplicationTest, AResizeReachesTheScreenWhichIsHeadlessSizedBefore) {
  EXPECT_EQ(Screen::width(), 1334);
  EXPECT_EQ(Screen::height(), 750);
  WindowEvent resized{WindowEvent::Kind::Resized};
  resized.size = {1920, 1080};
  Application::HandleWindowEvent(resized);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
}

TEST_F(ApplicationTest, ScreenOrientationFollowsWhatAutorotationAllows) {
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  // With no orientation requested, forbidding the current one makes the screen turn to the other
  // landscape side.
  Screen::SetAllowLandscapeLeft(false);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
  // An explicit request takes effect at once and stays until another valid one replaces it.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  Screen::SetOrientation(ScreenOrientation::Unknown);  // not a request
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

// Holds copies, because the handler is given references and the lines are examined only after
// logging has ended.
struct Received {
  std::string condition;
  std::string stack;
  LogType type;
};

TEST_F(ApplicationTest, TheThreadedLogEventHearsEveryThreadWithStacksForErrors) {
  std::mutex mutex;
  std::vector<Received> received;
  Application::LogHandler handler = [&](const std::string& condition, const std::string& stack,
                                        LogType type) {
    // The handler may be called from several threads, so the vector needs the lock.
    const std::lock_guard lock(mutex);
    received.push_back({condition, stack, type});
  };
  Application::AddLogListener(handler);
  Log::SetEnabled(false);
  Log::Info("plain");
  // Joined at once, so the worker's line is sure to arrive between the other two and the checks
  // can go by position.
  std::thread([] { Log::Warning("from a worker"); }).join();
  Log::Error("broken {}", 7);
  Application::RemoveLogListener(handler);
  Log::Info("unheard");
  Log::SetEnabled(true);

  // Three and not four: the line logged after the removal must not arrive.
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].condition, "plain");
  EXPECT_EQ(received[0].type, LogType::Log);
  EXPECT_THAT(received[0].stack, IsEmpty());
  EXPECT_EQ(received[1].condition, "from a worker");
  EXPECT_EQ(received[1].type, LogType::Warning);
  EXPECT_EQ(received[2].condition, "broken 7");
  EXPECT_EQ(received[2].type, LogType::Error);
  EXPECT_THAT(received[2].stack, Not(IsEmpty()));
}

TEST_F(ApplicationTest, AHandlerMayRemoveAnotherAndAFailingOneStopsNobody) {
  std::vector<std::string> heard;
  Application::LogHandler second = [&](const std::string&, const std::string&, LogType) {
    heard.push_back("second");
  };
  Application::LogHandler first = [&](const std::string&, const std::string&, LogType) {
    heard.push_back("first");
    // Removes a handler that is still waiting for its turn on the current line. The removal counts
    // at once, so "second" is never heard.
    Application::RemoveLogListener(second);
    // The exception must stop neither the handlers that follow nor the code that logged the line.
    throw Error("a handler that fails");
  };
  Application::LogHandler third = [&](const std::string&, const std::string&, LogType) {
    heard.push_back("third");
  };
  Application::AddLogListener(first);
  Application::AddLogListener(second);
  Application::AddLogListener(third);
  Log::SetEnabled(false);
  Log::Info("one");
  Log::SetEnabled(true);
  EXPECT_THAT(heard, ElementsAre("first", "third"));
}

TEST_F(ApplicationTest, HandlersComeAndGoWhileOtherThreadsLog) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 100;
  std::atomic<int> heard = 0;
  std::atomic<bool> done = false;
  Log::SetEnabled(false);
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&] {
      while (!done) Log::Info("from a worker");
    });
  // Once its removal has returned, a handler runs no more: it would see its flag down.
  for (int round = 0; round < kRounds; ++round) {
    // Both flags are shared and captured by value, so a copy of the handler still held by a worker
    // would never refer to variables of a finished round.
    auto alive = std::make_shared<std::atomic<bool>>(true);
    auto calls = std::make_shared<std::atomic<int>>(0);
    Application::LogHandler handler = [alive, calls](const std::string&, const std::string&, LogType) {
      if (!*alive) ADD_FAILURE() << "a removed handler ran";
      ++*calls;
    };
    Application::AddLogListener(handler);
    while (*calls == 0) std::this_thread::yield();  // the workers are delivering to it now
    Application::RemoveLogListener(handler);
    *alive = false;
    // The wait above guarantees at least one call per round, which is where the final minimum of
    // kRounds comes from.
    heard += *calls;
  }
  done = true;
  // The workers use local variables by reference, so they must finish before the test returns.
  // Destroying a thread that is still joinable would also end the program.
  for (std::thread& writer : writers) writer.join();
  Log::SetEnabled(true);
  EXPECT_GE(heard, kRounds);
}

// Kept from being inlined, so that the function has a frame of its own for the trace to name.
[[gnu::noinline]] std::string TraceFromHere() { return StackTrace::Current(); }

// The program exports none of its functions, so that its names come from its own symbol table: a function
// of this file that no other file sees is named too.
TEST_F(ApplicationTest, StackTracesNameTheProgramsOwnFunctions) {
  EXPECT_THAT(TraceFromHere(), HasSubstr("(anonymous namespace)::TraceFromHere"));
}

TEST_F(ApplicationTest, StackTracesStartWithTheScriptsOwn) {
  EXPECT_THAT(StackTrace::Current(), Not(IsEmpty()));
  StackTrace::SetScriptSource([] { return std::string("main.lua:3: in function 'start'"); });
  const std::string trace = StackTrace::Current();
  // rfind with position 0 can only match at the very start, so this checks the prefix. The newline
  // after it shows that the script's part ends there and the rest of the trace follows.
  EXPECT_EQ(trace.rfind("main.lua:3: in function 'start'\n", 0), 0u) << trace;
  // The source is shared state, so it is taken out again; the last check confirms that later
  // traces no longer contain the script's line.
  StackTrace::SetScriptSource(nullptr);
  EXPECT_THAT(StackTrace::Current(), Not(HasSubstr("main.lua")));
}

}  // namespace
}  // namespace ormo::engine
