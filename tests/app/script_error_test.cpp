// A script that fails while the game starts: its error is logged with file, line and traceback, from the
// scrambled byte-code archive as from source, and the repair button comes.
#include <gmock/gmock.h>

#include "app/boot/game_init.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr const char* kBroken = R"(local Broken = {}
local function explode()
  error('the dragon was not expected')
end
function Broken.Start() explode() end
return Broken
)";

TEST(ScriptError, IsLoggedWithFileLineAndTracebackAndBringsTheRepairButton) {
  for (const char* config :
       {R"({"resType": 2, "luaType": 1})", R"({"resType": 2, "luaType": 2, "luaEncrypt": 1})"}) {
    SCOPED_TRACE(config);
    std::vector<std::string> errors;
    const int listener = engine::Log::AddListener([&](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
    });
    {
      // The inner block destroys the client while the listener is still registered, so errors
      // logged during its teardown are collected too.
      test::TestClient client(test::FileTree{{"config/game.json", config},
                                             {"lua/Main.lua", "require('Logic.Broken').Start()\n"},
                                             {"lua/Logic/Broken.lua", kBroken}});
      ASSERT_TRUE(client.Start());
      ASSERT_TRUE(client.StepUntil(
          [] {
            engine::SceneObject* app = engine::SceneObject::Find("App");
            GameInit* startUp = app ? app->GetComponent<GameInit>() : nullptr;
            return startUp && startUp->fixButtonShown();
          },
          400));
      client.Finish();
    }
    // The listener holds `errors` by reference, so it has to go before this pass's vector does.
    engine::Log::RemoveListener(listener);
    // One single record must hold all three parts; matches spread over several records do not
    // count.
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr("Broken.lua:3: the dragon was not expected"),
                                       HasSubstr("stack traceback"), HasSubstr("Broken.lua:5"))));
  }
}

}  // namespace
}  // namespace ormo::app
