/*
 * Checks how bundle files are found, recognized as wrapped and opened. The registry reads JSON
 * lists and answers with a key for a path, where 0 means that nothing has to be unwrapped; the
 * file manager turns short names into full paths and remembers its answers. Both are singletons
 * that keep what they read until a restart, so tests write their lists or files first and restart
 * when these change. Small real bundles are built in memory for the tests that open them.
 */
#include <gmock/gmock.h>

#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/bundle/async_loads.h"
#include "engine/assets/bundle/bundle_writer.h"
#include "engine/object/object.h"
#include "engine/scene/world.h"
#include "resources/files/file_util.h"
#include "resources/files/qv_base_func.h"
#include "resources/paths/res_path_util.h"
#include "resources/registry/file_manager.h"
#include "resources/registry/file_reflector_manager.h"
#include "tests/resources/device_fixture.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;

// Builds a bundle with one text asset. The name is stored inside the bytes, so it can be read back
// after opening, whatever the file on disk is called.
Bytes BundleBytes(const std::string& name) {
  engine::BundleWriter writer(name);
  const std::string text = "hello";
  writer.Add(engine::AssetKind::Text, "Assets/RawResources/a.txt", Bytes(text.begin(), text.end()));
  return writer.Build();
}

class RegistryTest : public DeviceTest {
 protected:
  // The singletons go first, then loaded bundles and scene objects, and the objects marked as
  // destroyed are freed after that. The base class comes last, because it takes down the device
  // the others were built on.
  void TearDown() override {
    FileReflectorManager::DestroyInstance();
    FileManager::DestroyInstance();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::World::Clear();
    engine::FreeDestroyedObjects();
    DeviceTest::TearDown();
  }
  FileReflectorManager& registry() { return FileReflectorManager::Instance(); }
  // Writes the package list, on request in wrapped form. The loader is not told which form it gets
  // and has to cope with both.
  void PackageList(const std::string& json, bool wrap = false) {
    Bytes bytes(json.begin(), json.end());
    if (wrap)
      bytes = QvEncryptDecryptTool::Encrypt(bytes, QvEncryptDecryptTool::Tempbyte, QvEncryptDecryptTool::Key);
    FileUtil::CreatFilePath((PackageTree() / "assetbundle/resource_base.json").string());
    FileUtil::WriteAllBytes((PackageTree() / "assetbundle/resource_base.json").string(), bytes);
  }
  // Gives the full path of a packaged bundle, the form in which the registry is asked.
  std::string InPackage(const std::string& path) { return ResPathUtil::GetABBasePath() + path; }
};

TEST_F(RegistryTest, WithoutAPackageListNothingIsWrapped) {
  registry().StartLoadReflectFile("files");
  EXPECT_FALSE(registry().needCheck());
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("a_1.ab")), 0);
}

// Having a hash in the list is what marks an entry as wrapped: k1 has one, k2 has none.
TEST_F(RegistryTest, HashedEntriesAreWrappedOnlyUnderTheBundleFolders) {
  PackageList(R"({"k1":{"path":"ui/a_1.ab","hash":"h"},"k2":{"path":"ui/b_2.ab"}})", true);
  registry().StartLoadReflectFile("files");
  EXPECT_TRUE(registry().needCheck());
  // The key is the same for the package folder and the update folder, but the stream folder with
  // the same relative path gives 0.
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("ui/a_1.ab")), 1);
  EXPECT_EQ(registry().GetFileDecryptKey(ResPathUtil::GetABUpdatePath() + "ui/a_1.ab"), 1);
  EXPECT_EQ(registry().GetFileDecryptKey(ResPathUtil::GetStreamABBasePath() + "ui/a_1.ab"), 0);
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("ui/b_2.ab")), 0);
  EXPECT_EQ(registry().GetFileDecryptKey(""), 0);
  // An entry can be changed after loading: a hash makes the path wrapped, and an empty hash
  // further down takes that back.
  registry().ResetResourceKey(0, "ui/b_2.ab", "h");
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("ui/b_2.ab")), 1);
  registry().ResetResourceKey(0, "ui/a_1.ab", "");
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("ui/a_1.ab")), 0);
}

TEST_F(RegistryTest, VersionOneFourOneAlsoReadsTheUpdateListByMemberName) {
  // No entry has a hash here, so a key of 1 can only come from the update list.
  PackageList(R"({"k1":{"path":"a_1.ab"},"k2":{"path":"b_1.ab"},"k3":{"path":"c_1.ab"}})");
  test::WriteFile(
      UpdateTree() / "assetbundle/resource.json",
      R"({"k1":{"path":"a_1.ab","hash":"h"},"k2":{"path":"b_2.ab","hash":"h"},"k3":{"path":"c_1.ab"}})");
  registry().StartLoadReflectFile("files");
  // Without the special version the update list is not consulted, and the package list alone
  // registers nothing.
  EXPECT_EQ(registry().RegistryCount(), 0u);

  // The version has to be set before the restart, because the restart reads the lists again and
  // decides by it.
  FileReflectorManager::SetAppVersion("1.4.1");
  registry().Restart();
  // Both lists have the same path under k1, and the update list adds the hash.
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("a_1.ab")), 1);
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("b_1.ab")), 0);  // same key, another path
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("c_1.ab")), 0);  // no hash in the update list
}

