// The manifest index and the bundle cache, on bundles packed by the real packer.
#include <gmock/gmock.h>

#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "resources/cache/loader_helper.h"
#include "tests/resources/resource_test_game.h"

namespace ormo::resources {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Checks the lookups of the manifest index and then how the bundle cache opens, counts and closes
// bundles. The index leads from an asset path to a bundle name, and from there to a file name with
// its hash and to a list of dependencies. A bundle is held by references from requests and by
// parent links from the bundles that need it, and the two are checked apart. The index tests build
// their manifests in memory; the cache tests work on packed files and run frames where an opening
// takes time.
TEST(ManifestIndexTest, AnswersBeforeAnyLoadAndAfterOne) {
  // The index is global, so it is reset at both ends of the test to keep its contents from
  // reaching another one.
  ResetGlobals();
  EXPECT_EQ(LoaderHelper::GetABName(0), std::nullopt);
  EXPECT_EQ(LoaderHelper::GetABIndex("ui/x.ab"), -1);
  // With no manifest the path itself serves as the name: ".ab" is added when it has no extension,
  // and "ui/x.png" stays as it is.
  EXPECT_EQ(LoaderHelper::GetAssetABName("ui/x"), "ui/x.ab");
  EXPECT_EQ(LoaderHelper::GetAssetABName("ui/x.png"), "ui/x.png");

  AssetBundleConfig config;
  // Dependencies and assets point into the bundle list by position: ui/a.ab, at 1, needs the font
  // bundle at 0. UI/lost.png points at 7 in a list of two.
  config.assetBundles = {{"font/microsoftyahei.ab", "m1", {}}, {"ui/a.ab", "m2", {{0, 0}}}};
  config.assets = {{"Font/MicrosoftYaHei.ttf", 0}, {"UI/a.png", 1}, {"UI/lost.png", 7}};
  LoaderHelper::Init(config);
  EXPECT_EQ(LoaderHelper::GetAssetABName("UI/a.png"), "ui/a.ab");
  // A name that already ends in .ab is returned without being looked up; this one is not in the
  // manifest.
  EXPECT_EQ(LoaderHelper::GetAssetABName("allshader.ab"), "allshader.ab");
  EXPECT_EQ(LoaderHelper::GetAssetABName("UI/lost.png"), std::nullopt);  // index out of range
  // The hash goes between the stem and the extension: "ui/a.ab" with "m2" gives "ui/a_m2.ab".
  EXPECT_EQ(LoaderHelper::GetABPathWithOutMD5("ui/a.ab"), "ui/a_m2.ab");
  EXPECT_EQ(LoaderHelper::GetABPathWithOutMD5("ui/b.ab"), std::nullopt);
  // Empty and null differ: a known bundle without dependencies gives an empty list, an unknown
  // bundle gives null.
  ASSERT_NE(LoaderHelper::GetRelys("font/microsoftyahei.ab"), nullptr);
  EXPECT_TRUE(LoaderHelper::GetRelys("font/microsoftyahei.ab")->empty());
  EXPECT_EQ(LoaderHelper::GetRelys("ui/b.ab"), nullptr);
  // Two bundles make 0 and 1 the valid indices; 2 and -1 are the nearest values outside.
  EXPECT_EQ(LoaderHelper::GetABName(2), std::nullopt);
  EXPECT_EQ(LoaderHelper::GetABName(-1), std::nullopt);

  // The never-unload test is case-sensitive; a load forgets added paths.
  EXPECT_FALSE(LoaderHelper::IsNotUnload("Font/MicrosoftYaHei.ttf"));
  EXPECT_TRUE(LoaderHelper::IsNotUnload("font/microsoftyahei.ab"));
  // An asset keeps through the lower-case name of its bundle.
  EXPECT_TRUE(LoaderHelper::IsNotUnloadAsset("Font/MicrosoftYaHei.ttf"));
  EXPECT_FALSE(LoaderHelper::IsNotUnloadAsset("UI/a.png"));
  LoaderHelper::AddNotUnload("UI/a.png");
  EXPECT_TRUE(LoaderHelper::IsNotUnload("UI/a.png"));
  LoaderHelper::Init(config);
  EXPECT_FALSE(LoaderHelper::IsNotUnload("UI/a.png"));
  ResetGlobals();
}

TEST(ManifestIndexTest, RefusesManifestsThatAreNotWhole) {
  ResetGlobals();
  // Each text breaks one rule: no JSON at all, no object at the top, a bundle without a name, an
  // index that is text, an index no integer can hold, an asset name that is a number.
  const char* broken[] = {
      "not json",
      R"([1, 2])",
      R"({"assetBundles": [{"md5": "m"}]})",
      R"({"assetBundles": [{"name": "a.ab", "md5": "m", "dependencies": [{"index": "x"}]}]})",
      R"({"assetBundles": [{"name": "a.ab", "md5": "m", "dependencies": [{"index": 1e30}]}]})",
      R"({"assets": [{"name": 3, "index": 0}]})",
  };
  for (const char* text : broken) EXPECT_THROW(AssetBundleConfig::Parse(text), Error) << text;

  // Parsing accepts the repeated name and Init refuses it, since a lookup of a.ab could not tell
  // which of the two hashes is meant.
  AssetBundleConfig twice = AssetBundleConfig::Parse(
      R"({"assetBundles": [{"name": "a.ab", "md5": "1"}, {"name": "a.ab", "md5": "2"}], "assets": []})");
  EXPECT_THROW(LoaderHelper::Init(twice), Error);
  ResetGlobals();
}

using BundleCacheTest = ResourceTest;

TEST_F(BundleCacheTest, ManifestOfThePackageNamesBundlesFilesAndDependencies) {
  EXPECT_EQ(LoaderHelper::GetAssetABName("UI/Common/bg.png"), "ui/common.ab");
  EXPECT_EQ(LoaderHelper::GetAssetABName("FX/tint.mat"), "fx/tint.mat.ab");
  const std::optional<std::string> file = LoaderHelper::GetABPathWithOutMD5("ui/common.ab");
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, game.BundleFile("ui/common.ab"));
  const std::vector<AssetBundleIndex>* relys = LoaderHelper::GetRelys("fx/tint.mat.ab");
  ASSERT_NE(relys, nullptr);
  ASSERT_EQ(relys->size(), 1u);
  EXPECT_EQ(LoaderHelper::GetABName(relys->front().index), "ui/common.ab");
  EXPECT_THAT(log, testing::Contains(HasSubstr("[ABManager]StartLoadManifest path is: ")));
}

