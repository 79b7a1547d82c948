// The asset cache and the bundle loader on bundles packed by the real packer: merged requests, references,
// unloading with the bundle, whole-bundle entries and tokens.
#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/scene/scene_object.h"
#include "resources/cache/loader_helper.h"
#include "resources/loaders/ab_loader.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::resources {
namespace {

using engine::Handle;
using engine::Object;
using testing::ElementsAre;

// Drives the asset cache on a packed game and checks the callbacks' answers, the entries' counts,
// the bundle records and the log after each step. Requests go through assets(), frames let pending
// loads finish, and Note() and Entry() turn the outcome into values that can be compared. Counts
// live on two levels: a request that gets its object adds one to a cache entry, while the load
// behind it holds one reference on the bundle's record. Asset paths keep their case, whereas
// bundle names are lower case and end in .ab.
class AssetCacheTest : public ResourceTest {
 protected:
  // A callback that notes what it was given.
  AssetCallback Note(const std::string& who) {
    // The callback captures the fixture by pointer, so it must not run after the test has ended;
    // the name is copied.
    return [this, who](Object* object) { answers.emplace_back(who, object); };
  }
  // Gives the count of the entry filed under exactly this key, or -1 when there is none, so 0
  // means cached but held by nobody. A whole-bundle load is filed under the bundle's name, hence
  // keys such as "ui/common.ab".
  int Entry(const std::string& key) {
    const auto found = assets().AssetInfoCache().find(key);
    return found == assets().AssetInfoCache().end() ? -1 : found->second->m_RefCount;
  }
  // Kept in the order the callbacks ran. The pointers are plain ones and keep no asset alive.
  std::vector<std::pair<std::string, Object*>> answers;
};

TEST_F(AssetCacheTest, ConcurrentRequestsForOnePathMakeOneLoadAndAreAnsweredInOrder) {
  // With asynchronous opening the first load is still under way when the second request arrives,
  // so the second joins its waiting list.
  assets().SetIsAsync(true);
  assets().LoadAsync("Data/a.txt", Note("first"));
  assets().LoadAsync("Data/a.txt", Note("second"));
  EXPECT_TRUE(answers.empty());
  Frames(4);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].first, "first");
  EXPECT_EQ(answers[1].first, "second");
  ASSERT_NE(answers[0].second, nullptr);
  EXPECT_EQ(answers[0].second, answers[1].second);
  EXPECT_EQ(dynamic_cast<engine::TextAsset*>(answers[0].second)->text(), "alpha");
  EXPECT_EQ(Entry("Data/a.txt"), 2);
  EXPECT_EQ(Record("data/a.txt.ab")->m_RefCount, 1) << "one load, one bundle reference";

  // Cached: answered before the call returns.
  assets().LoadAsync("Data/a.txt", Note("cached"));
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].second, answers[0].second);
  // A cached answer takes a reference like any other: 2 + 1 = 3.
  EXPECT_EQ(Entry("Data/a.txt"), 3);
}

TEST_F(AssetCacheTest, AFailedLoadAnswersEveryWaiterWithNullEvenWhenOneCallbackFails) {
  // This callback throws while the waiters are being answered; the two behind it must still get
  // their null, and the error ends up in the log once.
  assets().LoadAsync("No/such.png", [](Object*) { throw Error("the first waiter fails"); });
  assets().LoadAsync("No/such.png", Note("second"));
  assets().LoadAsync("No/such.png", Note("third"));
  Frames(2);
  EXPECT_THAT(answers, ElementsAre(std::pair<std::string, Object*>{"second", nullptr},
                                   std::pair<std::string, Object*>{"third", nullptr}));
  // A failed load leaves no entry behind, not even one with count 0.
  EXPECT_EQ(Entry("No/such.png"), -1);
  EXPECT_EQ(Logged("the first waiter fails"), 1);
  EXPECT_EQ(Logged("[ABLoader]"), 0) << "the bundle cache told why; the loader adds nothing";

  // An empty path is answered with null before the call returns; no frame runs in between.
  assets().LoadAsync("", Note("empty"));
  EXPECT_EQ(answers.back(), (std::pair<std::string, Object*>{"empty", nullptr}));
}

