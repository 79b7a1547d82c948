// The in-game debug console: records from the logger, the character cap, following the newest line, the
// switch button, one receiving console at a time, and the packaged layout.
#include "app/debug/debug_console.h"

#include <gmock/gmock.h>

#include <thread>

#include "core/logger.h"
#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/utf.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "script/binding/machine.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"
#include "tests/support/packer_run.h"

namespace ormo::app {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Gathers every engine log text in log while a test runs and gives the tests shortcuts into the
// one console that ms_kSig names. Console() and Node() throw when their target is absent, so a
// missing console or node ends the test with a message instead of a null access.
class DebugConsoleTest : public test::LuaTest {
 protected:
  void SetUp() override {
    core::Logger::SetShowLog(true, false);
    // Disabling the log does not stop listeners: the warning about a second console is still found
    // in log after this call. Both the switch and the listener are static state, so TearDown has
    // to undo them for the tests that follow.
    engine::Log::SetEnabled(false);
    // The callback holds this, so it must be removed before the fixture dies. Each text is stored
    // as a string of its own, which stays valid after the record has gone.
    listener_ =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener_);
    engine::Log::SetEnabled(true);
    LuaTest::TearDown();
  }
  static DebugConsole& Console() {
    DebugConsole* console = DebugConsole::ms_kSig();
    if (!console) throw Error("no console");
    return *console;
  }
  static engine::Transform& Node(std::string_view path) {
    engine::Transform* node = Console().transform().Find(path);
    if (!node) throw Error("no node {}", path);
    return *node;
  }
  static engine::Scrollbar& Bar() {
    return *Node("InfoWnd/Scrollbar").sceneObject().GetComponent<engine::Scrollbar>();
  }

  std::vector<std::string> log;

 private:
  int listener_ = 0;
};

TEST_F(DebugConsoleTest, RecordsArriveColouredByLevel) {
  ASSERT_EQ(Fails("DebugConsole.Initialize() assert(DebugConsole.ms_kSig ~= nil)"), "");
  core::Logger::Log("plain");
  core::Logger::LogWarn("careful");
  core::Logger::LogError("broken", false);
  core::Logger::LogSys("system");
  core::Logger::LogColor("tinted", "#123456");
  // Each record becomes one entry: an opening colour tag, the text, the closing tag and a line
  // break. LogColor puts its own colour in the tag, while the other four calls each have a fixed
  // one.
  EXPECT_EQ(Console().text(),
            "<color=#FFFFFF>plain</color>\n<color=#FFFF00>careful</color>\n<color=#FF0000>broken</color>\n"
            "<color=#10FF40>system</color>\n<color=#123456>tinted</color>\n");
  EXPECT_EQ(Node("InfoWnd/InfoText").sceneObject().GetComponent<engine::Text>()->text(), Console().text());

  // WARNING_ENABLE is switched off from Lua and then read by the logger's side, so the flag is
  // shared between the two. Text handed straight to TextOutNormal does not depend on it.
  ASSERT_EQ(Fails(R"(
    DebugConsole.WARNING_ENABLE = false
    Logger.LogWarn("hidden")
    DebugConsole.ms_kSig:TextOutNormal("direct")
    DebugConsole.Initialize()
  )"),
            "");
  // The direct entry must follow the tinted one immediately; this is what proves that the hidden
  // warning left no trace, not even an empty entry.
  EXPECT_THAT(Console().text(), EndsWith("<color=#123456>tinted</color>\n<color=#FFFFFF>direct</color>\n"));
  EXPECT_EQ(engine::SceneObject::Find(std::string(DebugConsole::kTemplate)), &Console().sceneObject())
      << "a second Initialize makes nothing";
}

