// The serialised component placeholder: it adds its target by name once the client has booted, copies its
// settings by name, calls ReflectInit, and runs once.
#include "app/parser/script_parser.h"

#include <gmock/gmock.h>

#include "app/parser/property_writer.h"
#include "engine/base/global.h"
#include "engine/describe/describe.h"
#include "engine/device/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "entity/cutscene/cutscene.h"
#include "tests/support/test_client.h"
#include "ui/binding/ui_event_listener.h"
#include "ui/list/loop_scroll_rect.h"
#include "ui/widgets/curve_data.h"

namespace ormo::app {
namespace {

// Stand-ins for targets that the client does not have.
class CurveBehaviour final : public engine::Component {
 public:
  // The names under which these fields are saved match the keys of the placeholder records,
  // because settings are copied by name. A field renamed on one side alone would no longer receive
  // its value.
  std::vector<ui::CurveData> curveList;
  float totalTime = 0;
  bool needReversalX = false;
  Vector3 preOffset{0};
  // Counts the calls of ReflectInit. It is not among the saved names, so copying settings cannot
  // change it, and two placeholders sharing one component leave it at 2.
  int inits = 0;
  void ReflectInit() { ++inits; }

  // The name given here is what a placeholder with st 11 looks for, so it carries no test prefix;
  // LinkImageText is found the same way through st 7. ReflectInit has to be described as well,
  // since ScriptParser knows nothing of a type that exists in this test alone.
  static void Describe(auto& type) {
    type.Named("CurveBehaviour");
    type.Base(engine::of<engine::Component>);
    type.Saved("curveList", &CurveBehaviour::curveList);
    type.Saved("totalTime", &CurveBehaviour::totalTime);
    type.Saved("needReversalX", &CurveBehaviour::needReversalX);
    type.Saved("preOffset", &CurveBehaviour::preOffset);
    type.Method("ReflectInit", &CurveBehaviour::ReflectInit);
  }
};

// A target with neither settings nor a ReflectInit. The two placeholders with st 7 must still add
// it, once between them.
class LinkImageText final : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("LinkImageText");
    type.Base(engine::of<engine::Component>);
  }
};

// A component with a reference, for the writer.
class Pointing final : public engine::Component {
 public:
  // The fields cover the kinds of value the writer is given: handles to two component types, a
  // list of records and an enumeration. The kind starts as None, so a later CurveBehaviour can
  // have come from the writer alone.
  engine::Handle<engine::RectTransform> content;
  engine::Handle<ScriptParser> parser;
  std::vector<CUTSCENE_STORY_INFO> stories;
  ScriptType kind = ScriptType::None;

  // Pointing is left out of kRegistered: the writer is handed the object itself and no template
  // names the class, so nothing has to look it up.
  static void Describe(auto& type) {
    type.Named("ScriptParserTestPointing");
    type.Base(engine::of<engine::Component>);
    type.Saved("content", &Pointing::content);
    type.Saved("parser", &Pointing::parser);
    type.Saved("stories", &Pointing::stories);
    type.Saved("kind", &Pointing::kind);
  }
};

// Hears a loop list's moves through a saved scroll event.
class Listener final : public engine::Component {
 public:
  // Kept in call order with repeats, so the length tells how many handlers ran. The pointers are
  // not owned and are compared by address.
  std::vector<engine::Object*> heard;
  void Moved(engine::Object* list) { heard.push_back(list); }

  static void Describe(auto& type) {
    type.Named("ScriptParserTestListener");
    type.Base(engine::of<engine::Component>);
    type.Method("Moved", &Listener::Moved);
  }
};

// The comma expression registers the classes during static initialisation, and true is merely the
// value left to store. The templates and the placeholders find these classes by name and depend on
// it; the (void)kRegistered lines in the tests just mark the constant as used.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<CurveBehaviour>()),
                          engine::ClassInfo::Register(engine::ClassOf<LinkImageText>()),
                          engine::ClassInfo::Register(engine::ClassOf<Listener>()), true);

// Curve has two placeholders for one target. The second leaves out needReversalX and preOffset,
// which the first sets, so the result shows whether absent settings are skipped or written as
// defaults. Link repeats a target that has no settings, and the st values under Plain add no
// component.
constexpr const char* kPlaceholders = R"({
  "name": "Placeholders",
  "children": [
    {"name": "Curve", "components": [
      {"type": "ScriptParser", "st": 11, "totalTime": 2.5, "needReversalX": true, "preOffset": [1, 2, 3]},
      {"type": "ScriptParser", "st": 11, "totalTime": 4, "curveList": [
        {"type": 3, "cure": {"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 0, "inTangent": -0.5}]},
         "max_value": 5, "random_value": 2, "totalTime": 4, "exData": "fade", "exInt": 7},
        {"type": 1}]}]},
    {"name": "Link", "components": [{"type": "ScriptParser", "st": 7}, {"type": "ScriptParser", "st": 7}]},
    {"name": "Plain", "components": [{"type": "ScriptParser", "st": 2}, {"type": "ScriptParser", "st": 0}]}
  ]
})";