TEST_F(AssetCacheTest, TheLastReleaseOfABundlesOnlyHolderUnloadsAssetAndBundle) {
  // The handles turn false once their object is unloaded, which tells a real unload from a release
  // that merely lowers a count.
  Handle<Object> bg = assets().Load("UI/Common/bg.png");
  Handle<Object> icon = assets().Load("UI/Common/icon.png");
  ASSERT_TRUE(bg && icon);
  // Two single loads from one bundle make two entries, and each holds its own bundle reference.
  EXPECT_EQ(Record("ui/common.ab")->m_RefCount, 2);

  // Another entry still holds the bundle: the entry stays cached at count 0.
  assets().ReleaseAsset("UI/Common/bg.png");
  EXPECT_EQ(Entry("UI/Common/bg.png"), 0);
  EXPECT_TRUE(bg);
  // Two idle entries of one bundle both survive the sweep: neither is its bundle's only holder.
  assets().ReleaseAsset("UI/Common/icon.png");
  Frame(100);
  assets().UnloadUnuseAssetByCount(30);
  EXPECT_EQ(Entry("UI/Common/bg.png"), 0);
  EXPECT_EQ(Entry("UI/Common/icon.png"), 0);

  // Data/a.txt is the only entry on its bundle, so one release takes the entry, the asset and the
  // bundle together, without waiting for a sweep.
  Handle<Object> text = assets().Load("Data/a.txt");
  assets().ReleaseAsset("Data/a.txt");
  EXPECT_FALSE(text) << "unloaded one by one, then with its bundle";
  EXPECT_EQ(Entry("Data/a.txt"), -1);
  EXPECT_EQ(engine::AssetBundle::Find("data/a.txt.ab"), nullptr);
  assets().ReleaseAsset("Data/a.txt");  // nothing left: nothing happens
}

TEST_F(AssetCacheTest, SweepTakesIdleUnreferencedEntriesOnlyAndKeepsKeptOnes) {
  Frame(100);
  assets().Load("Data/a.txt");
  assets().Load("UI/Login/LoginPanel.template", true);  // never unloaded
  // Makes both entries idle by hand: count 0, the cache's reference on the token given back, last
  // use 20 seconds ago. ReleaseAsset would not do here, since it unloads the only holder of a
  // bundle at once and leaves the sweep nothing to judge.
  for (const char* path : {"Data/a.txt", "UI/Login/LoginPanel.template"}) {
    auto& entry = *assets().AssetInfoCache().at(path);
    entry.Release();
    entry.m_AssetRef->Release();
    entry.m_LastRetainTime = static_cast<float>(engine::Time::time()) - 20;
  }
  // 20 idle seconds are fewer than the 30 allowed, so the text stays; the two subtractions below
  // make it 40 and the second sweep takes it.
  assets().UnloadUnuseAssetByCount(30);
  EXPECT_EQ(Entry("Data/a.txt"), 0);
  assets().AssetInfoCache().at("Data/a.txt")->m_LastRetainTime -= 20;
  assets().AssetInfoCache().at("UI/Login/LoginPanel.template")->m_LastRetainTime -= 20;
  assets().UnloadUnuseAssetByCount(30);
  EXPECT_EQ(Entry("Data/a.txt"), -1);
  // The template is just as old and unreferenced. The flag given to Load is what keeps it, against
  // the sweep and against the release that follows.
  EXPECT_EQ(Entry("UI/Login/LoginPanel.template"), 0);
  assets().ReleaseAsset("UI/Login/LoginPanel.template");
  EXPECT_EQ(Entry("UI/Login/LoginPanel.template"), 0);
}

TEST_F(AssetCacheTest, WholeBundleRequestsShareOneLoadAndAnswerByName) {
  assets().LoadsAsync("UI/Common/bg.png", Note("bg"));
  assets().LoadsAsync("UI/Common/icon.png", Note("icon"));
  assets().LoadAsync("UI/Common/icon.png", Note("single"));  // shares the path's waiting list
  Frames(3);
  ASSERT_EQ(answers.size(), 3u);
  ASSERT_NE(answers[0].second, nullptr);
  // Each callback gets the object whose name is its path without folder and extension:
  // "UI/Common/bg.png" is answered with "bg".
  EXPECT_EQ(answers[0].second->name(), "bg");
  EXPECT_EQ(answers[1].second->name(), "icon");
  EXPECT_EQ(answers[2].second, answers[1].second);
  // A picture's sprite comes after its texture and takes its name.
  EXPECT_NE(dynamic_cast<engine::Sprite*>(answers[0].second), nullptr);
  // All three requests count on the bundle's entry, the single one included, while the shared load
  // took just one reference on the bundle.
  EXPECT_EQ(Entry("ui/common.ab"), 3);
  EXPECT_EQ(Record("ui/common.ab")->m_RefCount, 1);

  std::shared_ptr<AssetRefBase> token;
  // Nothing is filed under the asset path after a whole-bundle load, so neither the token nor the
  // loaded state can be found by it; the bundle's name is the key.
  EXPECT_FALSE(assets().GetAssetRef("UI/Common/bg.png", token));
  ASSERT_TRUE(assets().GetAssetRef("ui/common.ab", token));
  EXPECT_EQ(token->GetRefCount(), 3);
  EXPECT_FALSE(assets().IsLoadedAsset("UI/Common/bg.png"));

  // Releases find the bundle's entry by the asset path; the token follows the entry's count.
  assets().OnlyReleaseAssetInfoRefCount("UI/Common/bg.png");
  // Two count-only releases leave 3 - 2 = 1 on the entry and the token alike; the ReleaseAsset
  // below takes the last one and unloads.
  assets().OnlyReleaseAssetInfoRefCount("UI/Common/bg.png");
  EXPECT_EQ(Entry("ui/common.ab"), 1);
  EXPECT_EQ(token->GetRefCount(), 1);
  assets().ReleaseAsset("UI/Common/icon.png");
  EXPECT_EQ(Entry("ui/common.ab"), -1) << "its bundle's only holder, unloaded with it";
  // The shared pointer outlives the entry, so the token can still be read after the unload and
  // then shows 0.
  EXPECT_EQ(token->GetRefCount(), 0);
  EXPECT_EQ(engine::AssetBundle::Find("ui/common.ab"), nullptr);
}

