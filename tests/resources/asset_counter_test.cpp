// Counted instances: copies of a packed template whose components hold the tokens of the assets they name.
#include "resources/counting/asset_counter.h"

#include <gmock/gmock.h>

#include "engine/scene/template.h"
#include "resources/counting/asset_ref_component.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::resources {
namespace {

// Copies a template through AssetCounter, destroys the copies and reads the tokens of the two
// assets its components name. Loading gives each token 1 for the cache, and a living counted copy
// adds 1 per component, so the counts run 1, 2, 1. Destruction needs a frame to take effect, which
// is why frames are run before the counts are read again.
constexpr const char* kIcon = "UI/Icon.template";

class AssetCounterTest : public ResourceTest {
 protected:
  // The child is inactive on purpose, to show that its component is counted as well.
  test::FileTree Sources() override {
    test::FileTree sources = GameSources();
    sources["assets/UI/Icon.template"] = R"({
      "name": "Icon",
      "components": [{"type": "AssetRefComponent", "assetPath": "Data/a.txt"}],
      "children": [{"name": "Hidden", "active": false,
                    "components": [{"type": "AssetRefComponent", "assetPath": "UI/Common/bg.png"}]}]
    })";
    return sources;
  }
  void SetUp() override {
    ResourceTest::SetUp();
    original = dynamic_cast<engine::Template*>(assets().Load(kIcon));
    ASSERT_NE(original, nullptr);
    // Both named assets are loaded before any copy is made, so their tokens exist and start from
    // 1.
    ASSERT_NE(assets().Load("Data/a.txt"), nullptr);
    ASSERT_NE(assets().Load("UI/Common/bg.png"), nullptr);
  }
  // -1 tells a missing token from one whose count is 0.
  int Token(const std::string& path) {
    std::shared_ptr<AssetRefBase> token;
    return assets().GetAssetRef(path, token) ? token->GetRefCount() : -1;
  }
  engine::Template* original = nullptr;
};

TEST_F(AssetCounterTest, AnInstanceHoldsTheTokensOfItsComponentsUntilItIsDestroyed) {
  auto* copy = dynamic_cast<engine::SceneObject*>(AssetCounter::Instantiate(original));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Token("Data/a.txt"), 2);
  EXPECT_EQ(Token("UI/Common/bg.png"), 2) << "inactive children count too";
  copy->GetComponent<AssetRefComponent>()->Retain();
  EXPECT_EQ(Token("Data/a.txt"), 2) << "one retain per component";

  AssetCounter::Destroy(copy);
  Frame();
  EXPECT_EQ(Token("Data/a.txt"), 1);
  EXPECT_EQ(Token("UI/Common/bg.png"), 1);

  AssetCounter::SetRefEnable(false);
  AssetCounter::Instantiate(original);
  EXPECT_EQ(Token("Data/a.txt"), 1) << "a plain copy";
}

TEST_F(AssetCounterTest, ACopyForAnInactiveParentIsCountedBeforeItJoinsWithItsLocalPlacement) {
  engine::SceneObject* parent = engine::SceneObject::Create("Parent");
  parent->transform().SetPosition({5, 0, 0});
  parent->SetActive(false);
  auto* copy = dynamic_cast<engine::SceneObject*>(
      AssetCounter::Instantiate(original, Vector3(1, 2, 3), Quaternion(), &parent->transform()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  // The given placement is local to the parent. Taken as a world position, (1, 2, 3) under a
  // parent at (5, 0, 0) would read (-4, 2, 3) here.
  EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(Token("Data/a.txt"), 2);
}

TEST_F(AssetCounterTest, ADelayedDestroyWaitsForThePerFrameStepAfterItsTime) {
  Frame();  // the first frame has no length
  engine::Object* copy = AssetCounter::Instantiate(original);
  engine::Handle<engine::Object> alive(copy);
  AssetCounter::Destroy(copy, 2);
  // Three frames of 0.5 make 1.5 seconds, short of the 2 asked for; the 0.6 below makes 2.1.
  // NewUpdate then finds the time passed, and one more frame carries out the destruction.
  for (int i = 0; i < 3; ++i) {
    Frame(0.5);
    AssetCounter::NewUpdate();
  }
  EXPECT_TRUE(alive);
  Frame(0.6);
  AssetCounter::NewUpdate();
  Frame();
  EXPECT_FALSE(alive);
  EXPECT_EQ(AssetCounter::PendingCount(), 0u);
  EXPECT_EQ(Token("Data/a.txt"), 1);
}

}  // namespace
}  // namespace ormo::resources