// A vertical list with every setting changed, a horizontal one with the defaults, and an object that
// already has its list.
constexpr const char* kLists = R"({
  "name": "Lists",
  "components": [{"type": "RectTransform"}],
  "children": [
    {"name": "Vertical", "components": [
      {"type": "RectTransform"},
      {"type": "ScriptParser", "st": 10, "content": "Vertical/Content", "viewport": "Vertical",
       "horizontal": true, "vertical": false, "movementType": 2, "elasticity": 0.3, "inertia": false,
       "decelerationRate": 0.5, "scrollSensitivity": 2, "verticalScrollbar": "Vertical/Bar",
       "horizontalScrollbarVisibility": 1, "verticalScrollbarVisibility": 2, "horizontalScrollbarSpacing": 4,
       "verticalScrollbarSpacing": 5, "lineMaxCount": false,
       "onValueChanged": [{"target": "Listener", "method": "Moved"}, {"target": null, "method": "Moved"}]}],
     "children": [
       {"name": "Content", "components": [{"type": "RectTransform"}]},
       {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Scrollbar"}]}]},
    {"name": "Horizontal", "components": [{"type": "RectTransform"}, {"type": "ScriptParser", "st": 9}]},
    {"name": "Kept", "components": [
      {"type": "RectTransform"},
      {"type": "LoopVerticalScrollRect", "elasticity": 0.7},
      {"type": "ScriptParser", "st": 10, "elasticity": 0.2, "onValueChanged": [{"target": "Listener",
       "method": "Moved"}]}]},
    {"name": "Listener", "components": [{"type": "ScriptParserTestListener"}]}
  ]
})";

// Builds a new template from the JSON on each call and answers the root of one copy. The template
// is named Placeholders whatever the content; a test that needs two copies of one template has to
// instantiate it itself.
engine::SceneObject* Copy(const char* content = kPlaceholders) {
  engine::Template* made = engine::Template::FromContent("Placeholders", Json::parse(content), nullptr);
  return static_cast<engine::SceneObject*>(engine::Instantiate(made));
}

// The name may be a path below the root, such as Vertical/Content. The result is followed without
// a check, so the object has to be in the copy.
engine::SceneObject& Child(engine::SceneObject* root, std::string_view name) {
  return root->transform().Find(name)->sceneObject();
}

TEST(ScriptParser, TargetsAreAddedOnceTheClientHasBootedWithTheirSettingsAndReflectInit) {
  (void)kRegistered;
  test::TestClient client(test::FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  // The copy must come after this: targets are looked up while the template is instantiated, and
  // before the scripts have started CurveBehaviour would not be found.
  ASSERT_TRUE(client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200));

  engine::SceneObject* root = Copy();
  engine::SceneObject& curve = Child(root, "Curve");
  ASSERT_EQ(curve.GetComponents<CurveBehaviour>().size(), 1u) << "the second placeholder reuses it";
  auto* behaviour = curve.GetComponent<CurveBehaviour>();
  // ReflectInit runs once for each placeholder, also for the one that finds the component already
  // there.
  EXPECT_EQ(behaviour->inits, 2);
  EXPECT_EQ(behaviour->totalTime, 4) << "the later placeholder's settings";
  // The first placeholder set this to true and the second does not mention it. The second still
  // copies its full set of settings, so its default false wins, as the zero offset does on the
  // next line.
  EXPECT_FALSE(behaviour->needReversalX);
  EXPECT_EQ(behaviour->preOffset, Vector3(0));
  ASSERT_EQ(behaviour->curveList.size(), 2u);
  ui::CurveData& fade = behaviour->curveList[0];
  EXPECT_EQ(fade.type, ui::CurveControlType::alpha);
  ASSERT_EQ(fade.cure.length(), 2);
  EXPECT_EQ(fade.cure.keys()[1].in_tangent, -0.5f);
  EXPECT_EQ(fade.max_value, 5);
  EXPECT_EQ(fade.random_value, 2);
  EXPECT_EQ(fade.totalTime, 4);
  EXPECT_EQ(fade.exData, "fade");
  EXPECT_EQ(fade.exInt, 7);
  // The record lasts 4 and its curve ends at key time 2, so time 2 is halfway and maps to curve
  // time 1. The value is the curve's own; max_value 5 does not scale it.
  EXPECT_FLOAT_EQ(fade.Evaluate(2), fade.cure.Evaluate(1)) << "the record works as its own";
  EXPECT_EQ(behaviour->curveList[1].type, ui::CurveControlType::position_x);

  EXPECT_EQ(Child(root, "Link").GetComponents<LinkImageText>().size(), 1u);
  EXPECT_EQ(Child(root, "Plain").components().size(), 3u) << "its transform and the two placeholders only";

  // Instantiating already ran both placeholders, which m_Init records. Calling InitScript by hand
  // must then neither copy settings nor call ReflectInit a third time.
  for (ScriptParser* parser : curve.GetComponents<ScriptParser>()) {
    EXPECT_TRUE(parser->m_Init);
    parser->InitScript();
  }
  EXPECT_EQ(behaviour->inits, 2) << "a second run does nothing";
}

// Scripts reach a placeholder as a component, read its settings, walk its curve records and evaluate them.
TEST(ScriptParser, ScriptsReadPlaceholdersAndTheirCurveRecords) {
  (void)kRegistered;
  test::TestClient client(test::FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200));
  engine::SceneObject* root = Copy();
  // The object is found by the copy's actual name and kept in a global, since the next chunk runs
  // separately. client.Lua answers the error text, so an empty string means success.
  EXPECT_EQ(client.Lua("curveObject = Engine.SceneObject.Find('" + root->name() + "/Curve')"), "");
  // Lua lists start at 1: parsers[2] is the later placeholder, with totalTime 4, and list[1] is
  // curveList[0]. ConvertTime(4) gives 2 because the full duration of 4 maps to the last key at 2,
  // and IsComplete(1) is false because 1 lies before that duration's end.
  EXPECT_EQ(client.Lua(R"(
    local curve = curveObject
    local parsers = curve:GetComponents(ScriptParser)
    assert(#parsers == 2, #parsers)
    local parser = parsers[2]
    assert(parser.st == ScriptParser.ScriptType.CurveBehaviour and parser.m_Init and parser.totalTime == 4)
    local list = parser.curveList
    assert(#list == 2, #list)
    local fade = list[1]
    assert(fade.type == 3 and fade.max_value == 5 and fade.exData == "fade" and fade.exInt == 7)
    assert(fade.startTime == 0 and fade.endTime == 2, fade.endTime)
    assert(math.abs(fade:Evaluate(0) - 1) < 1e-6, fade:Evaluate(0))
    assert(fade:ConvertTime(4) == 2 and fade:IsStarted(0) and fade:IsComplete(4) and not fade:IsComplete(1))
    assert(list[2].type == 1)
    parser:InitScript()
  )"),
            "");
  auto* behaviour = Child(root, "Curve").GetComponent<CurveBehaviour>();
  EXPECT_EQ(behaviour->inits, 2) << "running a placeholder again from a script does nothing";
  EXPECT_EQ(client.Finish(), 0);
}

TEST(ScriptParser, LoopListsTakeEverySettingAndTheScrollEventThenFinishTheirSetUp) {
  (void)kRegistered;
  test::TestClient client(test::FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200));

  // Both copies come from one template, so a reference that pointed into the template or into the
  // other copy would show up in the comparisons below.
  engine::Template* made = engine::Template::FromContent("Lists", Json::parse(kLists), nullptr);
  auto* first = static_cast<engine::SceneObject*>(engine::Instantiate(made));
  auto* second = static_cast<engine::SceneObject*>(engine::Instantiate(made));

  engine::SceneObject& vertical = Child(second, "Vertical");
  auto* list = vertical.GetComponent<ui::LoopVerticalScrollRect>();
  ASSERT_NE(list, nullptr);
  // The path in the placeholder starts at the root of the copy, and the field receives the
  // RectTransform of the object found there.
  EXPECT_EQ(list->content.get(), Child(second, "Vertical/Content").GetComponent<engine::RectTransform>());
  EXPECT_EQ(list->viewport.get(), vertical.GetComponent<engine::RectTransform>());
  EXPECT_EQ(list->verticalScrollbar(), Child(second, "Vertical/Bar").GetComponent<engine::Scrollbar>());
  // The placeholder names no horizontal scrollbar, and the absent reference arrives as null.
  EXPECT_EQ(list->horizontalScrollbar(), nullptr);
  EXPECT_EQ(list->movementType, engine::ScrollRect::MovementType::Clamped);
  EXPECT_FLOAT_EQ(list->elasticity, 0.3f);
  EXPECT_FALSE(list->inertia);
  EXPECT_FLOAT_EQ(list->decelerationRate, 0.5f);
  EXPECT_FLOAT_EQ(list->scrollSensitivity, 2);
  EXPECT_EQ(list->horizontalScrollbarVisibility, engine::ScrollRect::ScrollbarVisibility::AutoHide);
  EXPECT_EQ(list->verticalScrollbarVisibility,
            engine::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
  EXPECT_FLOAT_EQ(list->horizontalScrollbarSpacing, 4);
  EXPECT_FLOAT_EQ(list->verticalScrollbarSpacing, 5);
  EXPECT_FALSE(list->lineMaxCount());
  // ReflectInit ran last: it sets the list's own axis and anchors the content to its top.
  EXPECT_TRUE(list->vertical);
  // The placeholder saves horizontal true and vertical false, the reverse of what is expected
  // here. Copying the settings after ReflectInit would leave that pair in place.
  EXPECT_FALSE(list->horizontal);
  EXPECT_EQ(list->content->anchorMin(), Vector2(0, 1));

  // The handlers of the copy reach the copy's listener, with the list that moved.
  list->onValueChanged.Invoke(Vector2(0, 0.5f));
  // Exactly one entry: the handler with a null target adds nothing, and Moved receives the list
  // rather than the scroll position given to Invoke.
  EXPECT_THAT(Child(second, "Listener").GetComponent<Listener>()->heard, testing::ElementsAre(list));
  EXPECT_THAT(Child(first, "Listener").GetComponent<Listener>()->heard, testing::IsEmpty());
  Child(second, "Listener").GetComponent<Listener>()->heard.clear();
  // Destroyed at once instead of at a later point, so the next Invoke already meets a handler
  // without its target. Returning from that call is the whole check.
  engine::DestroyImmediate(&Child(second, "Listener"));
  list->onValueChanged.Invoke(Vector2(0, 0.5f));  // a handler whose target is gone does nothing

  // This placeholder gives nothing but st 9, so the values below are ScriptParser's own defaults,
  // and the axis flags mirror those of the vertical list.
  auto* horizontal = Child(second, "Horizontal").GetComponent<ui::LoopHorizontalScrollRect>();
  ASSERT_NE(horizontal, nullptr);
  EXPECT_EQ(horizontal->movementType, engine::ScrollRect::MovementType::Elastic);
  EXPECT_FLOAT_EQ(horizontal->elasticity, 0.1f);
  EXPECT_FLOAT_EQ(horizontal->decelerationRate, 0.135f);
  EXPECT_FLOAT_EQ(horizontal->horizontalScrollbarSpacing, 0);
  EXPECT_TRUE(horizontal->lineMaxCount());
  EXPECT_TRUE(horizontal->horizontal);
  EXPECT_FALSE(horizontal->vertical);

  // Unlike CurveBehaviour, whose settings the later placeholder overwrites, a loop list that is
  // already there keeps its 0.7 against the placeholder's 0.2 and gains no handler either.
  engine::SceneObject& kept = Child(first, "Kept");
  ASSERT_EQ(kept.GetComponents<ui::LoopVerticalScrollRect>().size(), 1u);
  EXPECT_FLOAT_EQ(kept.GetComponent<ui::LoopVerticalScrollRect>()->elasticity, 0.7f) << "left as it was";
  EXPECT_EQ(kept.GetComponent<ui::LoopVerticalScrollRect>()->onValueChanged.listenerCount(), 0);
  EXPECT_EQ(client.Finish(), 0);
}

// Two cutscene placeholders on one object, an event listener placeholder and one on an object that already
// has its listener.
constexpr const char* kStories = R"({
  "name": "Stories",
  "children": [
    {"name": "Story", "components": [
      {"type": "ScriptParser", "st": 1, "needRebinding": true,
       "_SI": [{"_TLPropertyName": "track", "_CfgID": "7", "_ExtData": "x"}]},
      {"type": "ScriptParser", "st": 1}],
     "children": [{"name": "SceneObjects", "children": [
       {"name": "templateObjects", "children": [{"name": "a"}, {"name": "b"}]}]}]},
    {"name": "Scroll", "components": [{"type": "RectTransform"}, {"type": "ScrollRect"}]},
    {"name": "Listen", "components": [{"type": "RectTransform"}, {"type": "ScriptParser", "st": 5,
                                                                   "scrollRect": "Scroll"}]},
    {"name": "Kept", "components": [{"type": "RectTransform"}, {"type": "UIEventListener"},
                                    {"type": "ScriptParser", "st": 5, "scrollRect": "Scroll"}]}
  ]
})";

