// The chat line as a game's screen uses it: the client boots with the packed emoji table, the scripts set a
// text with a link and an emoji and listen to link clicks, and touches on the screen reach the text.
#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::ui::test {
namespace {

// A 600 x 100 line in the middle of the screen, its text from the upper left.
constexpr const char* kScreen = R"({
  "name": "Chat", "layer": 5,
  "components": [{"type": "Canvas", "renderMode": 0}, {"type": "UIRaycaster"}],
  "children": [
    {"name": "litLine", "layer": 5,
     "components": [{"type": "RectTransform", "sizeDelta": [600, 100]},
                    {"type": "EmojiText", "fontSize": 30}]}]
})";

constexpr const char* kEmoji = "id\ttag\tname\tx\ty\tsize\tadded\toffset\n1\t[ok]\tok\t0\t0\t0.125\t0\t0\n";

constexpr const char* kOpen = R"(
  if not Engine.SceneObject.Find("EventSystem") then
    Engine.SceneObject("EventSystem"):AddComponent(Engine.EventSystem)
  end
  screen = ResourceManager.Instance:LoadTemplate("UI/Chat/Line.template")
  line = UIBinding.Find(screen, "litLine")
  clicks = {}
  line.onHrefClick:AddListener(function(name, box) clicks[#clicks + 1] = {name = name, box = box} end)
  line.text = "<a href=shop_under_line>Buy</a> now [ok]"
)";

class EmojiTextProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300));
    ASSERT_EQ(client.Lua(kOpen), "");
    client.Step(2);
  }
  void Tap(Vector2 at) {
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
    client.Step();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
    client.Step();
  }

  ormo::test::TestClient client{ormo::test::FileTree{{"lua/Main.lua", "ready = true"},
                                                     {"assets/UI/Chat/Line.template", kScreen},
                                                     {"assets/Emoji/emoji.txt", kEmoji}}};
};

TEST_F(EmojiTextProgramTest, TheBootsTableDrawsTagsAndTouchesOnALinkReportItsName) {
  ASSERT_EQ(client.Lua(R"(
    assert(line.text == "<a\u{A0}href=shop_under_line>Buy</a>\u{A0}now\u{A0}[ok]", line.text)
    assert(line:PreprocessEmojiMatchEval("[ok]") == "\u{2004}\u{2003}\u{2004}", "the table came with the boot")
    assert(line:PreprocessEmojiMatchEval("[no]") == "[no]")
    assert(line.preferredWidth > 0 and line.preferredHeight > 0)
  )"),
            "");
  // The link's word at the line's upper left, then a place right of every character.
  Tap({667 - 300 + 12, 375 + 50 - 15});
  Tap({667 + 250, 375});
  EXPECT_EQ(client.Lua(R"(
    assert(#clicks == 2, #clicks)
    assert(clicks[1].name == "shop_under_line", clicks[1].name)
    assert(clicks[1].box.width > 10 and clicks[1].box.x < -290, clicks[1].box.x)
    assert(clicks[2].name == "" and clicks[2].box.width == 0)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::ui::test