// The second entry repeats the path of the first, which stops the reading there. So a.ab stays
// registered, and c.ab is never reached.
TEST_F(RegistryTest, AFaultyListKeepsWhatCameBeforeAndLogs) {
  PackageList(
      R"({"k1":{"path":"a.ab","hash":"h"},"k2":{"path":"a.ab","hash":"h"},"k3":{"path":"c.ab","hash":"h"}})");
  registry().StartLoadReflectFile("files");
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("a.ab")), 1);
  EXPECT_EQ(registry().GetFileDecryptKey(InPackage("c.ab")), 0);
  EXPECT_TRUE(Logged("StartLoadResource ReadAllText ex:"));

  PackageList("not json");
  registry().StartLoadReflectFile("files");
  // The a.ab from the earlier load is gone too: loading again drops the old entries even if the
  // new list cannot be read.
  EXPECT_EQ(registry().RegistryCount(), 0u);
}

// Without the dots the versions read as 140, 141, 15 and 1410. Below 141 counts as old, so 1.5 is
// old although it is the later version, while 1.4.10 is not.
TEST(AppVersionTest, DigitsWithoutDotsDecideTheFlags) {
  const struct {
    const char* version;
    bool old, is141;
  } cases[] = {
      {"1.4.0", true, false}, {"1.4.1", false, true}, {"1.5", true, false}, {"1.4.10", false, false}};
  for (const auto& [version, old, is141] : cases) {
    FileReflectorManager::SetAppVersion(version);
    EXPECT_EQ(FileReflectorManager::isOldVersion(), old) << version;
    EXPECT_EQ(FileReflectorManager::is141Version(), is141) << version;
  }
  FileReflectorManager::SetAppVersion("1.4.1");
  // This holds no number, so the setting before it has to stay in force.
  FileReflectorManager::SetAppVersion("beta");
  EXPECT_TRUE(FileReflectorManager::is141Version());
  // There is no fixture here to clean up, and the version is static, so the test resets it for
  // those that follow.
  ResetGlobals();
}

TEST_F(RegistryTest, BundleFilesOpenFromByteFour) {
  // Four bytes come before the real bundle. The openers have to skip them, and their values do not
  // matter here.
  Bytes file = {'x', 'x', 'x', 'x'};
  const Bytes bundle = BundleBytes("ui/a.ab");
  file.insert(file.end(), bundle.begin(), bundle.end());
  FileUtil::WriteAllBytes((data / "a_1.ab").string(), file);

  engine::AssetBundle* opened = FileReflectorManager::LoadAssetBundleSync((data / "a_1.ab").string());
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->Contains("Assets/RawResources/a.txt"));
  // Unloaded before the file is opened again, so that the second opener does not meet a bundle
  // that is still loaded.
  opened->Unload(true);
  opened = FileReflectorManager::LoadAssetBundle((data / "a_1.ab").string());
  ASSERT_NE(opened, nullptr);
  opened->Unload(true);

  EXPECT_EQ(FileReflectorManager::LoadAssetBundleSync((data / "none.ab").string()), nullptr);
  // For a missing file the request itself exists and only its bundle is null, so callers have to
  // check the bundle, not the request.
  const auto request = FileReflectorManager::LoadAssetBundleAsync((data / "none.ab").string());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->bundle(), nullptr);
}

TEST_F(RegistryTest, ReadStreamsGivesExactlyTheRest) {
  std::istringstream stream("0123456789");
  // Starting at 4 of 10 bytes leaves 6.
  EXPECT_EQ(FileReflectorManager::ReadStreams(stream, 4), Bytes({'4', '5', '6', '7', '8', '9'}));
  // The stream was read to its end just before, so the call has to set the position itself.
  // Starting at the very end gives an empty result, not an error.
  EXPECT_EQ(FileReflectorManager::ReadStreams(stream, 10), Bytes());
  EXPECT_EQ(FileReflectorManager::ReadAllBytes((data / "none").string()), std::nullopt);
}