TEST(ScriptParser, CutscenesAreAddedEachTimeAndListenersOnceWithTheirScrollView) {
  test::TestClient client(test::FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200));
  engine::SceneObject* root = Copy(kStories);

  // Two placeholders give two cutscenes, in the order of the placeholders, where curves and lists
  // would share one component. The first must hold the story record and the second none.
  const std::vector<entity::Cutscene*> stories = Child(root, "Story").GetComponents<entity::Cutscene>();
  ASSERT_EQ(stories.size(), 2u);
  EXPECT_TRUE(stories[0]->needRebinding);
  ASSERT_EQ(stories[0]->GetStoryInfoConfig().size(), 1u);
  EXPECT_EQ(stories[0]->GetStoryInfoConfig()[0]._TLPropertyName, "track");
  EXPECT_FALSE(stories[1]->needRebinding);
  EXPECT_TRUE(stories[1]->GetStoryInfoConfig().empty());
  EXPECT_EQ(stories[0]->templateObjectsCount, 2) << "ReflectInit ran once its settings were in";

  auto* scroll = Child(root, "Scroll").GetComponent<engine::ScrollRect>();
  const auto listeners = Child(root, "Listen").GetComponents<ui::UIEventListener>();
  ASSERT_EQ(listeners.size(), 1u);
  EXPECT_EQ(listeners[0]->parentSR(), scroll);
  ASSERT_EQ(Child(root, "Kept").GetComponents<ui::UIEventListener>().size(), 1u);
  EXPECT_EQ(Child(root, "Kept").GetComponent<ui::UIEventListener>()->parentSR(), nullptr) << "left as it was";
  EXPECT_EQ(client.Finish(), 0);
}

