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
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

// Stand-ins for targets that the client does not have.
class CurveBehaviour final : public engine::Component {
 public:
  float totalTime = 0;
  bool needReversalX = false;
  Vector3 preOffset{0};
  int inits = 0;
  void ReflectInit() { ++inits; }

  static void Describe(auto& type) {
    type.Named("CurveBehaviour");
    type.Base(engine::of<engine::Component>);
    type.Saved("totalTime", &CurveBehaviour::totalTime);
    type.Saved("needReversalX", &CurveBehaviour::needReversalX);
    type.Saved("preOffset", &CurveBehaviour::preOffset);
    type.Method("ReflectInit", &CurveBehaviour::ReflectInit);
  }
};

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
  engine::Handle<engine::RectTransform> content;
  engine::Handle<ScriptParser> parser;
  std::vector<CUTSCENE_STORY_INFO> stories;
  ScriptType kind = ScriptType::None;

  static void Describe(auto& type) {
    type.Named("ScriptParserTestPointing");
    type.Base(engine::of<engine::Component>);
    type.Saved("content", &Pointing::content);
    type.Saved("parser", &Pointing::parser);
    type.Saved("stories", &Pointing::stories);
    type.Saved("kind", &Pointing::kind);
  }
};

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<CurveBehaviour>()),
                          engine::ClassInfo::Register(engine::ClassOf<LinkImageText>()), true);

constexpr const char* kPlaceholders = R"({
  "name": "Placeholders",
  "children": [
    {"name": "Curve", "components": [
      {"type": "ScriptParser", "st": 11, "totalTime": 2.5, "needReversalX": true, "preOffset": [1, 2, 3]},
      {"type": "ScriptParser", "st": 11, "totalTime": 4}]},
    {"name": "Link", "components": [{"type": "ScriptParser", "st": 7}, {"type": "ScriptParser", "st": 7}]},
    {"name": "Plain", "components": [{"type": "ScriptParser", "st": 2}, {"type": "ScriptParser", "st": 0}]}
  ]
})";

engine::SceneObject* Copy() {
  engine::Template* made = engine::Template::FromContent("Placeholders", Json::parse(kPlaceholders), nullptr);
  return static_cast<engine::SceneObject*>(engine::Instantiate(made));
}

engine::SceneObject& Child(engine::SceneObject* root, std::string_view name) {
  return root->transform().Find(name)->sceneObject();
}

TEST(ScriptParser, TargetsAreAddedOnceTheClientHasBootedWithTheirSettingsAndReflectInit) {
  (void)kRegistered;
  test::TestClient client(test::FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200));

  engine::SceneObject* root = Copy();
  engine::SceneObject& curve = Child(root, "Curve");
  ASSERT_EQ(curve.GetComponents<CurveBehaviour>().size(), 1u) << "the second placeholder reuses it";
  auto* behaviour = curve.GetComponent<CurveBehaviour>();
  EXPECT_EQ(behaviour->inits, 2);
  EXPECT_EQ(behaviour->totalTime, 4) << "the later placeholder's settings";
  EXPECT_FALSE(behaviour->needReversalX);
  EXPECT_EQ(behaviour->preOffset, Vector3(0));

  EXPECT_EQ(Child(root, "Link").GetComponents<LinkImageText>().size(), 1u);
  EXPECT_EQ(Child(root, "Plain").components().size(), 3u) << "its transform and the two placeholders only";

  for (ScriptParser* parser : curve.GetComponents<ScriptParser>()) {
    EXPECT_TRUE(parser->m_Init);
    parser->InitScript();
  }
  EXPECT_EQ(behaviour->inits, 2) << "a second run does nothing";
}

TEST(ScriptParser, BeforeTheBootNoClassIsFoundAndThePlaceholderStillCountsAsRun) {
  (void)kRegistered;
  engine::SceneObject* root = Copy();
  engine::SceneObject& curve = Child(root, "Curve");
  EXPECT_EQ(curve.GetComponent<CurveBehaviour>(), nullptr);
  EXPECT_TRUE(curve.GetComponent<ScriptParser>()->m_Init);
  engine::World::Clear();
  ResetGlobals();
}

TEST(PropertyWriter, SetsSavedFieldsByNameWithReferencesAndRecords) {
  engine::SceneObject* object = engine::SceneObject::Create("Target");
  auto* target = object->AddComponent<Pointing>();
  engine::SceneObject* panel = engine::SceneObject::Create("Panel");
  auto* rect = panel->AddComponent<engine::RectTransform>();
  auto* parser = panel->AddComponent<ScriptParser>();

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

  PropertyWriter(*target).Set("content", engine::Handle<engine::RectTransform>()).Write();
  EXPECT_FALSE(target->content);
  EXPECT_THROW(PropertyWriter(*target).Set("missing", true).Write(), Error);
  engine::World::Clear();
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::app
