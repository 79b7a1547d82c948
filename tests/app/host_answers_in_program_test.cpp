// A script that feeds the host's answers itself, as the host guide shows, in a running client on the desktop
// host: the login, the payment and a customer-service request reach their handlers with the fed answers; a
// payment left to the desktop fails.
#include <gmock/gmock.h>

#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

using test::FileTree;
using test::TestClient;

TEST(HostAnswersInProgram, AScriptFeedsTheLoginPaymentAndServiceAnswers) {
  TestClient client(FileTree{{"lua/Main.lua", "print('ready')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(GameSdkManager.Instance)").empty(); }, 200));
  ASSERT_EQ(client.Lua(R"(
    heard = {}
    local function answer(method, ...)
      Engine.SceneObject.Find('App'):SendMessage(method, table.concat({...}, '\1'))
    end
    local function once(handler)
      local done = false
      return function(...)
        if done then return end
        done = true
        handler(...)
      end
    end
    local sdk = GameSdkManager.Instance
    sdk:LoinSdk('', once(function(text)
      local uid, token = text:match('^([^\1]*)\1(.*)$')
      heard[#heard + 1] = 'login ' .. uid .. ' ' .. token
    end))
    answer('LoginSdkCallBack', 'player-42', 'token-abc')
    sdk:Chong('{"item": 7}', once(function(order) heard[#heard + 1] = 'paid ' .. order end))
    answer('SDKPayResultCallBack', 'suc', 'order-0001')
    sdk:ConnectChannel(once(function(text) heard[#heard + 1] = 'service ' .. text end))
    answer('ConnectChannelCallBack', '{"status": 1}')
    -- A payment left to the desktop: its handler, the payments' one now, hears both payments fail.
    sdk:Chong('{"item": 8}', function(order) heard[#heard + 1] = 'desktop paid "' .. order .. '"' end)
  )"),
            "");
  client.Step(5);
  EXPECT_EQ(client.Lua(R"(
    local seen = table.concat(heard, ',')
    assert(seen == 'login player-42 token-abc,paid order-0001,service {"status": 1},desktop paid "",desktop paid ""', seen)
  )"),
            "");
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
