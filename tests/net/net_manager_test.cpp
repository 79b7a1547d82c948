#include "net/net_manager.h"

#include <gmock/gmock.h>

#include "engine/base/global.h"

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
  manager.InitNetEngine(nullptr);
  for (frame = 16; frame <= 18; ++frame) manager.NewUpdate();
  EXPECT_THAT(pumped, testing::ElementsAre(3, 6, 9, 18));
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::net