TEST_F(AssetCacheTest, ATokenGivesTheCacheReferenceBackOnlyWhenNobodyHoldsIt) {
  ASSERT_NE(assets().Load("Data/a.txt"), nullptr);
  std::shared_ptr<AssetRefBase> token;
  ASSERT_TRUE(assets().GetAssetRef("Data/a.txt", token));
  // The cache's own reference makes the token 1 and this one makes it 2, so the ReleaseAsset that
  // follows must leave the entry alone.
  token->Retain();  // an image showing the asset
  token->ReleaseAsset("Data/a.txt");
  EXPECT_EQ(Entry("Data/a.txt"), 1);
  // Two releases bring the token from 2 to 0. Only then does its ReleaseAsset pass the reference
  // back to the cache, where the bundle's only entry is unloaded.
  token->Release();
  token->Release();
  token->ReleaseAsset("Data/a.txt");
  EXPECT_EQ(Entry("Data/a.txt"), -1);
}

TEST_F(AssetCacheTest, ATypedWholeBundleLoadHidesObjectsOfOtherTypes) {
  // The type of the load that fills the entry filters what is stored, and so decides what later
  // requests can find.
  Object* sprite = assets().Loads<engine::Sprite>("UI/Common/bg.png");
  ASSERT_NE(dynamic_cast<engine::Sprite*>(sprite), nullptr);
  // Later requests are served by name from the sprites, whatever type they ask for.
  EXPECT_NE(dynamic_cast<engine::Sprite*>(assets().Loads<engine::Texture>("UI/Common/icon.png")), nullptr);
  EXPECT_EQ(assets().Loads<engine::Texture>("UI/Common/plain.png"), nullptr)
      << "only a texture bears that name";
  EXPECT_EQ(Logged("[AssetManager](Loads)Loads failed. path: UI/Common/plain.png, object count: 3"), 1);
  EXPECT_EQ(assets().GetRawAssetCacheCount(), 3);
  // One for bg and one for icon; the lookup of plain failed and added nothing.
  EXPECT_EQ(Entry("ui/common.ab"), 2);

  // The filled entry answers a whole-bundle request for a name it lacks at once, without a reference.
  Object* answer = sprite;
  // The variable starts out as the sprite, so a null in it proves that the callback ran, and ran
  // before the call returned.
  assets().LoadsAsync("UI/Common/plain.png", [&](Object* object) { answer = object; });
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(Entry("ui/common.ab"), 2);
}

TEST_F(AssetCacheTest, ARestartDropsWaitersAndALateLoadFillsTheNewCache) {
  assets().LoadAsync("Data/a.txt", Note("dropped"));
  // A release while the path is still loading is logged, and the load goes on.
  assets().ReleaseAsset("Data/a.txt");
  EXPECT_EQ(Logged("[AssetManager](ReleaseAsset)try release asset: Data/a.txt when loading"), 1);
  // Restart forgets the waiters but does not stop the load under way. Its result arrives during
  // the next frames and has to be stored with nobody to answer.
  assets().Restart();
  Frames(3);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Entry("Data/a.txt"), 0) << "the late load fills the new cache and nobody holds it";
  assets().LoadAsync("Data/a.txt", Note("again"));
  Frames(3);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_NE(answers[0].second, nullptr);
}

