/*
 * Checks how a host ping reports its answer: a reply time, or -1 when none comes or there is no
 * network. The fixture swaps the device probe for a scripted one through the probe factory and
 * fakes the reachability, then steps the world in frames of game time until the callback has
 * fired. Factory, reachability and world are process-wide, so they are set before each test and
 * put back after it. The last test leaves the fixture out and pings loopback with the device's own
 * probe.
 */
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/base/global.h"
#include "engine/device/ping_probe.h"
#include "engine/device/reachability.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "net/ping/host_ping.h"

namespace ormo::net {
namespace {

using engine::NetworkReachability;
using engine::SceneObject;
using engine::World;

// A probe whose reply comes at the look the test chooses; it counts the looks.
struct ScriptedProbe : engine::PingProbe {
  // Static because the code under test creates the probe and the tests never hold it; SetUp must
  // therefore reset both values.
  static inline int replyAtLook = -1;  // never
  static inline int looks = 0;
  // The look is counted before it is compared, so a value of 4 makes the fourth call the first to
  // return true.
  bool isDone() override { return ++looks >= replyAtLook && replyAtLook > 0; }
  int time() const override { return looks >= replyAtLook && replyAtLook > 0 ? 23 : -1; }
};

class Ping : public testing::Test {
 protected:
  void SetUp() override {
    engine::SetDeviceReachability(NetworkReachability::LocalNetwork);
    ScriptedProbe::looks = 0;
    ScriptedProbe::replyAtLook = -1;
    engine::PingProbe::SetFactory([](const std::string& address) {
      addresses.push_back(address);
      return std::make_unique<ScriptedProbe>();
    });
  }
  void TearDown() override {
    engine::PingProbe::SetFactory(nullptr);
    engine::SetDeviceReachability(std::nullopt);
    addresses.clear();
    World::Clear();
    ResetGlobals();
  }
  // Frames of 0.05 s game time until the callback came; answers how many frames that took.
  int FramesUntilAnswer(int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      World::RunFrame(0.05);
      if (!answers.empty()) return frame;
    }
    return -1;
  }
  HostPing::PingCallback Record() {
    return [this](int time) { answers.push_back(time); };
  }

  // Static because the factory lambda captures nothing and can only reach static members; TearDown
  // empties it for the next test.
  static inline std::vector<std::string> addresses;
  std::vector<int> answers;
};

TEST_F(Ping, GivesUpAfterTenLooksPerSecondAndTwoMore) {
  // Looks come to 10 * timeout + 2, so even a time-out of 0 looks twice before giving up.
  for (const auto& [timeout, looks] : {std::pair{0, 2}, std::pair{1, 12}}) {
    answers.clear();
    ScriptedProbe::looks = 0;
    HostPing::CreatePing("10.1.2.3", Record(), timeout);
    ASSERT_GT(FramesUntilAnswer(), 0) << timeout;
    EXPECT_THAT(answers, testing::ElementsAre(-1)) << timeout;
    EXPECT_EQ(ScriptedProbe::looks, looks) << timeout;
    World::RunFrame(0.05);
    EXPECT_EQ(SceneObject::Find("HostPing"), nullptr) << timeout;  // the ping's object is gone
  }
  EXPECT_THAT(addresses, testing::ElementsAre("10.1.2.3", "10.1.2.3"));
}

TEST_F(Ping, AReplyIsReportedAtTheNextLook) {
  ScriptedProbe::replyAtLook = 4;
  HostPing::CreatePing("127.0.0.1", Record(), 5);
  const int frames = FramesUntilAnswer();
  EXPECT_THAT(answers, testing::ElementsAre(23));
  EXPECT_LE(frames, 8);  // three waits of 0.1 s in frames of 0.05 s, and not the whole time-out
  // Another 2 s of game time, in which a second answer would show.
  for (int i = 0; i < 40; ++i) World::RunFrame(0.05);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(SceneObject::Find("HostPing"), nullptr);
}

TEST_F(Ping, WithoutANetworkTheAnswerIsMinusOneAtOnce) {
  engine::SetDeviceReachability(NetworkReachability::NotReachable);
  HostPing::CreatePing("127.0.0.1", Record(), 1);
  EXPECT_EQ(FramesUntilAnswer(), 1);
  EXPECT_THAT(answers, testing::ElementsAre(-1));
  EXPECT_EQ(ScriptedProbe::looks, 0);
}

TEST_F(Ping, NothingIsMadeWithoutAnAddressOrACallback) {
  HostPing::CreatePing("", Record(), 1);
  HostPing::CreatePing("127.0.0.1", nullptr, 1);
  EXPECT_EQ(SceneObject::Find("HostPing"), nullptr);
  EXPECT_TRUE(addresses.empty());
}

TEST(PingProbe, TheDevicePingAnswersLoopbackWhenItMayOpenAnIcmpSocket) {
  const int probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
  // The system may forbid unprivileged ICMP sockets, so the test first finds out which outcome to
  // expect. Where they are forbidden, the loop runs its full second and the ping must stay undone
  // with a time of -1.
  const bool allowed = probe >= 0;
  if (allowed) ::close(probe);
  const std::unique_ptr<engine::PingProbe> ping = engine::PingProbe::Create("127.0.0.1");
  bool done = false;
  for (int i = 0; i < 100 && !done; ++i) {
    done = ping->isDone();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(done, allowed);
  if (allowed) {
    EXPECT_GE(ping->time(), 0);
  } else {
    EXPECT_EQ(ping->time(), -1);
  }
  EXPECT_FALSE(engine::PingProbe::Create("not an address")->isDone());
}

}  // namespace
}  // namespace ormo::net