// No client is started here. The lookup finds nothing, yet m_Init is set, so a placeholder that
// ran too early does not try again later.
TEST(ScriptParser, BeforeTheBootNoClassIsFoundAndThePlaceholderStillCountsAsRun) {
  (void)kRegistered;
  engine::SceneObject* root = Copy();
  engine::SceneObject& curve = Child(root, "Curve");
  EXPECT_EQ(curve.GetComponent<CurveBehaviour>(), nullptr);
  EXPECT_TRUE(curve.GetComponent<ScriptParser>()->m_Init);

  // The UI toolkit's listener needs no lookup.
  engine::SceneObject* stories = Copy(kStories);
  auto* listener = Child(stories, "Listen").GetComponent<ui::UIEventListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->parentSR(), Child(stories, "Scroll").GetComponent<engine::ScrollRect>());
  EXPECT_TRUE(Child(stories, "Story").GetComponents<entity::Cutscene>().empty());
  // There is no client whose Finish could tidy up, so the copies and globals are cleared by hand
  // before the next test.
  engine::World::Clear();
  ResetGlobals();
}

TEST(PropertyWriter, SetsSavedFieldsByNameWithReferencesAndRecords) {
  engine::SceneObject* object = engine::SceneObject::Create("Target");
  auto* target = object->AddComponent<Pointing>();
  engine::SceneObject* panel = engine::SceneObject::Create("Panel");
  auto* rect = panel->AddComponent<engine::RectTransform>();
  auto* parser = panel->AddComponent<ScriptParser>();

  // The writer is a temporary that lives to the end of the statement, so Write has to close the
  // same chain. Each value has the type of its field, down to the handle's component type.
  PropertyWriter(*target)
      .Set("content", engine::Handle<engine::RectTransform>(rect))
      .Set("parser", engine::Handle<ScriptParser>(parser))
      .Set("stories", std::vector<CUTSCENE_STORY_INFO>{{"track", "7", "x"}})
      .Set("kind", ScriptType::CurveBehaviour)
      .Write();
  EXPECT_EQ(target->content.get(), rect);
  EXPECT_EQ(target->parser.get(), parser);
  ASSERT_EQ(target->stories.size(), 1u);
  EXPECT_EQ(target->stories[0]._CfgID, "7");
  EXPECT_EQ(target->kind, ScriptType::CurveBehaviour);

  // An empty handle is a value like others and clears the reference set before.
  PropertyWriter(*target).Set("content", engine::Handle<engine::RectTransform>()).Write();
  EXPECT_FALSE(target->content);
  // An unknown name is an error and is not skipped. The whole chain stands inside the macro, so it
  // does not matter which of its calls throws.
  EXPECT_THROW(PropertyWriter(*target).Set("missing", true).Write(), Error);
  engine::World::Clear();
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::app
