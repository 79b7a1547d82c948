// An hour of game time of the packed sample, with its server, played by a seeded random player: drags and
// taps on the joystick, the skill button and anywhere else on the screen, keys held for a while, and
// restarts of the scripts at random moments through the app driver's restart path, with and without
// clearing the resources and the repair. When the sample's tour ends and it quits by itself, a fresh client
// boots in its place. After a warm-up, checkpoints compare resident memory, the heap in use, live engine
// objects, threads and open descriptors with the first one, each time in the same state: just after a
// clearing restart.
//
// A run is repeated with ORMO_SOAK_SEED set to the seed that a failure prints. ORMO_SOAK_SECONDS sets the
// game time of play, for the full hour under the sanitisers.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "engine/device/input.h"
#include "engine/object/object.h"
#include "tests/support/error_log.h"
#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"
#include "tests/support/process_figures.h"
#include "tests/support/sample_server.h"
#include "tests/support/sanitizers.h"
#include "tests/support/test_client.h"

namespace ormo::test {
namespace {

namespace fs = std::filesystem;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

// Game seconds of play, and of the warm-up before the first checkpoint; the sanitisers run far slower.
double PlaySeconds() {
  if (const char* given = std::getenv("ORMO_SOAK_SECONDS")) return std::max(60.0, std::atof(given));
  return kSanitizer ? 300 : 3600;
}
constexpr int kCheckpoints = 6;  // after the warm-up, evenly spread over the rest of the play
constexpr int kFramesPerSecond = static_cast<int>(1 / TestClient::kFixedStep + 0.5);

// Growth allowed between the first checkpoint and any later one.
constexpr long kResidentSlackKiB = 8 * 1024;
constexpr long kHeapSlackKiB = 4 * 1024;
constexpr size_t kObjectSlack = 16;
constexpr size_t kThreadSlack = 0;
constexpr size_t kDescriptorSlack = 2;  // a connection or request that is still being closed

// Screen points of the HUD's controls on the headless 1334 x 750 screen, y up.
constexpr Vector2 kScreen{1334, 750};
constexpr Vector2 kJoystick{667 - 497, 375 - 185};
constexpr Vector2 kSkillButton{667 + 520, 375 - 200};

constexpr std::array kKeys{KeyCode::W,         KeyCode::A,       KeyCode::S,        KeyCode::D,
                           KeyCode::Space,     KeyCode::Escape,  KeyCode::Return,   KeyCode::Tab,
                           KeyCode::Digit1,    KeyCode::F1,      KeyCode::Q,        KeyCode::E,
                           KeyCode::MouseLeft, KeyCode::UpArrow, KeyCode::LeftShift};

// The restarts that the app driver offers to scripts.
constexpr std::array kRestarts{
    "OrmoApp.Instance:ReStartScript(false)", "OrmoApp.Instance:ReStartScript(true)",
    "OrmoApp.Instance:FixReStartScript(false)", "OrmoApp.Instance:FixReStartScript(true)"};
constexpr const char* kClearingRestart = "OrmoApp.Instance:ReStartScript(true)";

struct Figures {
  long resident = 0;  // KiB
  long heap = 0;      // KiB
  size_t objects = 0;
  size_t threads = 0;
  size_t descriptors = 0;
};

Figures Measure() {
  return {ResidentKiB(), HeapInUseKiB(), engine::Object::LiveCount(), ThreadCount(), OpenDescriptors()};
}

uint32_t Seed() {
  if (const char* given = std::getenv("ORMO_SOAK_SEED"))
    return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
  return std::random_device{}();
}

class SampleSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path checkout = Checkout();
    ASSERT_FALSE(checkout.empty()) << "no sample above " << Programs();
    package = FreshFolder("sample-soak") / "package";
    const PackerRun packed = RunPacker(checkout / "sample", package);
    ASSERT_EQ(packed.status, 0) << packed.output;
    server = std::make_unique<SampleServer>(checkout / "sample" / "web");
    ASSERT_FALSE(server->Address("game").empty()) << server->firstLine();
    ::setenv("ORMO_SAMPLE_SERVER", server->Address("game").c_str(), 1);
    ::setenv("ORMO_SAMPLE_CONTENT", ("http://" + server->Address("http")).c_str(), 1);
    ::setenv("ORMO_SAMPLE_TOUR", "1", 1);  // the sample plays its tour, display or none
  }
  void TearDown() override {
    ::unsetenv("ORMO_SAMPLE_TOUR");
    ::unsetenv("ORMO_SAMPLE_SERVER");
    ::unsetenv("ORMO_SAMPLE_CONTENT");
  }

  // Boots a fresh client and waits for the sample's HUD.
  void Boot() {
    if (client) earlier += client->frames();
    client.reset();
    client = std::make_unique<TestClient>(PackageFolder(package), FileTree{});
    ASSERT_TRUE(client->Start());
    ++boots;
    ASSERT_TRUE(WaitForScripts()) << "the sample did not show its HUD";
  }

