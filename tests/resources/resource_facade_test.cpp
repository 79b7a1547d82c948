// The resource facade over the packed game: typed loads, default pictures, raw images, start-up data and
// scene switching.
#include <gmock/gmock.h>

#include "core/timing/coroutine_manager.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/scene/scene_object.h"
#include "resources/cache/loader_helper.h"
#include "resources/cache/resource_manager.h"
#include "resources/paths/path_util.h"
#include "resources/paths/res_path_util.h"
#include "resources/registry/file_reflector_manager.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::resources {
namespace {

using engine::Object;
using testing::ElementsAre;

// Starts each test with the manifest loaded, since lookups from asset path to bundle depend on it.
// If that fails in SetUp, the test body does not run.
class FacadeTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    ASSERT_TRUE(facade().StartLoadManifest(false));
  }
  static ResourceManager& facade() { return ResourceManager::Instance(); }
  // Gives the reference count under a key, which may be an asset path or a bundle name. The value
  // -1 means there is no entry, whereas 0 means that the entry is still cached with no holder;
  // several tests depend on this difference.
  int Entry(const std::string& key) {
    const auto found = assets().AssetInfoCache().find(key);
    return found == assets().AssetInfoCache().end() ? -1 : found->second->m_RefCount;
  }
};

TEST_F(FacadeTest, EachTemplateLoadMakesANewInstanceAndTakesAReference) {
  engine::SceneObject* first = facade().LoadTemplate("UI/Login/LoginPanel.template");
  engine::SceneObject* second = facade().LoadTemplate("UI/Login/LoginPanel.template");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->name(), "LoginPanel");
  EXPECT_EQ(first->transform().childCount(), 1);
  // Two instances were made from one cached asset, and the count follows the loads, so each load
  // needs its own release.
  EXPECT_EQ(Entry("UI/Login/LoginPanel.template"), 2);
  EXPECT_EQ(facade().LoadTemplate("Data/a.txt"), nullptr) << "no template";
  EXPECT_EQ(facade().LoadTemplate(""), nullptr);
  EXPECT_EQ(Logged("[ResourceManager](LoadTemplate) path is null"), 1);

  engine::SceneObject* copy = nullptr;
  facade().LoadTemplateAsync("UI/Login/LoginPanel.template", [&](engine::SceneObject* made) { copy = made; });
  EXPECT_NE(copy, nullptr) << "cached: before the call returns";
  EXPECT_EQ(Entry("UI/Login/LoginPanel.template"), 3);
}

TEST_F(FacadeTest, SpritesComeFromTexturesOrDefaultsAndTexturesFromSprites) {
  // An entry filled by an untyped load holds a texture under the name of a picture without sprite.
  EXPECT_NE(assets().Loads<engine::Asset>("UI/Common/plain.png"), nullptr);
  // The cached texture is wrapped in a sprite with a central pivot and the full width of 2. The
  // sprite refers to the cached texture itself and not to a copy.
  engine::Sprite* made = facade().LoadSprite("UI/Common/plain.png");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->pivot, Vector2(0.5f, 0.5f));
  EXPECT_EQ(made->rect.width, 2.f);
  EXPECT_EQ(made->texture.get(), assets().Loads<engine::Asset>("UI/Common/plain.png"));

  // Missing: the default picture, under its own reference.
  engine::Sprite* fallback = facade().LoadSprite("UI/Missing/x.png");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->name(), "noneBg");
  // The reference is counted under the default picture's path and not under the path that was
  // asked for.
  EXPECT_EQ(Entry(ResourceManager::kDefaultSprite), 1);
  EXPECT_EQ(facade().LoadTexture("UI/Missing/x.png"), nullptr) << "no default texture is packed";

  // A packed sprite fits the raw image to its part of the texture.
  struct Fit {
    Rect uv;
    Vector2 size;
  };
  std::vector<Fit> fits;
  // Records each fitting in place of a real raw image, so the number of calls can be checked along
  // with the values.
  ResourceManager::SetUiHooks({.fitRawImage = [&](engine::Component*, Rect uv, Vector2 size) {
    fits.push_back({uv, size});
  }});
  engine::SceneObject* image = engine::SceneObject::Create("RawImage");
  engine::Texture* texture = facade().LoadTexture("UI/Common/packed.png", &image->transform());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 4);
  ASSERT_EQ(fits.size(), 1u);
  // The texture is 4 wide, so 0.25 starts the sprite at pixel 1 and 0.5 makes it 2 pixels wide.
  // Half the height is 1 pixel, which gives the size (2, 1) below.
  EXPECT_EQ(fits[0].uv, Rect(0.25f, 0, 0.5f, 0.5f));
  EXPECT_EQ(fits[0].size, Vector2(2, 1));
  EXPECT_NE(facade().LoadTexture("UI/Common/bg.png"), nullptr);
  EXPECT_EQ(fits.size(), 1u) << "no raw image given, nothing fitted";
}

