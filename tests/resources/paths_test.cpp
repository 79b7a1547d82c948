/*
 * Checks how asset paths become bundle names and how file paths are put together from the package,
 * streaming and data roots. The bundle name tests work on plain strings, while the others use the
 * device fixture, whose folders supply the expected prefixes. Some paths are built from the roots
 * alone; others depend on which files exist, and there the copy in the update tree is preferred to
 * the packaged one. Whether the package holds a file is asked through the current Android host, so
 * a test that moves the package must replace both the roots and the host. Paths that were already
 * computed are kept until the roots change.
 */
#include <gmock/gmock.h>

#include "resources/paths/path_util.h"
#include "resources/paths/res_path_util.h"
#include "tests/resources/device_fixture.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;

// Names are lower-cased and either separator is accepted. Some folders share a bundle:
// "UI/Texture/Common/img/noneBg.png" goes to "altas/common/img.ab", while
// "UI/Texture/World/SceneMap/city.png" gets a bundle of its own. A template normally keeps its
// kind as "_template", but under "scene/city/mesh/template" the whole folder is one bundle. A name
// that already contains ".ab" gets no further suffix, which is why "UI/data.abc" comes out merely
// lower-cased.
TEST(BundleNameTest, AssetPathsMapToTheirBundles) {
  const struct {
    const char* path;
    const char* bundle;
  } cases[] = {
      {"UI/Login/LoginPanel.template", "ui/login/loginpanel_template.ab"},
      {"UI\\Login\\LoginPanel.template", "ui/login/loginpanel_template.ab"},
      {"UI/Texture/Common/img/noneBg.png", "altas/common/img.ab"},
      {"UI/Texture/World/SceneMap/city.png", "altas/world/scenemap/city.ab"},
      {"UI/Texture/Login/Bk/sky.jpg", "altas/login/bk/sky.ab"},
      {"Audio/Bgm/city.ogg", "audio/bgm/city.ab"},
      {"Audio/a", ".ab"},  // a one-per-file path without an extension keeps nothing
      {"Font/MicrosoftYaHei.ttf", "font/microsoftyahei.ab"},
      {"Config/items.json", "config/items.json.ab"},
      {"scene/browse/city_scene", "scene/browse/city_scene.ab"},
      {"Scene/Share/Materials/water.mat", "scene/share/materials/water.ab"},
      {"Scene/SceneElement/element.asset", "scene/sceneelement/element.asset.ab"},
      {"scene/city/mesh/template/tree.template", "scene/city/mesh/template.ab"},
      {"Role/mesh/template/hero.template", "role/mesh/template/hero_template.ab"},
      {"UI/Login/Old.AB", "ui/login/old.ab"},
      {"UI/data.abc", "ui/data.abc"},
  };
  for (const auto& [path, bundle] : cases) EXPECT_EQ(ResPathUtil::PathToABName(path), bundle) << path;
}

TEST(BundleNameTest, NameRulesForHashesTemplatesAndScenes) {
  // The part after the last underscore is taken as the hash, so "_1a2b" goes and "_template"
  // stays. Empty names and names without a hash come back unchanged.
  EXPECT_EQ(ResPathUtil::ABNameWithOutHash("ui/login_template_1a2b.ab"), "ui/login_template.ab");
  EXPECT_EQ(ResPathUtil::ABNameWithOutHash(""), "");
  EXPECT_EQ(ResPathUtil::ABNameWithOutHash("ui/login"), "ui/login");
  // For a template bundle the folder, ".ab" and "_template" are all removed, while an ordinary
  // file loses just its folder and keeps its extension.
  EXPECT_EQ(ResPathUtil::PathToAsName("ui/login/loginpanel_template.ab"), "loginpanel");
  EXPECT_EQ(ResPathUtil::PathToAsName("ui/login/bg.png"), "bg.png");
  EXPECT_EQ(ResPathUtil::SceneNameToAb("City"), "scene/browse/city_scene");
  // SceneNameToAb gives an asset path without a suffix. It has to pass through PathToABName to
  // become the name of a bundle file.
  EXPECT_EQ(ResPathUtil::PathToABName(ResPathUtil::SceneNameToAb("City")), "scene/browse/city_scene.ab");
}

using PathsTest = DeviceTest;