TEST_F(BundleCacheTest, ADependencyIsParentedNotReferencedAndClosesAfterItsDependant) {
  // The material's texture lies in ui/common.ab, so this call has to open that bundle too.
  engine::AssetBundle* tint = bundles().LoadAssetBundle("FX/tint.mat");
  ASSERT_NE(tint, nullptr);
  auto* material = tint->LoadAsset<engine::Material>("Assets/RawResources/FX/tint.mat");
  ASSERT_NE(material, nullptr);
  engine::Handle<engine::Texture> texture = material->GetTexture("_MainTex");
  EXPECT_TRUE(texture) << "the dependency was open when the material loaded";

  const std::shared_ptr<ABInfo> common = Record("ui/common.ab");
  ASSERT_TRUE(common);
  EXPECT_EQ(Record("fx/tint.mat.ab")->m_RefCount, 1);
  EXPECT_EQ(common->m_RefCount, 0);
  // Parents are kept as bundle indices, not names. With a reference count of 0, this one link is
  // all that holds ui/common.ab open.
  EXPECT_THAT(common->m_ParentHashSet, ElementsAre(LoaderHelper::GetABIndex("fx/tint.mat.ab")));
  // A bundle with a parent keeps its assets from being unloaded; the material's bundle has one
  // reference and no parent, so its asset may go.
  EXPECT_FALSE(bundles().CanAssetUnloadByAB("UI/Common/bg.png"));
  EXPECT_TRUE(bundles().CanAssetUnloadByAB("FX/tint.mat"));
  EXPECT_EQ(bundles().GetABCacheCount(), 2);

  // One release closes two bundles: the material's loses its last reference, its parent link goes
  // with it, and ui/common.ab is left with no holder.
  bundles().ReleaseAB("FX/tint.mat", true);
  EXPECT_EQ(bundles().GetABCacheCount(), 0);
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  EXPECT_FALSE(texture) << "closed with all its assets";
  // Closed records stay in the table and reopen in place.
  EXPECT_EQ(bundles().abInfoCache().size(), 2u);
  EXPECT_NE(bundles().LoadAssetBundle("UI/Common/bg.png"), nullptr);
  EXPECT_EQ(bundles().abInfoCache().size(), 2u);
  // The pointer was taken before the closing and sees the new count, so the record was reopened
  // and not replaced. Asked for directly this time, the bundle gets a reference: 0 + 1 = 1.
  EXPECT_EQ(common->m_RefCount, 1);
}