TEST_F(FacadeTest, PreloadsAndKeptAssets) {
  // A preload reports success even though nothing stays cached afterwards, so true does not
  // promise that a later load is quick.
  EXPECT_TRUE(facade().PreLoad("Data/a.txt"));
  EXPECT_EQ(Entry("Data/a.txt"), -1) << "its bundle's only holder: loaded and unloaded at once";
  EXPECT_EQ(engine::AssetBundle::Find("data/a.txt.ab"), nullptr);

  // The second argument is the keep flag. After the release the entry stays with a count of 0, and
  // the sweep below does not remove it.
  ASSERT_NE(facade().LoadAsset("Data/a.txt", true), nullptr);
  facade().ReleaseAsset("Data/a.txt");
  Frame(100);
  facade().UnloadUnuseAssetByCount(1);
  EXPECT_EQ(Entry("Data/a.txt"), 0) << "never unloaded";

  // Zero means now: every bundle retained before this frame is considered.
  ASSERT_NE(facade().LoadAsset("UI/Login/LoginPanel.template"), nullptr);
  // Drops the bundle's reference directly on its record. The bundle stays open until a sweep finds
  // it unused.
  Record("ui/login/loginpanel_template.ab")->Release();
  // The sweep with zero considers bundles retained before the current frame, so one frame has to
  // pass after the load.
  Frame(1);
  facade().UnloadNotRefCountAB(0);
  EXPECT_FALSE(Record("ui/login/loginpanel_template.ab")->AbLoaded());
  // Bundles held with the keep flag have an unloading call of their own, separate from the sweep
  // above.
  facade().UnloadKeepUnloadedAB(0);
  EXPECT_FALSE(Record("data/a.txt.ab")->AbLoaded()) << "held once with the keep flag";
}

TEST_F(FacadeTest, AFailedPreloadGivesBackNoOtherHoldersReference) {
  // The manifest lists a path that its bundle does not hold.
  auto* manifest = FileReflectorManager::LoadAssetBundle(ResPathUtil::GetMainABBasePath());
  ASSERT_NE(manifest, nullptr);
  AssetBundleConfig config =
      AssetBundleConfig::Parse(manifest->LoadAsset<engine::DataAsset>("AssetBundleConfig")->text());
  // The configuration has been parsed into a separate object by now, so it can still be edited
  // after the manifest bundle is unloaded.
  manifest->Unload(true);
  // The path is listed under a bundle that does exist, so the lookup succeeds and the failure
  // comes later, when the asset is sought in that bundle.
  config.assets.push_back({"UI/Common/ghost.png", LoaderHelper::GetABIndex("ui/common.ab")});
  LoaderHelper::Init(config);

  // Takes the one legitimate reference on "ui/common.ab". If the failed preload released more than
  // it took, the count checked at the end would fall below 1.
  ASSERT_NE(assets().Loads<engine::Asset>("UI/Common/bg.png"), nullptr);
  std::vector<bool> finished;
  facade().PreLoadAsync("UI/Common/ghost.png", false, [&](bool ok) { finished.push_back(ok); });
  Frames(3);
  EXPECT_THAT(finished, ElementsAre(false));
  EXPECT_EQ(Entry("ui/common.ab"), 1) << "the whole-bundle holder keeps its reference";
}