// Answers every fetch when told, after putting the file where the update tree keeps it.
class ShelfDownloader : public IDonwloadAB {
 public:
  explicit ShelfDownloader(const test::PackedGame& game) : game_(game) {}
  // Only notes the request, so a fetch stays open for as many frames as the test wants.
  void Download(const std::string& filePath, Completion callback, int, bool) override {
    pending.emplace_back(filePath, std::move(callback));
  }
  void Deliver(const std::string& shelved) {
    // The list is emptied before any callback runs, so a request made from within a callback lands
    // in the new list and does not disturb this loop.
    for (auto& [path, callback] : std::exchange(pending, {})) {
      // The file has to be in place before the callback runs, because the answer lets the waiting
      // requests open the bundle. There is one shelved file, so a delivery can serve one pending
      // path.
      std::filesystem::create_directories((game_.UpdateBundles() / path).parent_path());
      std::filesystem::rename(shelved, game_.UpdateBundles() / path);
      callback(path, true, 0);
    }
  }
  std::vector<std::pair<std::string, Completion>> pending;

 private:
  test::PackedGame game_;
};

TEST_F(AssetCacheTest, ASingleRequestWaitsForTheFetchOfItsBundleAndAWholeBundleRequestDoesNot) {
  ShelfDownloader downloader(game);
  bundles().RegDonwloadAB(&downloader);
  const std::string file = game.BundleFile("ui/common.ab");
  const std::filesystem::path shelved = game.data / "shelved.ab";
  // The manifest still names the file, so taking it out of the package makes the bundle missing
  // rather than unknown, and a missing bundle is fetched.
  std::filesystem::rename(game.PackageBundles() / file, shelved);

  assets().LoadAsync("FX/tint.mat", Note("material"));  // its dependency is missing
  assets().LoadAsync("UI/Common/bg.png", Note("single"));
  Frames(3);
  EXPECT_TRUE(answers.empty()) << "both wait while the bundle is fetched";
  assets().LoadsAsync("UI/Common/icon.png", Note("whole"));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (std::pair<std::string, Object*>{"whole", nullptr})) << "at once, without waiting";
  EXPECT_EQ(downloader.pending.size(), 1u) << "one fetch for every request";

  downloader.Deliver(shelved.string());
  Frames(4);
  ASSERT_EQ(answers.size(), 3u);
  // The whole-bundle request was answered first; the two that waited follow in the order they were
  // made, material before sprite sheet.
  auto* material = dynamic_cast<engine::Material*>(answers[1].second);
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material->GetTexture("_MainTex"), nullptr) << "its fetched dependency was open when it loaded";
  EXPECT_NE(answers[2].second, nullptr);
  // Each request holds its own reference of the fetched bundle: nobody holds it once both are released.
  EXPECT_EQ(Record("ui/common.ab")->m_RefCount, 1);
  assets().ReleaseAsset("UI/Common/bg.png");  // its bundle is still needed by the material's
  assets().ReleaseAsset("FX/tint.mat");
  // The material went with its own bundle. ui/common.ab stays open, because the entry of bg.png
  // went idle while the bundle still had a parent and now waits for a sweep.
  EXPECT_EQ(bundles().GetABCacheCount(), 1);
  assets().UnloadUnuseAssetByCount(0);
  EXPECT_EQ(bundles().GetABCacheCount(), 0);
}

TEST_F(AssetCacheTest, ScenesLoadFromTheirBundlesAndReleaseTheBundlesTheyReplace) {
  std::vector<bool> finished;
  std::vector<float> progress;
  assets().LoadSceneAsync(
      "City", [&](bool ok) { finished.push_back(ok); }, [&](float value) { progress.push_back(value); },
      LoadSceneMode::Additive);
  Frames(20);
  ASSERT_THAT(finished, ElementsAre(true));
  EXPECT_EQ(progress.back(), 1.f);
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("City").IsValid());
  EXPECT_EQ(ABLoader::LastAdditiveSceneName(), "City");
  // A loaded scene holds one reference on its bundle, as an asset's load does.
  EXPECT_EQ(Record("scene/browse/city_scene.ab")->m_RefCount, 1);

  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("City"));
  // The scene is already loaded, so this request is refused with a log record; the count of 1 at
  // the end shows that it took no second reference.
  assets().LoadSceneAsync(
      "City", [&](bool ok) { finished.push_back(ok); }, nullptr, LoadSceneMode::Single);
  EXPECT_EQ(Logged("[ABLoader](LoadSceneAsync)scene: City already loaded"), 1);

  // A single-mode load releases the active scene's bundle and the additive one's.
  finished.clear();
  // No such scene exists, so the load answers false. Giving back the old bundles is tied to
  // success; otherwise the scene still in use would lose its bundle.
  assets().LoadSceneAsync(
      "Nowhere", [&](bool ok) { finished.push_back(ok); }, nullptr, LoadSceneMode::Single);
  Frames(3);
  EXPECT_THAT(finished, ElementsAre(false));
  EXPECT_EQ(Record("scene/browse/city_scene.ab")->m_RefCount, 1) << "a failed load releases nothing";
}

}  // namespace
}  // namespace ormo::resources