TEST_F(BundleCacheTest, TwoPathsOfOneBundleInOneFrameOpenItOnceWithTwoReferences) {
  assets().SetIsAsync(true);
  const std::shared_ptr<ABInfo> first = bundles().LoadAssetBundleAsync("UI/Common/bg.png");
  // The second path leads to the same bundle, whose record is still opening, so the request joins
  // it and adds a reference.
  const std::shared_ptr<ABInfo> second = bundles().LoadAssetBundleAsync("UI/Common/icon.png");
  ASSERT_EQ(first, second);
  EXPECT_TRUE(first->AbLoading());
  // Released while still opening: nothing is given back.
  bundles().ReleaseAB("UI/Common/bg.png", true);
  EXPECT_EQ(first->m_RefCount, 2);
  Frames(3);
  EXPECT_TRUE(first->AbLoaded());
  EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
  bundles().ReleaseAB("UI/Common/bg.png", true);
  // 2 - 1 = 1 keeps the bundle open; the release of the other path closes it.
  EXPECT_EQ(bundles().GetABCacheCount(), 1);
  bundles().ReleaseAB("UI/Common/icon.png", true);
  EXPECT_EQ(bundles().GetABCacheCount(), 0);
  // A surplus release stops at 0; a negative count would swallow the next request's reference.
  first->Release();
  EXPECT_EQ(first->m_RefCount, 0);
}

TEST_F(BundleCacheTest, SwitchingTheOpeningModeNeverOpensABundleTwice) {
  ASSERT_NE(bundles().LoadAssetBundle("Data/a.txt"), nullptr);
  assets().SetIsAsync(true);
  // The bundle is open already, so the asynchronous request is complete without a frame and only
  // adds its reference: 1 + 1 = 2.
  const std::shared_ptr<ABInfo> record = bundles().LoadAssetBundleAsync("Data/a.txt");
  EXPECT_TRUE(record->AbLoaded());
  EXPECT_EQ(record->m_RefCount, 2);
  EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

  // A request started asynchronously is finished at once when asked for its bundle in the other mode.
  ASSERT_NE(bundles().LoadAssetBundleAsync("UI/Common/bg.png"), nullptr);
  assets().SetIsAsync(false);
  // Both pictures share ui/common.ab, so this direct load meets the request still under way and
  // completes it. Opening the file afresh would show up as a third open bundle below.
  EXPECT_NE(bundles().LoadAssetBundle("UI/Common/icon.png"), nullptr);
  EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 2u);

  // The two loads took two references, so it takes two releases to close the bundle.
  bundles().ReleaseAB("Data/a.txt", true);
  bundles().ReleaseAB("Data/a.txt", true);
  EXPECT_FALSE(record->AbLoaded());
  EXPECT_EQ(engine::AssetBundle::Find("data/a.txt.ab"), nullptr);
}