TEST_F(DebugConsoleTest, RecordsOfOtherThreadsWaitForTheConsolesUpdate) {
  DebugConsole::Initialize();
  // The worker is joined before the text is read, so the empty console is no matter of timing: the
  // record has been logged and is waiting for the frame that RunFrame runs.
  std::thread([] { core::Logger::Log("from a worker"); }).join();
  EXPECT_EQ(Console().text(), "");
  engine::World::RunFrame(0.02);
  EXPECT_EQ(Console().text(), "<color=#FFFFFF>from a worker</color>\n");
}

TEST_F(DebugConsoleTest, TheCapDropsWholeOldEntriesAndCountsCharactersNotBytes) {
  DebugConsole::Initialize();
  DebugConsole& console = Console();
  // Each entry is 100 characters: the mark-up (24) and 76 characters of text, of three bytes each.
  std::string wide;
  for (int i = 0; i < 76; ++i) wide += "字";
  for (int entry = 0; entry < 50; ++entry) console.TextOutNormal(wide);
  EXPECT_EQ(engine::Utf16Length(console.text()), 5000u) << "exactly at the cap, nothing goes";
  // This entry has 24 + 1 = 25 characters, which makes 5025 and passes the cap of 5000. Dropping
  // only 25 would cut the oldest entry in the middle of its mark-up, so all 100 of its characters
  // go: 5025 - 100 = 4925.
  console.TextOutNormal("x");
  EXPECT_EQ(engine::Utf16Length(console.text()), 4925u) << "the oldest entry whole";
  EXPECT_THAT(console.text(), StartsWith("<color=#FFFFFF>" + wide + "</color>\n"));
  EXPECT_THAT(console.text(), EndsWith("<color=#FFFFFF>x</color>\n"));

  // The cut always finds the newest entry's line break, so an entry longer than the cap leaves nothing.
  console.TextOutNormal(std::string(6000, 'y'));
  EXPECT_EQ(console.text(), "");
  console.TextOutNormal("z");
  EXPECT_EQ(console.text(), "<color=#FFFFFF>z</color>\n");
}

TEST_F(DebugConsoleTest, TheWindowFollowsTheNewestLineUnlessThePointerRestsOnTheBar) {
  DebugConsole::Initialize();
  EXPECT_FLOAT_EQ(Bar().size(), 0.3f);
  EXPECT_FLOAT_EQ(Bar().value(), 1);
  core::Logger::Log("one");
  // On this bar 1 is the oldest end and 0 the newest, so following the log means setting the value
  // back to 0 whenever a record comes in.
  EXPECT_FLOAT_EQ(Bar().value(), 0) << "newest line";

  auto* handler = Bar().sceneObject().GetComponent<DebugConsoleScrollbar>();
  ASSERT_NE(handler, nullptr);
  engine::PointerEventData pointer;
  handler->OnPointerEnter(pointer);
  // A value that is neither 0 nor 1 shows that the next record leaves the bar exactly where the
  // reader put it, since the pointer has entered and not yet left.
  Bar().SetValue(0.6f);
  core::Logger::Log("two");
  EXPECT_FLOAT_EQ(Bar().value(), 0.6f);
  // Releasing the pointer resumes the following even though no exit was reported. The exit below
  // does the same by itself, read through the flag that Lua sees.
  handler->OnPointerUp(pointer);
  core::Logger::Log("three");
  EXPECT_FLOAT_EQ(Bar().value(), 0);
  handler->OnPointerEnter(pointer);
  handler->OnPointerExit(pointer);
  EXPECT_EQ(Fails("assert(DebugConsole.ms_kSig.needRefreshScrollBarPos)"), "");
}

