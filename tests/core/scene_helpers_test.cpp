#include <gmock/gmock.h>

#include "core/utility/qv_base_func.h"
#include "core/utility/qv_node_traveler.h"
#include "core/utility/scene_object_helper.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace ormo::core {
namespace {

using engine::SceneObject;
using engine::Transform;
using ::testing::ElementsAre;

class Marker : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("Test.Marker");
    type.Base(engine::of<engine::Component>);
  }
};

class SceneHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ClassInfo::Register(engine::ClassOf<Marker>()); }
  void TearDown() override {
    engine::World::Clear();
    ResetGlobals();
  }
  // A(B(D), C)
  Transform* Tree() {
    SceneObject* a = SceneObject::Create("A");
    for (const auto& [name, parent] : {std::pair{"B", "A"}, {"D", "A/B"}, {"C", "A"}}) {
      SceneObject* node = SceneObject::Create(name);
      Transform* under = std::string_view(parent) == "A" ? &a->transform() : a->transform().Find("B");
      node->transform().SetParent(under);
    }
    return &a->transform();
  }
  static void Frame() { engine::World::RunFrame(0.02); }
};

TEST_F(SceneHelpersTest, WalksStopOrPrune) {
  Transform* root = Tree();
  std::vector<std::string> seen;
  const auto refuseB = [&](Transform* node) {
    seen.push_back(node->sceneObject().name());
    return node->sceneObject().name() != "B";
  };
  EXPECT_FALSE(QvNodeTraveler::TravelNodeFirstStop(root, refuseB));
  EXPECT_THAT(seen, ElementsAre("A", "B"));
  seen.clear();
  EXPECT_TRUE(QvNodeTraveler::TravelNodeStep(root, refuseB));
  EXPECT_THAT(seen, ElementsAre("A", "B", "C"));

  const auto refuseAll = [](Transform*) { return false; };
  EXPECT_FALSE(QvNodeTraveler::TravelNodeFirstStop(root, refuseAll));
  EXPECT_FALSE(QvNodeTraveler::TravelNodeStep(root, refuseAll));
  EXPECT_TRUE(QvNodeTraveler::TravelNodeStep(nullptr, refuseAll));

  // Children added during the walk are reached.
  seen.clear();
  QvNodeTraveler::TravelNodeStep(root, [&](Transform* node) {
    seen.push_back(node->sceneObject().name());
    if (node->sceneObject().name() == "C") SceneObject::Create("E")->transform().SetParent(node);
    return true;
  });
  EXPECT_THAT(seen, ElementsAre("A", "B", "D", "C", "E"));
}

TEST_F(SceneHelpersTest, FindsByNameInWalkOrder) {
  Transform* root = Tree();
  EXPECT_EQ(QvNodeTraveler::FindFirstNodeByName(root, "A"), root);
  SceneObject* shallow = SceneObject::Create("D");
  shallow->transform().SetParent(root->Find("C"));
  EXPECT_EQ(QvNodeTraveler::FindFirstNodeByName(root, "D"), root->Find("B/D")) << "pre-order, not breadth";
  EXPECT_EQ(QvNodeTraveler::FindFirstNodeByName(nullptr, "A"), nullptr);

  shallow->AddComponent<Marker>();
  EXPECT_EQ(QvNodeTraveler::FindFirstComponentByName<Marker>(root, "D"), nullptr)
      << "the first D has no marker; the later one is not tried";
}