TEST_F(BundleCacheTest, SweepsCloseBySinceWhenAndWhoHoldsTheBundle) {
  // Opens a bundle and moves its last retain back, so that records opened at the same moment get
  // different ages. An unknown path has no bundle name, and value() would throw.
  const auto retained_at = [&](const char* path, float seconds_ago) {
    EXPECT_NE(bundles().LoadAssetBundle(path), nullptr);
    Record(LoaderHelper::GetAssetABName(path).value())->m_LastRetainTime =
        static_cast<float>(engine::Time::time()) - seconds_ago;
  };
  Frame(100);
  retained_at("Data/a.txt", 31);
  retained_at("UI/Login/LoginPanel.template", 29);
  retained_at("FX/tint.mat", 40);  // its dependency ui/common.ab has a parent
  // At 40 seconds and without references this bundle would be due; the flag alone spares it.
  Record("fx/tint.mat.ab")->SetKeepUnloaded(true);
  for (const char* path : {"Data/a.txt", "UI/Login/LoginPanel.template", "FX/tint.mat"}) {
    // Each load took a reference. Without giving it back no bundle would be idle, and the ages
    // would not matter.
    Record(LoaderHelper::GetAssetABName(path).value())->Release();
  }
  // Makes ui/common.ab older than the limit too, so that only its parent link can be what saves it
  // from the first sweep.
  Record("ui/common.ab")->m_LastRetainTime -= 50;

  // With a limit of 30 just one bundle is due: 31 seconds is over it and 29 is not, while the
  // other two are held by the flag and the parent link.
  bundles().UnloadUnuseABByCount(30);
  EXPECT_FALSE(Record("data/a.txt.ab")->AbLoaded());
  EXPECT_TRUE(Record("ui/login/loginpanel_template.ab")->AbLoaded());
  EXPECT_TRUE(Record("fx/tint.mat.ab")->AbLoaded()) << "kept";
  EXPECT_TRUE(Record("ui/common.ab")->AbLoaded()) << "parented";

  // The no-reference sweep ignores parents but not the keep flag, and never closes an atlas bundle.
  EXPECT_NE(bundles().LoadAssetBundle("altas/ui/atlas.png"), nullptr);
  Record("altas/ui/atlas.png.ab")->Release();
  Frame(1);
  bundles().UnloadNotRefCountAB(static_cast<float>(engine::Time::time()));
  EXPECT_FALSE(Record("ui/common.ab")->AbLoaded());
  EXPECT_FALSE(Record("ui/login/loginpanel_template.ab")->AbLoaded());
  EXPECT_TRUE(Record("fx/tint.mat.ab")->AbLoaded());
  EXPECT_TRUE(Record("altas/ui/atlas.png.ab")->AbLoaded());

  // The keep-flag sweep takes bundles held once with the flag, retained before the given time.
  Record("fx/tint.mat.ab")->m_RefCount = 1;
  // The limit itself is excluded: a bundle retained exactly at the given time stays open, and the
  // later time below closes it.
  bundles().UnloadKeepUnloadedAB(Record("fx/tint.mat.ab")->m_LastRetainTime);
  EXPECT_TRUE(Record("fx/tint.mat.ab")->AbLoaded());
  bundles().UnloadKeepUnloadedAB(static_cast<float>(engine::Time::time()));
  EXPECT_FALSE(Record("fx/tint.mat.ab")->AbLoaded());
}

