// The loaders of the modes without bundles, over the packaged resource folder of a packed game, and the
// neutral answers of an unknown mode.
#include <gmock/gmock.h>

#include "core/timing/coroutine_manager.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "resources/cache/loader_component.h"
#include "resources/loaders/res_loader.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::resources {
namespace {

using engine::Object;

// The source tree is the same for all three modes under test, so a different answer comes from the
// loader that Mode() selects and not from the files.
class LoadersTest : public ResourceTest {
 protected:
  test::FileTree Sources() override {
    return {{"resources/UI/bg.png", test::Picture(2, 1)},
            {"resources/Data/a.b.txt", "dotted"},
            {"resources/Scene/Room.scene", R"({"objects": [{"name": "Desk"}]})"}};
  }
  // Selects the loader for a test. The coroutine manager has its owner source and has been created
  // before Init runs, so a loader that answers on a later frame has something to run on.
  void Mode(core::ResEnum mode) {
    core::CoroutineManager::SetOwnerSource(
        []() -> engine::Component* { return LoaderComponent::Instance(); });
    core::CoroutineManager::Instance();
    assets().Init(mode, true);
  }
};

TEST_F(LoadersTest, PackagedResourcesAreFoundByPathWithoutExtension) {
  Mode(core::ResEnum::RES);
  EXPECT_EQ(ResLoader::FullName("UI/bg.png"), "UI/bg");
  // Just the last extension is cut: "Data/a.b.txt" becomes "Data/a.b", so a dot inside the name
  // survives.
  EXPECT_EQ(ResLoader::FullName("Data/a.b.txt"), "Data/a.b");
  auto* texture = dynamic_cast<engine::Texture*>(assets().Load("UI/bg.png"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(assets().Load("UI/none.png"), nullptr);
  EXPECT_EQ(Logged("the res path is wrong: UI/none.png"), 1);

  // Asynchronous single loads answer on a later frame; whole-bundle loads before they return.
  Object* single = nullptr;
  assets().LoadAsync("Data/a.b.txt", [&](Object* object) { single = object; });
  EXPECT_EQ(single, nullptr);
  Frames(3);
  ASSERT_NE(dynamic_cast<engine::TextAsset*>(single), nullptr);
  EXPECT_EQ(dynamic_cast<engine::TextAsset*>(single)->text(), "dotted");
  std::optional<AssetList> all;
  // A separate flag is needed because an answer of nullopt would leave "all" looking the same as
  // no answer.
  bool answered = false;
  assets().Loader().LoadsAsync("UI/bg.png", [&](std::optional<AssetList> objects) {
    answered = true;
    all = std::move(objects);
  });
  EXPECT_TRUE(answered);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 1u);

  // Collecting the answers in a list also catches a callback that runs twice, which a single bool
  // would hide.
  std::vector<bool> finished;
  assets().LoadSceneAsync(
      "Scene/Room", [&](bool ok) { finished.push_back(ok); }, nullptr, LoadSceneMode::Additive);
  Frames(20);
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("Scene/Room").IsValid());
  EXPECT_TRUE(assets().StartLoadManifest(false)) << "no manifest in this mode";
  EXPECT_EQ(assets().GetABCacheCount(), 0);
}

TEST_F(LoadersTest, TheDevelopmentModeAnswersNullAFrameLater) {
  Mode(core::ResEnum::RAW);
  EXPECT_EQ(assets().Load("UI/bg.png"), nullptr);
  bool called = false;
  // The address 1 is a marker that is compared but not dereferenced. It makes a null answer
  // distinguishable from a callback that did not run.
  Object* answer = reinterpret_cast<Object*>(1);
  assets().LoadAsync("UI/bg.png", [&](Object* object) {
    called = true;
    answer = object;
  });
  EXPECT_FALSE(called);
  Frames(2);
  EXPECT_TRUE(called);
  EXPECT_EQ(answer, nullptr);
  // This mode keeps the extension in the full name, whereas the RES loader drops it.
  EXPECT_EQ(RawLoader::FullName("UI/bg.png"), "Assets/RawResources/UI/bg.png");
}

TEST_F(LoadersTest, AnUnknownModeAnswersEveryLoadWithNull) {
  Mode(static_cast<core::ResEnum>(9));
  EXPECT_EQ(Logged("not define res type."), 1);
  Object* answer = reinterpret_cast<Object*>(1);
  // The callback has run by the time the call returns, with no frame in between, unlike in the RAW
  // mode.
  assets().LoadAsync("UI/bg.png", [&](Object* object) { answer = object; });
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(assets().Load("UI/bg.png"), nullptr);
}

}  // namespace
}  // namespace ormo::resources