TEST_F(SceneHelpersTest, ChildrenPeersAndComponents) {
  Transform* root = Tree();
  SceneObject* a = &root->sceneObject();
  EXPECT_EQ(SceneObjectHelper::Child(a, "B/D"), &root->Find("B/D")->sceneObject());
  EXPECT_EQ(SceneObjectHelper::Child(a, "D"), nullptr) << "a name alone is a direct child";
  EXPECT_EQ(SceneObjectHelper::Peer(&root->Find("B")->sceneObject(), "C"), &root->Find("C")->sceneObject());
  EXPECT_THROW(SceneObjectHelper::Peer(a, "B"), Error);

  EXPECT_EQ(SceneObjectHelper::Get<Marker>(a, "B/D"), nullptr);
  Marker* marker = SceneObjectHelper::Add<Marker>(&root->Find("B/D")->sceneObject());
  EXPECT_EQ(SceneObjectHelper::Get<Marker>(a, "B/D"), marker);
  EXPECT_EQ(SceneObjectHelper::Get<Marker>(root, "B/D"), marker);
  EXPECT_EQ(SceneObjectHelper::Get<Marker>(static_cast<engine::Component*>(root), "B/D"), marker);
  EXPECT_EQ(SceneObjectHelper::Get<Marker>(a, "missing"), nullptr);

  // Add replaces every existing one once the frame ends.
  SceneObject* d = &root->Find("B/D")->sceneObject();
  d->AddComponent<Marker>();
  Marker* fresh = SceneObjectHelper::Add<Marker>(d);
  Frame();
  EXPECT_THAT(d->GetComponents<Marker>(), ElementsAre(fresh));

  EXPECT_NE(SceneObjectHelper::AddComponent(a, "Test", "Marker"), nullptr);
  engine::Log::SetEnabled(false);
  EXPECT_THROW(SceneObjectHelper::AddComponent(a, "Test", "Missing"), Error);
  engine::Log::SetEnabled(true);

  SceneObject* copy = SceneObjectHelper::Instantiate(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(SceneObjectHelper::Child(copy, "B/D"), nullptr);

  SceneObjectHelper::ClearChild(a);
  EXPECT_EQ(root->childCount(), 2) << "destruction is deferred";
  Frame();
  EXPECT_EQ(root->childCount(), 0);
}

}  // namespace
}  // namespace ormo::core

namespace ormo::core {
namespace {

TEST_F(SceneHelpersTest, FullNamesLayersAndActivity) {
  SceneObject* hero = SceneObject::Create("Hero(Clone)");
  SceneObject* body = SceneObject::Create("Body");
  body->transform().SetParent(&hero->transform());
  SceneObject* arm = SceneObject::Create("Arm(Clone)");
  arm->transform().SetParent(&body->transform());
  EXPECT_EQ(QvBaseFunc::GetFullObjectName(&arm->transform(), true), "Hero/Body/Arm(Clone)");
  EXPECT_EQ(QvBaseFunc::GetFullObjectName(&arm->transform(), false), "Hero(Clone)/Body/Arm(Clone)");
  EXPECT_EQ(QvBaseFunc::GetFullObjectName(&hero->transform(), true), "Hero");
  EXPECT_EQ(QvBaseFunc::GetFullObjectName(nullptr, true), "");

  QvBaseFunc::SetAllLayer(hero, 7, [](SceneObject* object) { return object->name() != "Body"; });
  EXPECT_EQ(hero->layer(), 7);
  EXPECT_EQ(body->layer(), 0);
  EXPECT_EQ(arm->layer(), 7);
  QvBaseFunc::SetAllLayer(hero, 3, {});
  EXPECT_EQ(body->layer(), 3);

  QvBaseFunc::SetActiveForSceneObject(body, false);
  EXPECT_FALSE(arm->activeInHierarchy());
  QvBaseFunc::SetActiveForSceneObject(nullptr, true);

  std::vector<Transform*> broken;
  QvBaseFunc::FindNothingSelectedNode(&hero->transform(), &broken);
  EXPECT_TRUE(broken.empty());
  QvBaseFunc::FindNothingSelectedNode(nullptr, &broken);
  engine::DestroyImmediate(arm->AddComponent<Marker>());
  QvBaseFunc::FindNothingSelectedNode(&hero->transform(), &broken);
  // The scene drops a component from its object as it is destroyed, so no node ever holds a gone one.
  EXPECT_THAT(broken, testing::IsEmpty());
}

}  // namespace
}  // namespace ormo::core