  // Frames step without sleeping, the network does not: a millisecond's wait a frame lets the server keep up.
  bool WaitForScripts() {
    return client->StepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return client->Lua("assert(not soakRestarting and Engine.SceneObject.Find('Hud'))").empty();
        },
        30 * kFramesPerSecond);
  }

  // Frames of play, which a restart may interrupt at any one; a client that quit by itself at the end of
  // its tour is replaced.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (GameSeconds() >= nextRestart) {
        nextRestart = GameSeconds() + restartAfter(random);
        ASSERT_NO_FATAL_FAILURE(Restart(kRestarts[std::uniform_int_distribution<size_t>(0, 3)(random)]));
      }
      if (client->Step()) continue;
      ASSERT_EQ(client->Finish(), 0) << "the sample quit with an error";
      ++quits;
      return Boot();
    }
  }

  void Restart(const char* how) {
    // The new script machine knows nothing of the old one's globals.
    ASSERT_EQ(client->Lua(fmt::format("soakRestarting = true; {}", how)), "");
    ++restarts;
    ASSERT_TRUE(WaitForScripts()) << how << " did not bring the HUD back";
  }

  Vector2 Anywhere() {
    return {std::uniform_real_distribution<float>(0, kScreen.x)(random),
            std::uniform_real_distribution<float>(0, kScreen.y)(random)};
  }
  Vector2 Near(Vector2 at, float reach) {
    std::uniform_real_distribution<float> offset(-reach, reach);
    return at + Vector2(offset(random), offset(random));
  }
  int Frames(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  void Drag(int finger, Vector2 from, Vector2 to) {
    const int frames = Frames(1, 3 * kFramesPerSecond);
    Input::InjectTouch(finger, TouchPhase::Began, from);
    Step();
    for (int i = 1; i <= frames; ++i) {
      Input::InjectTouch(finger, TouchPhase::Moved, from + (to - from) * (float(i) / float(frames)));
      Step();
    }
    Input::InjectTouch(finger, Frames(0, 9) == 0 ? TouchPhase::Cancelled : TouchPhase::Ended, to);
    Step();
  }
  void Tap(int finger, Vector2 at) {
    Input::InjectTouch(finger, TouchPhase::Began, at);
    Step(Frames(1, 5));
    Input::InjectTouch(finger, TouchPhase::Ended, at);
    Step();
  }
  void HoldKey() {
    const KeyCode key = kKeys[std::uniform_int_distribution<size_t>(0, kKeys.size() - 1)(random)];
    Input::InjectKey(key, true);
    Step(Frames(1, 2 * kFramesPerSecond));
    Input::InjectKey(key, false);
    Step();
  }

  // One random act of the player.
  void Play() {
    const int finger = Frames(0, 3) == 0 ? 1 : 0;
    switch (Frames(0, 9)) {
      case 0:
      case 1:
      case 2:
        return Drag(finger, Near(kJoystick, 30), Near(kJoystick, 200));
      case 3:
      case 4:
        return Tap(finger, Near(kSkillButton, 40));
      case 5:
        return Tap(finger, Anywhere());
      case 6:
        return Drag(finger, Anywhere(), Anywhere());
      case 7:
        return HoldKey();
      default:
        return Step(Frames(1, 2 * kFramesPerSecond));
    }
  }

  double GameSeconds() const {
    return static_cast<double>(earlier + (client ? client->frames() : 0)) * TestClient::kFixedStep;
  }

  fs::path package;
  ErrorLog errors;
  std::unique_ptr<SampleServer> server;
  std::unique_ptr<TestClient> client;
  std::mt19937 random;
  long earlier = 0;                                              // frames of the clients before this one
  std::exponential_distribution<double> restartAfter{1.0 / 12};  // game seconds
  double nextRestart = 0;
  int boots = 0, quits = 0, restarts = 0;
};

TEST_F(SampleSoak, AnHourOfRandomPlayWithRestartsLeavesNothingBehind) {
  const uint32_t seed = Seed();
  SCOPED_TRACE(fmt::format("ORMO_SOAK_SEED={} repeats this run", seed));
  random.seed(seed);

  ASSERT_NO_FATAL_FAILURE(Boot());
  nextRestart = GameSeconds() + restartAfter(random);
  const double playSeconds = PlaySeconds();
  const double warmUpSeconds = playSeconds / 6;
  const double checkpointEvery = (playSeconds - warmUpSeconds) / (kCheckpoints - 1);
  double nextCheckpoint = warmUpSeconds;
  std::vector<Figures> checkpoints;
  while (GameSeconds() < playSeconds) {
    ASSERT_NO_FATAL_FAILURE(Play());
    if (GameSeconds() >= nextCheckpoint) {
      nextCheckpoint += checkpointEvery;
      ASSERT_NO_FATAL_FAILURE(Restart(kClearingRestart));
      checkpoints.push_back(Measure());
      const Figures& first = checkpoints.front();
      const Figures& now = checkpoints.back();
      SCOPED_TRACE(fmt::format("checkpoint {} at {:.0f} s of game time", checkpoints.size(), GameSeconds()));
      if (!kSanitizer) {
        EXPECT_LE(now.resident, first.resident + kResidentSlackKiB) << "KiB resident";
      }
      EXPECT_LE(now.heap, first.heap + kHeapSlackKiB) << "KiB of heap in use";
      EXPECT_LE(now.objects, first.objects + kObjectSlack) << "live engine objects";
      EXPECT_LE(now.threads, first.threads + kThreadSlack) << "threads";
      EXPECT_LE(now.descriptors, first.descriptors + kDescriptorSlack) << "open descriptors";
    }
  }
  ASSERT_EQ(checkpoints.size(), size_t(kCheckpoints));
  for (const Figures& at : checkpoints)
    std::printf("checkpoint: %ld KiB resident, %ld KiB heap, %zu objects, %zu threads, %zu descriptors\n",
                at.resident, at.heap, at.objects, at.threads, at.descriptors);
  std::printf("%.0f s of game time: %d boots, %d quits at the end of the tour, %d restarts\n", GameSeconds(),
              boots, quits, restarts);
  EXPECT_GT(restarts, 0);
  EXPECT_EQ(client->Finish(), 0);
  // each different error once, with its count
  std::map<std::string, int> distinct;
  for (const std::string& text : errors.texts()) ++distinct[text];
  EXPECT_THAT(distinct, ::testing::IsEmpty());
}

}  // namespace
}  // namespace ormo::test