TEST_F(DebugConsoleTest, TheSwitchCyclesWindowStripAndNothing) {
  DebugConsole::Initialize();
  engine::SceneObject& window = Node("InfoWnd").sceneObject();
  engine::SceneObject& strip = Node("st_bk").sceneObject();
  auto* button = Node("Switch").sceneObject().GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(window.activeFlag());
  EXPECT_FALSE(strip.activeFlag());

  struct Shown {
    int state;
    bool window, strip;
  };
  // The first press changes only the state number, as the window is already shown before it. The
  // order is 1, 2, 0, so the loop ends with both the window and the strip hidden.
  for (const Shown& expected : {Shown{1, true, false}, Shown{2, false, true}, Shown{0, false, false}}) {
    button->Press();
    EXPECT_EQ(Console().showState(), expected.state);
    EXPECT_EQ(window.activeFlag(), expected.window) << expected.state;
    EXPECT_EQ(strip.activeFlag(), expected.strip) << expected.state;
  }
  // The strip is inactive at this point, yet its first child still takes the text, so a line
  // written while hidden is there when the strip is next shown.
  ASSERT_EQ(Fails("DebugConsole.ms_kSig:TextOutSingle('one line')"), "");
  EXPECT_EQ(strip.transform().GetChild(0)->sceneObject().GetComponent<engine::Text>()->text(), "one line");
}

TEST_F(DebugConsoleTest, ASecondConsoleWarnsAndReceivesNothingUntilTheFirstIsGone) {
  DebugConsole::Initialize();
  DebugConsole& first = Console();
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  auto* second = other->AddComponent<DebugConsole>();
  EXPECT_THAT(log, testing::Contains(HasSubstr("This is a singlon: Other (DebugConsole)")));
  core::Logger::Log("to the first");
  EXPECT_EQ(second->text(), "");
  EXPECT_THAT(first.text(), HasSubstr("to the first"));

  engine::DestroyImmediate(&first.sceneObject());
  // The second console is not moved up when the first one goes: the slot stays empty until a new
  // console is created and takes it.
  EXPECT_EQ(DebugConsole::ms_kSig(), nullptr);
  core::Logger::Log("to nobody");
  engine::World::RunFrame(0.02);

  auto* third = engine::SceneObject::Create("Third")->AddComponent<DebugConsole>();
  EXPECT_EQ(DebugConsole::ms_kSig(), third);
  core::Logger::Log("to the third");
  // An exact match rather than a substring: the record logged while no console was receiving must
  // not be kept and handed to the next one.
  EXPECT_EQ(third->text(), "<color=#FFFFFF>to the third</color>\n");
  EXPECT_EQ(second->text(), "");
}

TEST_F(DebugConsoleTest, ThePackagedLayoutIsUsedWhenThePackageHasOne) {
  const auto source = test::FreshFolder("console_source");
  const auto package = test::FreshFolder("console_package") / "out";
  // This layout has no scroll bar, switch or strip, and its window starts inactive. The console
  // must show the window itself and write to InfoText without the nodes that are absent.
  test::WriteTree(source,
                  {{"config/game.json", R"({"resType": 2})"}, {"resources/_DebugConsole.template", R"({
    "name": "_DebugConsole",
    "components": [{"type": "DebugUILine"}],
    "children": [{"name": "InfoWnd", "active": false, "components": [{"type": "RawImage"}],
                  "children": [{"name": "InfoText", "components": [{"type": "Text"}]}]}]
  })"}});
  const test::PackerRun packed = test::PackHere(source, package);
  ASSERT_EQ(packed.status, 0) << packed.output;
  engine::Resources::SetFile((package / engine::Resources::kFileName).string());

  DebugConsole::Initialize();
  DebugConsole& console = Console();
  EXPECT_NE(console.sceneObject().GetComponent<DebugUILine>(), nullptr);
  EXPECT_TRUE(Node("InfoWnd").sceneObject().activeFlag()) << "the window is shown";
  core::Logger::Log("packaged");
  EXPECT_EQ(Node("InfoWnd/InfoText").sceneObject().GetComponent<engine::Text>()->text(),
            "<color=#FFFFFF>packaged</color>\n");
  console.OnSwitch();
  EXPECT_EQ(console.showState(), 0) << "no strip: the switch does nothing";
  engine::Resources::SetFile("");
}

}  // namespace
}  // namespace ormo::app
