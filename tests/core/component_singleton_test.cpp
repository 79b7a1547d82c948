/*
 * Checks how ComponentSingleton picks its instance: asking never creates one, the first component
 * added stays registered, and another live one takes over when it is destroyed. Driver is the
 * smallest component that can be such a singleton. The world is cleared after each test, because
 * instances outlive a scene load.
 */
#include "core/component_singleton.h"

#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/data/json.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace ormo::core {
namespace {

class Driver : public ComponentSingleton<Driver> {
 public:
  int created = 0;
  void OnCreated() override {
    // The base class has its own work in this hook, so an override has to pass the call on.
    ComponentSingleton<Driver>::OnCreated();
    ++created;
  }
  static void Describe(auto& type) {
    type.Named("ComponentSingletonTestDriver");
    type.Base(engine::of<engine::Component>);
  }
};

class ComponentSingletonTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::World::Clear();
    ResetGlobals();
  }
  static void Frame() { engine::World::RunFrame(0.02); }
};

TEST_F(ComponentSingletonTest, NoneUntilOneIsAddedAndTheFirstStays) {
  EXPECT_EQ(Driver::Instance(), nullptr);
  EXPECT_EQ(engine::Object::LiveCount(), 0u) << "asking creates nothing";

  Driver* first = engine::SceneObject::Create("first")->AddComponent<Driver>();
  EXPECT_EQ(first->created, 1);
  // A second component is allowed to exist, but it neither replaces the first nor is destroyed.
  Driver* second = engine::SceneObject::Create("second")->AddComponent<Driver>();
  EXPECT_EQ(Driver::Instance(), first);

  // Both survive a single-mode load of a new scene.
  engine::SceneAsset* next = engine::SceneAsset::FromContent(
      "Next", Json{{"objects", Json::array()}},
      [](std::string_view, const engine::ClassInfo&) { return static_cast<engine::Object*>(nullptr); });
  engine::SceneManager::AddSource([next](std::string_view name) { return name == "Next" ? next : nullptr; });
  ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
  // The new scene is checked after a frame has run, not straight after LoadScene returns.
  Frame();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Next");
  ASSERT_TRUE(engine::Handle<Driver>(first));
  ASSERT_TRUE(engine::Handle<Driver>(second));

  // Once the registered one is gone, the next live one takes its place.
  engine::DestroyImmediate(&first->sceneObject());
  EXPECT_EQ(Driver::Instance(), second);
}

TEST_F(ComponentSingletonTest, FindsOneThatIsAlreadyThere) {
  engine::SceneObject* inactive = engine::SceneObject::Create("asleep");
  inactive->SetActive(false);
  inactive->AddComponent<Driver>();
  EXPECT_EQ(Driver::Instance(), nullptr) << "an inactive object is not looked at";
  inactive->SetActive(true);
  // Waking the object is enough for it to be found; no component is added in between.
  EXPECT_NE(Driver::Instance(), nullptr);
}

}  // namespace
}  // namespace ormo::core