TEST_F(BundleCacheTest, ARequestWithoutTheKeepFlagClearsIt) {
  LoaderHelper::AddNotUnload("Data/a.txt");
  EXPECT_NE(bundles().LoadAssetBundle("Data/a.txt"), nullptr);
  // The flag is set anew by each request: a path on the never-unload list sets it, and the same
  // path off the list clears it, even on a bundle that is already open.
  EXPECT_TRUE(Record("data/a.txt.ab")->m_KeepUnloaded);
  LoaderHelper::Init(AssetBundleConfig{});  // forgets the added path
  // The empty configuration replaced the real index as well, so the manifest has to be read again
  // before the path can be resolved.
  ASSERT_TRUE(bundles().StartLoadManifest(false));
  EXPECT_NE(bundles().LoadAssetBundle("Data/a.txt"), nullptr);
  EXPECT_FALSE(Record("data/a.txt.ab")->m_KeepUnloaded);
}

TEST_F(BundleCacheTest, DependenciesThatLoopOpenAndCloseWithoutEnd) {
  // A hostile manifest: the two bundles need each other.
  AssetBundleConfig config;
  // ui/common.ab needs index 1; fx/tint.mat.ab needs index 0 and also itself. The hashes are cut
  // from the packed file names so that the files can be found: "ui/common_" is 10 characters long
  // and "fx/tint.mat_" is 12, each followed by 32 of hash.
  config.assetBundles = {
      {"ui/common.ab", game.BundleFile("ui/common.ab").substr(10, 32), {{1, 0}}},
      {"fx/tint.mat.ab", game.BundleFile("fx/tint.mat.ab").substr(12, 32), {{0, 0}, {1, 0}}}};
  config.assets = {{"UI/Common/bg.png", 0}, {"FX/tint.mat", 1}};
  LoaderHelper::Init(config);
  assets().SetIsAsync(true);
  const std::shared_ptr<ABInfo> tint = bundles().LoadAssetBundleAsync("FX/tint.mat");
  ASSERT_TRUE(tint);
  engine::Routine wait = ABInfo::GetUndoneAbRequest(tint);
  int steps = 0;
  // Runs the wait one step per frame. Should it follow the ring without end, the test fails at the
  // tenth step instead of hanging.
  while (wait.Step()) {
    Frame();
    ASSERT_LT(++steps, 10);
  }
  EXPECT_NE(tint->AssetBundleValue(), nullptr);
  // The bundles are parents of each other, so closing must not wait for every parent to go first,
  // or neither would ever close.
  bundles().ReleaseAB("FX/tint.mat", true);
  EXPECT_EQ(bundles().GetABCacheCount(), 0);
}

// A downloader that records what it is asked and answers when told.
class FakeDownloader : public IDonwloadAB {
 public:
  void Download(const std::string& filePath, Completion callback, int sort, bool forceUpdate) override {
    asked.push_back(filePath);
    // Both arguments are checked on each call: the cache asks with sort 0 and a forced update.
    EXPECT_EQ(sort, 0);
    EXPECT_TRUE(forceUpdate);
    pending.push_back(std::move(callback));
  }
  void Answer(bool ok) {
    // Taken out before any callback runs, so a fetch started from a callback is kept for the next
    // answer. Each callback is told the path asked for last, which suits one fetch at a time.
    std::vector<Completion> due = std::move(pending);
    for (Completion& callback : due) callback(asked.back(), ok, 0);
  }
  std::vector<std::string> asked;
  std::vector<Completion> pending;
};

