// A template packed by ormo-pack, loaded from the package and copied, seen from Lua: one description gives
// its saved fields, its hooks and its script members.
#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "script/binding/machine.h"
#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"

namespace ormo::script {
namespace {

using ::testing::ElementsAre;

// Packs a small source folder, loads the resulting template and instantiates it from Lua, to show
// that one native description serves the packer, the loader and the script binding. Turret's
// lifecycle overrides append to this shared list, which the test empties before loading and
// compares with the expected order after one frame. The package has to be built and set as the
// resource file before the load, and the world and globals are cleared at the end.
std::vector<std::string> hooks;

class Turret : public engine::Component {
 public:
  float range = 1;
  engine::Handle<engine::Transform> barrel;
  engine::Handle<Turret> partner;

  void Awake() override { hooks.push_back(sceneObject().name() + ".Awake"); }
  void OnEnable() override { hooks.push_back(sceneObject().name() + ".OnEnable"); }
  void Start() override { hooks.push_back(sceneObject().name() + ".Start"); }
  void Update() override { hooks.push_back(sceneObject().name() + ".Update"); }
  // Lua checks it twice: 7.5 + 2.5 gives 10 from the saved range, then 3 + 0 gives 3 after the
  // script assigns range, so a script's write must reach this native field.
  float Reach(float extra) const { return range + extra; }

  // The strings are the keys in the template's JSON and also the member names Lua uses, so
  // renaming one means changing both.
  static void Describe(auto& type) {
    type.Named("Turret");
    type.Base(engine::of<engine::Component>);
    type.Saved("range", &Turret::range);
    type.Saved("barrel", &Turret::barrel);
    type.Saved("partner", &Turret::partner);
    type.Method("Reach", &Turret::Reach);
  }
};

// Initialised at namespace scope, so the list exists before the test body packs the template and
// creates the Lua machine.
const BindingList kClasses = Classes<Turret>("");

TEST(PackedTemplate, CopiesRemapTheirReferencesRunTheirHooksAndAnswerLua) {
  const auto source = test::FreshFolder("source");
  const auto package = test::FreshFolder("package") / "out";
  test::WriteTree(source, {{"config/game.json", R"({"resType": 2})"}, {"resources/Units/Tower.template", R"({
    "name": "Tower",
    "components": [{"type": "Turret", "range": 7.5, "barrel": "Head/Barrel", "partner": "Head"}],
    "children": [{"name": "Head", "components": [{"type": "Turret", "barrel": "."}],
                  "children": [{"name": "Barrel"}]}]
  })"}});
  const test::PackerRun packed = test::PackHere(source, package);  // the packer knows Turret here
  ASSERT_EQ(packed.status, 0) << packed.output;
  engine::Resources::SetFile((package / engine::Resources::kFileName).string());

  Machine lua;
  hooks.clear();
  auto* tower = engine::Resources::Load<engine::Template>("Units/Tower");
  ASSERT_NE(tower, nullptr);
  EXPECT_TRUE(hooks.empty());  // nothing in a template wakes
  PushObject(lua.state(), tower);
  lua_setglobal(lua.state(), "tower");
  lua.Run(R"(
    copy = Engine.Object.Instantiate(tower)
    local turret = copy:GetComponent(Turret)
    assert(turret.range == 7.5, "saved field")
    assert(turret.barrel == copy.transform:Find("Head/Barrel"), "a reference into the copy")
    assert(turret.partner == copy.transform:Find("Head").sceneObject:GetComponent(Turret), "a component reference")
    assert(turret.partner.barrel == copy.transform, "paths start at the root of the template")
    assert(turret:Reach(2.5) == 10, "a method")
    turret.range = 3
    assert(turret:Reach(0) == 3)
  )");
  engine::World::RunFrame(0.02);
  // Awake and OnEnable run as a pair for one object before the next, parent first, while Start
  // finishes for both turrets before either Update. Barrel carries no component and so adds
  // nothing.
  EXPECT_THAT(hooks, ElementsAre("Tower.Awake", "Tower.OnEnable", "Head.Awake", "Head.OnEnable",
                                 "Tower.Start", "Head.Start", "Tower.Update", "Head.Update"));
  engine::Resources::SetFile("");
  engine::World::Clear();
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::script