TEST_F(FacadeTest, RawImagesDecodeAtOnceOrGiveNoCallback) {
  engine::Texture* texture = nullptr;
  facade().LoadTextureRawresPathAsync("rawres/loading/pic.png", 8, 8,
                                      [&](engine::Texture* t) { texture = t; });
  ASSERT_NE(texture, nullptr) << "before the call returns";
  // The picture keeps its real size of 3 by 5, although 8 by 8 was asked for.
  EXPECT_EQ(texture->width, 3);
  EXPECT_EQ(texture->height, 5);
  engine::Sprite* sprite = nullptr;
  facade().LoadSpriteRawresPathAsync("rawres/loading/pic.png", 8, 8, [&](engine::Sprite* s) { sprite = s; });
  ASSERT_NE(sprite, nullptr);
  // A sprite made from a raw file has its pivot in the corner, unlike the centred one that
  // LoadSprite makes from a texture.
  EXPECT_EQ(sprite->pivot, Vector2(0, 0));

  // The update copy wins.
  test::WriteFile(game.data / "update/resources/android/rawres/loading/pic.png", test::Picture(7, 1));
  // The same path gave a width of 3 before, so the file is looked up and decoded anew, and again
  // the requested size does not limit the result.
  EXPECT_EQ(facade().LoadRawresFile("rawres/loading/pic.png", 1, 1)->width, 7);

  // One flag covers both an undecodable file and a missing one. Neither reports back, so a caller
  // must not wait for the callback as a sign of completion.
  bool called = false;
  facade().LoadTextureRawresPathAsync("rawres/loading/broken.png", 8, 8,
                                      [&](engine::Texture*) { called = true; });
  facade().LoadTextureRawresPathAsync("rawres/none.png", 8, 8, [&](engine::Texture*) { called = true; });
  EXPECT_FALSE(called);
}

TEST_F(FacadeTest, StartUpDataReachesTheUiToolkit) {
  std::vector<std::string> words;
  std::vector<std::string> emoji;
  ResourceManager::SetUiHooks({
      .loadFilter = [&](engine::TextAsset* text) { words.emplace_back(text ? text->text() : "null"); },
      .setEmojiTable = [&](std::vector<std::string> lines) { emoji = std::move(lines); },
  });
  facade().LoadFilter(PathUtil::GetFilterChatPath());
  facade().LoadEmojiText(PathUtil::GetEmojiPath());
  Frames(3);
  EXPECT_THAT(words, ElementsAre("bad\nworse\n"));
  EXPECT_EQ(Entry(PathUtil::GetFilterChatPath()), 0) << "given back once read, kept as its bundle is";
  ASSERT_GE(emoji.size(), 2u);
  // The table arrives as one string per line with its tabs intact, so splitting the fields is left
  // to the receiver.
  EXPECT_EQ(emoji[1], "smile\ts\t1\t2");
  EXPECT_EQ(Entry(PathUtil::GetEmojiPath()), 1) << "kept for the life of the process";
  EXPECT_EQ(Logged("[Log] game load emoji text asset use time:"), 1);
}

