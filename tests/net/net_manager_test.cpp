/*
 * Checks how NetManager paces its pump over frames and how it passes the configured wire key to
 * CProtocol. Both tests end with ResetGlobals, so the shared instance does not carry over into the
 * next.
 */
#include "net/net_manager.h"

#include <gmock/gmock.h>

#include "core/config/config_manager.h"
#include "engine/base/global.h"
#include "net/frame/frame_protocol.h"

namespace ormo::net {
namespace {

TEST(NetManager, PumpsOnEveryThirdFrameUnlessHeldBack) {
  NetManager& manager = NetManager::Instance();
  std::vector<int> pumped;
  int frame = 0;
  manager.pump = [&] { pumped.push_back(frame); };
  for (frame = 1; frame <= 9; ++frame) manager.NewUpdate();
  EXPECT_THAT(pumped, testing::ElementsAre(3, 6, 9));

  manager.netEngineInit = true;
  for (frame = 10; frame <= 15; ++frame) manager.NewUpdate();
  // Clears the hold set above: frames 12 and 15 were skipped, and 18 pumps again.
  manager.InitNetEngine(nullptr);
  for (frame = 16; frame <= 18; ++frame) manager.NewUpdate();
  EXPECT_THAT(pumped, testing::ElementsAre(3, 6, 9, 18));
  ResetGlobals();
}

TEST(NetManager, TakesTheWireKeyFromTheGameConfiguration) {
  EXPECT_EQ(CProtocol::GetWireKey(), CProtocol::kDefaultWireKey);
  const auto config = core::GameConfig::Parse(R"({"resType": 2, "wireKey": "11112222333344445555"})");
  ASSERT_TRUE(config);
  core::ConfigManager::SetGameConfigRecord(*config);
  // Called for its effect: creating the instance hands over the key, so the configuration must be
  // set first.
  NetManager::Instance();
  EXPECT_EQ(CProtocol::GetWireKey(), "11112222333344445555");
  ResetGlobals();
  EXPECT_EQ(CProtocol::GetWireKey(), CProtocol::kDefaultWireKey);
}

}  // namespace
}  // namespace ormo::net