TEST_F(BundleCacheTest, AMissingBundleIsFetchedOnceAndEveryEndOfTheFetchLiftsItsMark) {
  FakeDownloader downloader;
  bundles().RegDonwloadAB(&downloader);
  const std::string file = game.BundleFile("ui/common.ab");
  std::filesystem::rename(game.PackageBundles() / file, game.data / "common.ab");

  // No record is handed out while the file is missing. Both requests log the failure, but the
  // second finds the bundle marked as downloading and starts no fetch of its own.
  EXPECT_EQ(bundles().LoadAssetBundleAsync("UI/Common/bg.png"), nullptr);
  EXPECT_EQ(bundles().LoadAssetBundleAsync("UI/Common/icon.png"), nullptr);
  EXPECT_THAT(downloader.asked, ElementsAre(file));
  EXPECT_TRUE(bundles().IsAnyABDownloading("ui/common.ab"));
  EXPECT_TRUE(bundles().IsAnyABDownloading("fx/tint.mat.ab")) << "a direct dependency is being fetched";
  EXPECT_EQ(bundles().GetMissingBundleCount(), 1);
  EXPECT_EQ(Logged("[ABManager](StartLoadAB)load assetbundle failed. path: ui/common.ab try download"), 2);

  downloader.Answer(false);
  EXPECT_FALSE(bundles().IsAnyABDownloading("ui/common.ab"));
  EXPECT_EQ(Logged("[ABManager](DownloadMissAB)download assetbundle failed, bundle path: " + file), 1);

  // A later request may fetch again; a downloader that drops the request also ends the fetch.
  EXPECT_EQ(bundles().LoadAssetBundleAsync("UI/Common/bg.png"), nullptr);
  EXPECT_EQ(downloader.asked.size(), 2u);
  // Destroys the callbacks without calling them. That has to lift the mark too, or the bundle
  // would count as downloading for good and never be fetched again.
  downloader.pending.clear();
  EXPECT_FALSE(bundles().IsAnyABDownloading("ui/common.ab"));

  // The main bundle opens while a missing dependency is fetched; the fetch opens nothing itself.
  ASSERT_NE(bundles().LoadAssetBundleAsync("FX/tint.mat"), nullptr);
  EXPECT_TRUE(bundles().IsAnyABDownloading("fx/tint.mat.ab"));
  std::filesystem::create_directories((game.UpdateBundles() / file).parent_path());
  std::filesystem::rename(game.data / "common.ab", game.UpdateBundles() / file);
  downloader.Answer(true);
  EXPECT_FALSE(bundles().IsAnyABDownloading("fx/tint.mat.ab"));
  EXPECT_EQ(Record("ui/common.ab"), nullptr);
  std::shared_ptr<ABInfo> tint = Record("fx/tint.mat.ab");
  // The fetch only put the file in place. This call opens the dependency and ties it to the
  // material's bundle, with a parent link and no reference.
  bundles().ReopenDependencies(*tint, false);
  const std::shared_ptr<ABInfo> common = Record("ui/common.ab");
  ASSERT_TRUE(common);
  EXPECT_EQ(common->m_RefCount, 0);
  EXPECT_TRUE(common->HasAnyParent());
  bundles().ReleaseAB("FX/tint.mat", true);
  EXPECT_EQ(bundles().GetABCacheCount(), 0);
}

TEST_F(BundleCacheTest, WithoutADownloaderAMissingBundleFailsWithoutWaiting) {
  std::filesystem::remove(game.PackageBundles() / game.BundleFile("data/a.txt.ab"));
  // With no downloader registered null is the final answer, and no mark is set that a request
  // could wait for.
  EXPECT_EQ(bundles().LoadAssetBundle("Data/a.txt"), nullptr);
  EXPECT_FALSE(bundles().IsAnyABDownloading("data/a.txt.ab"));
  // A path the manifest does not know fails earlier, at the name lookup, and is logged there.
  EXPECT_EQ(bundles().LoadAssetBundle("No/such.png"), nullptr);
  EXPECT_EQ(Logged("[ABManager](GetABNameByAssetName)no asset bundle path found, abName:No/such.png"), 1);
}

TEST_F(BundleCacheTest, AManifestThatCannotBeReadLoadsNothing) {
  std::filesystem::create_directories(game.UpdateBundles());
  // The update tree comes before the package, so the unreadable file hides the good manifest until
  // the package's own is asked for.
  test::WriteFile(game.UpdateBundles() / "assetbundle.ab", "garbage");
  EXPECT_FALSE(bundles().StartLoadManifest(false));
  EXPECT_EQ(Logged("[ABManager]Asset Main Manifest is null!"), 1);
  EXPECT_TRUE(bundles().StartLoadManifest(true)) << "check: the package's manifest";
}

}  // namespace
}  // namespace ormo::resources