TEST_F(PathsTest, TreesAndFilesAreBuiltFromTheRoots) {
  const std::string p = package.string(), s = streaming.string(), d = data.string();
  // The script file depends on the pointer size of the running process: 8 bytes selects
  // "kvscript64.bytes".
  const std::string lua = sizeof(void*) == 8 ? "kvscript64.bytes" : "kvscript.bytes";
  // The package root is joined with "!assets", while the streaming and data roots are followed by
  // a plain slash. The comparison is of exact strings, so trailing and doubled slashes count. The
  // packaged resource list is "resource_base.json" and the downloaded one "resource.json", so the
  // two differ in name as well as folder.
  const struct {
    std::string value, expected;
  } cases[] = {
      {ResPathUtil::GetBaseRootPath(), p + "!assets/resources/android/"},
      {ResPathUtil::GetABBasePath(), p + "!assets/resources/android/assetbundle/"},
      {ResPathUtil::GetMainABBasePath(), p + "!assets/resources/android/assetbundle/assetbundle.ab"},
      {ResPathUtil::GetMainABBasePath2(), s + "/resources/android/assetbundle/assetbundle.ab"},
      {ResPathUtil::GetStreamABBasePath(), s + "/resources/android/assetbundle/"},
      {ResPathUtil::GetBaseRawResPath(), s + "/resources/android/rawres/"},
      {ResPathUtil::GetUpdateRawResPath(), p + "!assets/resources/android/rawres/"},
      {ResPathUtil::GetUpdateRootPath(), d + "/update/resources/android/"},
      {ResPathUtil::GetMainABUpdatePath(), d + "/update/resources/android/assetbundle/assetbundle.ab"},
      {ResPathUtil::GetTempABUpdatePath(), d + "/tempupdate/resources/android/assetbundle/"},
      {ResPathUtil::GetMainABTempUpdatePath(),
       d + "/tempupdate/resources/android/assetbundle/assetbundle.ab"},
      {ResPathUtil::GetTempUpdateRootDir(), d + "/tempupdate/"},
      {PathUtil::GetLuaBasePath(), s + "/resources/android/lua/" + lua},
      {PathUtil::GetLuaUpdatePath(), d + "/update/resources/android/lua/" + lua},
      {PathUtil::GetLuaTempUpdatePath(), d + "/tempupdate/resources/android/lua/" + lua},
      {PathUtil::GetTestLuaPath(), d + "/LuaScript/"},
      {PathUtil::GetDLLBasePath(), s + "/resources/android/dll/AppModule.bytes"},
      {PathUtil::GetDllUpdatePath(), PathUtil::GetDLLUpdatePath()},
      {PathUtil::GetPluginsDllTempUpdatePath(), d + "/tempupdate/resources/android//dll/BaseModule.bytes"},
      {PathUtil::GetResConfigBasePath(), s + "/resources/android/assetbundle/resource_base.json"},
      {PathUtil::GetResConfigUpdatePath(), d + "/update/resources/android/assetbundle/resource.json"},
      {PathUtil::GetResConfigTempUpdatePath(), d + "/tempupdate/resources/android/assetbundle/resource.json"},
      {PathUtil::GetGVoiceFilePath("abc"), d + "/gvoice/abc.dat"},
      {PathUtil::GetGVoiceRecPath(), d + "/gvoice/recording.dat"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(value, expected);
}

TEST_F(PathsTest, NewRootsRebuildWhatWasKept) {
  // Asking once before the roots change makes sure that a value has been kept, so the next reading
  // shows that SetPaths discards it.
  const std::string before = PathUtil::GetLuaBasePath();
  engine::Application::SetPaths((data / "other/").string(), "relative/data");
  // The trailing slash of the new root is not doubled, and the relative data path is resolved
  // against the current directory.
  EXPECT_EQ(PathUtil::GetLuaBasePath(),
            (data / "other/assets/resources/android/lua").string() + "/" + PathUtil::GetLuaJitName());
  EXPECT_EQ(PathUtil::GetUpdateRootPath(),
            (fs::current_path() / "relative/data/update/resources/android/").string());
}

TEST_F(PathsTest, ConfigurationPathIsChosenOnceAndKept) {
  const std::string bytes = PathUtil::GetGameConfigPath();
  EXPECT_EQ(bytes, (PackageTree() / "config/game.bytes").string());
  // The new file would be a candidate, but the choice has already been made and stays the same
  // while the roots do.
  test::WriteFile(PackageTree() / "config/game.json", "{}");
  EXPECT_EQ(PathUtil::GetGameConfigPath(), bytes);

  const fs::path other = data / "other";
  test::WriteFile(other / "assets/resources/android/config/game.json", "{}");
  engine::Application::SetPaths(other.string(), data.string());
  // The existence test for packaged files goes through the host, so the host must point to the new
  // folder too, or the JSON file there would not be found.
  engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(other / "assets"));
  EXPECT_EQ(PathUtil::GetGameConfigPath(), (other / "assets/resources/android/config/game.json").string());
  // Both this file and the packaged "config/game.json" written earlier exist now, and this one
  // wins. Setting the roots again is what allows a new choice.
  test::WriteFile(package / "TextAssets/Config/Game.json", "{}");
  engine::Application::SetPaths(package.string(), data.string());
  engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(streaming));
  EXPECT_EQ(PathUtil::GetGameConfigPath(), (package / "TextAssets/Config/Game.json").string());
}