TEST_F(FacadeTest, ScenesSwitchOnlyToLoadedScenes) {
  std::vector<bool> finished;
  facade().PreLoadScene(
      "City", [&](bool ok) { finished.push_back(ok); }, nullptr);
  Frames(20);
  ASSERT_THAT(finished, ElementsAre(true));
  EXPECT_THAT(facade().GetAllScenes(), testing::Contains("City"));

  const engine::Scene before = facade().GetActiveScene();
  // Created while the old scene is active, this object shows what a switch does to that scene: the
  // failed switch leaves it active and the successful one turns it off.
  engine::SceneObject* shown = engine::SceneObject::Create("Shown");
  facade().ChangeActiveScene("Nowhere");
  EXPECT_EQ(facade().GetActiveScene(), before);
  EXPECT_TRUE(shown->activeFlag()) << "a scene that is not loaded changes nothing";

  facade().ChangeActiveScene("City");
  EXPECT_EQ(facade().GetActiveScene().name(), "City");
  EXPECT_FALSE(shown->activeFlag());

  facade().SetSceneActive("City", false);
  for (engine::SceneObject* root : facade().GetSceneByName("City").GetRootObjects())
    EXPECT_FALSE(root->activeFlag());

  // Unloading a scene that is not loaded answers with its name and leaves the queue running.
  std::vector<std::string> unloaded;
  facade().UnloadScene("Nowhere", [&](std::string name) { unloaded.push_back(name); });
  facade().UnloadScene("City", [&](std::string name) { unloaded.push_back(name); });
  Frames(30);
  // The names also prove the order: the request for the unloaded scene is answered first and does
  // not hold up the one queued behind it.
  EXPECT_THAT(unloaded, ElementsAre("Nowhere", "City"));
  EXPECT_FALSE(facade().GetSceneByName("City").IsValid());
}

// Adds a second scene, so that two scene bundles can be held together and their counts compared.
class SceneBundleTest : public FacadeTest {
 protected:
  test::FileTree Sources() override {
    test::FileTree sources = GameSources();
    sources["assets/Scene/Town.scene"] = R"({"objects": [{"name": "TownRoot"}]})";
    return sources;
  }
  // The references held on a scene's bundle; 0 once it closed.
  static int Held(const std::string& scene) {
    // Goes from scene name to asset path, then to bundle name and finally to the record. A record
    // can outlast its bundle, so the count is used only while the bundle is open.
    const auto name = ABManager::GetABNameByAssetName(ResPathUtil::SceneNameToAb(scene));
    const std::shared_ptr<ABInfo> record = name ? Record(*name) : nullptr;
    return record && record->AssetBundleValue() ? record->m_RefCount : 0;
  }
};

TEST_F(SceneBundleTest, EveryLoadOfAScenesBundleIsGivenBackWhateverTheMixOfModes) {
  std::vector<bool> finished;
  const auto note = [&](bool ok) { finished.push_back(ok); };
  facade().PreLoadScene("City", note, nullptr);
  facade().PreLoadScene("Town", note, nullptr);
  Frames(20);
  ASSERT_THAT(finished, ElementsAre(true, true));
  EXPECT_EQ(Held("City"), 1);
  EXPECT_EQ(Held("Town"), 1);

  facade().UnloadScene("Town", nullptr);
  Frames(10);
  EXPECT_EQ(Held("Town"), 0) << "an unload gives its scene's load back";

  facade().PreLoadScene("Town", note, nullptr);
  Frames(20);
  // City goes from 1 to 2 with this load and back to 1 when its additive load is returned, while
  // Town drops from 1 to 0.
  facade().LoadScene("City");  // single: takes City once more, gives back both additive loads
  Frames(2);
  EXPECT_EQ(Held("City"), 1);
  EXPECT_EQ(Held("Town"), 0);

  // Loading Town as the single scene takes one reference on its bundle and gives back the one that
  // City still held.
  facade().LoadSceneAsync("Town", note, nullptr, LoadSceneMode::Single);
  Frames(20);
  EXPECT_EQ(Held("City"), 0);
  EXPECT_EQ(Held("Town"), 1);
  facade().UnloadScene("Town", nullptr);
  Frames(10);
  EXPECT_EQ(Held("Town"), 0);
  // Four loads were given the callback: City once and Town three times. The synchronous LoadScene
  // takes none and so adds no entry.
  EXPECT_THAT(finished, ElementsAre(true, true, true, true));
}

}  // namespace
}  // namespace ormo::resources