TEST_F(RegistryTest, WrappedBundlesOpenFromMemory) {
  // The same key, 0x21, is needed to open it again.
  const Bytes wrapped = QvBaseFunc::FuckRes(BundleBytes("ui/b.ab"), 0x21);
  engine::AssetBundle* bundle = QvBaseFunc::TryUnfuckToAB(wrapped, 0x21);
  ASSERT_NE(bundle, nullptr);
  bundle->Unload(true);
  EXPECT_EQ(QvBaseFunc::TryUnfuckToAB(BundleBytes("ui/b.ab"), 0x21), nullptr);  // not wrapped
  EXPECT_EQ(QvBaseFunc::TryUnfuckToAB(wrapped, 0x22), nullptr);                 // wrong key: no bundle

  std::vector<engine::AssetBundle*> finished;
  // Five bytes without the wrapper's mark: there is nothing to wait for, so the routine ends at
  // its first step, and the callback still comes, with null.
  engine::Routine untagged = QvBaseFunc::TryUnfuckToAB(
      Bytes{1, 2, 3, 4, 5}, 0x21, [&](engine::AssetBundle* b) { finished.push_back(b); });
  EXPECT_FALSE(untagged.Step());
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], nullptr);

  engine::Routine opening =
      QvBaseFunc::TryUnfuckToAB(wrapped, 0x21, [&](engine::AssetBundle* b) { finished.push_back(b); });
  // The first step starts the open and yields. The load moves on only through AsyncLoads::Update,
  // so it has to be pumped before the next step can finish.
  EXPECT_TRUE(opening.Step());
  EXPECT_EQ(finished.size(), 1u);  // waits for the open
  while (engine::AsyncLoads::pending() > 0) engine::AsyncLoads::Update();
  EXPECT_FALSE(opening.Step());
  ASSERT_EQ(finished.size(), 2u);
  ASSERT_NE(finished[1], nullptr);
  // The name comes from the bundle's own bytes, which shows that the unwrapped content is intact.
  // The bundle is left to TearDown to unload.
  EXPECT_EQ(finished[1]->name(), "ui/b.ab");
}

TEST_F(RegistryTest, BundleCopiesFromTheUpdateTreeWinAndAnswersAreKept) {
  FileManager& files = FileManager::Instance();
  EXPECT_TRUE(fs::is_directory(ResPathUtil::GetABUpdatePath()));
  // Nothing is found yet, and that answer is not kept: the same question succeeds below once the
  // file exists.
  EXPECT_EQ(files.GetABFullPath("ui/a_1.ab"), nullptr);

  test::WriteFile(PackageTree() / "assetbundle/ui/a_1.ab", "packaged");
  ASSERT_NE(files.GetABFullPath("ui/a_1.ab"), nullptr);
  EXPECT_EQ(*files.GetABFullPath("ui/a_1.ab"), InPackage("ui/a_1.ab"));
  test::WriteFile(UpdateTree() / "assetbundle/ui/a_1.ab", "downloaded");
  EXPECT_EQ(*files.GetABFullPath("ui/a_1.ab"), InPackage("ui/a_1.ab"));  // kept until restart
  files.Restart();
  // After the restart the downloaded copy comes before the packaged one, although both exist.
  EXPECT_EQ(*files.GetABFullPath("ui/a_1.ab"), (UpdateTree() / "assetbundle/ui/a_1.ab").string());
}

TEST_F(RegistryTest, AssetAndBundleNames) {
  FileManager& files = FileManager::Instance();
  EXPECT_EQ(files.GetAssetFullPath("UI/a.png"), "Assets/RawResources/UI/a.png");
  // A path that already has the prefix is returned as it is, so the call can be repeated on its
  // own result.
  EXPECT_EQ(files.GetAssetFullPath("Assets/RawResources/UI/a.png"), "Assets/RawResources/UI/a.png");
  // Both the folder and the extension are cut off.
  EXPECT_EQ(files.GetFileNameWithOut("ui/login/panel.template"), "panel");
  // Names under audit, in upper or lower case, share one bundle per folder, in lower case.
  // Anything there outside the ui and role folders goes to the scene bundle, as audit/z shows.
  EXPECT_EQ(files.GetABName("Audit/UI/x.png"), "audit/ui.ab");
  EXPECT_EQ(files.GetABName("audit/role/y"), "audit/role.ab");
  EXPECT_EQ(files.GetABName("audit/z"), "audit/scene.ab");
  // Elsewhere each asset has a bundle of its own: the path is put in lower case, the dot becomes
  // an underscore, and .ab is added.
  EXPECT_EQ(files.GetABName("UI/Login/LoginPanel.template"), "ui/login/loginpanel_template.ab");
  // In raw mode there are no bundles, so the name comes back unchanged, including its case.
  FileManager::SetResourceModeSource([] { return FileManager::kRawResourceMode; });
  EXPECT_EQ(files.GetABName("UI/Login/LoginPanel.template"), "UI/Login/LoginPanel.template");
  std::string name = "x";
  EXPECT_FALSE(FileManager::IsAduitAB("ui/a", name));
  // The output is cleared even when the answer is false, so the old "x" cannot be mistaken for a
  // result.
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace ormo::resources