TEST_F(PathsTest, RawFilesPreferTheUpdateCopy) {
  EXPECT_EQ(PathUtil::GetSplashPath(), (PackageTree() / "rawres/loading/splash.jpg").string());
  // The same question is asked before and after this write. The changed answer shows that the
  // splash path is looked up on each call and not kept like the configuration path.
  test::WriteFile(UpdateTree() / "rawres/loading/splash.jpg", "new");
  EXPECT_EQ(PathUtil::GetSplashPath(), UpdateTree().string() + "//rawres/loading/splash.jpg");

  // A copy in either tree is enough: a.png exists just in the package and b.png just in the update
  // tree.
  EXPECT_FALSE(PathUtil::IsRawresPathExist("rawres/a.png"));
  test::WriteFile(PackageTree() / "rawres/a.png", "packaged");
  EXPECT_TRUE(PathUtil::IsRawresPathExist("rawres/a.png"));
  test::WriteFile(UpdateTree() / "rawres/b.png", "downloaded");
  EXPECT_TRUE(PathUtil::IsRawresPathExist("rawres/b.png"));
}

TEST_F(PathsTest, PackageTestsGoThroughTheHost) {
  // The host alone answers for the package: a file beside the streaming root is not inside it.
  auto host = std::make_shared<engine::ScriptedAndroidHost>();
  // The scripted host says yes to whatever it is asked, and no such file is created, so a positive
  // result can come from nowhere but the host.
  host->On("AndroidHelper", "isAssetExists", [](auto) { return engine::HostAnswer(true); });
  engine::AndroidHost::SetCurrent(host);
  EXPECT_TRUE(PathUtil::IsRawresPathExist("rawres/nowhere.png"));
  const auto calls = host->CallsOf("isAssetExists");
  ASSERT_EQ(calls.size(), 1u);
  // The host receives a path relative to the package's assets, without the root in front.
  EXPECT_EQ(std::get<std::string>(calls[0].arguments[0]), "resources/android/rawres/nowhere.png");
}

TEST_F(PathsTest, VideosComeFromTheUpdateTreeWhenThere) {
  // The file name is lower-cased before the lookup. With no downloaded copy the miss is logged and
  // the packaged path is returned.
  EXPECT_EQ(PathUtil::GetVideoAbsPath("Intro.MP4"), (PackageTree() / "assetbundle/video/intro.mp4").string());
  EXPECT_TRUE(Logged("no file at update path for "));
  test::WriteFile(UpdateTree() / "assetbundle/video/intro.mp4", "v");
  EXPECT_EQ(PathUtil::GetVideoAbsPath("Intro.MP4"), (UpdateTree() / "assetbundle/video/intro.mp4").string());
  EXPECT_TRUE(Logged("final Path" + (UpdateTree() / "assetbundle/video/intro.mp4").string()));
}

TEST_F(PathsTest, PluginInfoNeedsThePackageName) {
  // Without a source for the package name the result is an empty string, which callers must be
  // ready for. With one, the name becomes a folder of the path under "/data/data".
  EXPECT_EQ(PathUtil::GetPluginsDllInfoFilePath(), "");
  PathUtil::SetPackageNameSource([] { return std::string("com.example.game"); });
  EXPECT_EQ(PathUtil::GetPluginsDllInfoFilePath(), "/data/data/com.example.game/files/basemodule.txt");
}

}  // namespace
}  // namespace ormo::resources
