// Runs ormo-pack on small source folders and reads what it wrote back through the engine's own readers.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/bundle/bundle_format.h"
#include "engine/assets/mesh.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/crypto/md5.h"
#include "engine/data/json.h"
#include "engine/render/image.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"
#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"

namespace ormo {
namespace {

namespace fs = std::filesystem;
using engine::AssetBundle;
using engine::Bytes;
using resources::QvEncryptDecryptTool;
using test::FileTree;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Holds the platform's files and ends with a slash, because the tests build paths by plain string
// concatenation, as in std::string(kTree) + "config/game.bytes". The file read through Resources
// lies outside this tree, directly in the package folder.
constexpr std::string_view kTree = "assets/resources/android/";

using test::PackerRun;

// In this process, where the test's component classes are known to the packer's checks.
PackerRun Pack(const fs::path& source, const fs::path& package) { return test::PackHere(source, package); }
// Takes the argument text as it stands, so a test can pass too few arguments, which the overload
// with two paths cannot express.
PackerRun Pack(const std::string& arguments) { return test::RunPacker(arguments); }

// Encodes a picture of one colour and returns the PNG as a string, the form in which a FileTree
// holds contents. The string is built from iterators, so zero bytes inside the PNG do not cut it
// short.
std::string Picture(int width, int height) {
  const std::vector<ByteColor> pixels(static_cast<size_t>(width) * height, ByteColor{10, 20, 30, 255});
  const std::vector<uint8_t> png = engine::EncodePng(width, height, pixels);
  return {png.begin(), png.end()};
}

// Copies byte for byte without touching any encoding, so binary files survive the trip through
// std::string in both directions.
Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string TextOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// A panel with a picture of another bundle, a child it refers to, and a script archive in byte code.
FileTree Sources() {
  // Builds a new tree at each call, so a test can index a fresh one for the text it expects, or
  // write it again to undo a change. Later checks depend on details here: the picture is 4 x 2,
  // luaType 2 asks for byte code, luaEncrypt 1 wraps the archives, and splash.jpg matches the
  // scramble pattern.
  return {
      {"pack.json", R"({
        "bundles": [{"assets": "UI/Common/**", "bundle": "ui/common.ab"}],
        "downloads": [{"bundles": "ui/login/**", "pack": 1, "level": 2, "sort": 3}],
        "scramble": {"config": true, "raw": ["loading/*.jpg"]}
      })"},
      {"config/game.json", R"({"resType": 2, "luaType": 2, "luaEncrypt": 1, "appVersion": "1.4.1"})"},
      {"assets/UI/Common/bg.png", Picture(4, 2)},
      {"assets/UI/Common/bg.png.json", R"({"filter": "Point", "border": [1, 0, 1, 0]})"},
      {"assets/UI/Login/LoginPanel.template", R"({
        "name": "LoginPanel",
        "components": [{"type": "PackedPanel", "background": "UI/Common/bg.png", "button": "Button"}],
        "children": [{"name": "Button"}]
      })"},
      {"assets/Data/items.json", R"({"sword": 3})"},
      {"assets/Filter/filterChat.txt", "bad\nworse\n"},
      {"lua/Main.lua", "local Util = require 'Base.Util'\nreturn Util.answer\n"},
      {"lua/Base/Util.lua", "return {answer = 42}\n"},
      {"rawres/loading/splash.jpg", "not really a picture, but raw files are only copied"},
      {"assets/Scene/City.scene", R"({"objects": [{"name": "Hall"}, {"name": "Gate"}]})"},
      {"resources/Templates/Box.template", R"({"name": "Box"})"},
      {"resources/Templates/Box.png", Picture(1, 1)},
      {"resources/Text/intro.txt", "Once"},
  };
}

// Carries one reference of each kind that packing must keep: an asset that lives in another
// bundle, and an object inside the same template, which the source names by the path "Button".
class PackedPanel : public engine::Component {
 public:
  engine::AssetRef<engine::Sprite> background;
  engine::Handle<engine::Transform> button;

  // These strings are the keys used in the template sources and in the expected error lines, such
  // as Box.components[0](PackedPanel).button. Renaming one means changing those texts too.
  static void Describe(auto& type) {
    type.Named("PackedPanel");
    type.Base(engine::of<engine::Component>);
    type.Saved("background", &PackedPanel::background);
    type.Saved("button", &PackedPanel::button);
  }
};

// Known by name to the packer's checks and to the loader, as the program's own classes are.
const bool kPanelRegistered = (engine::ClassInfo::Register(engine::ClassOf<PackedPanel>()), true);

// Gives each test a source folder filled from Sources() and a package path. A test may edit the
// sources, then calls Pack, and then either compares raw bytes through Read or opens bundles
// through the engine. Bundle file names contain an md5, so a test calls Manifest() first and
// derives the names from it.
class PackTest : public testing::Test {
 protected:
  // The package path is one level below a fresh folder. That leaves room for a second package
  // beside it, and lets a test list the parent folder to see whether the packer left anything
  // behind.
  void SetUp() override {
    source_ = test::FreshFolder("source");
    package_ = test::FreshFolder("package") / "game";
    test::WriteTree(source_, Sources());
  }
  // Bundles, assets and the world are reached through static calls and outlive the fixture. Each
  // test packs bundles under the same names, so without this the next one would start with those
  // of the last. The world is cleared before destroyed objects are freed, so that its objects are
  // included.
  void TearDown() override {
    AssetBundle::UnloadAllAssetBundles(true);
    engine::Asset::UnloadUnused();
    engine::World::Clear();
    engine::FreeDestroyedObjects();
    ResetGlobals();
  }

  // Starts at the package root, unlike InTree, so callers put kTree in front themselves.
  Bytes Read(std::string_view path) const { return BytesOf(test::ReadFile(package_ / path)); }
  // Adds kTree and returns a string for LoadFromFile. The path must be relative: joined to an
  // absolute one, std::filesystem would drop the package folder.
  std::string InTree(std::string_view path) const { return (package_ / kTree / path).string(); }

  // The manifest's AssetBundleConfig.
  Json Manifest() const {
    // The manifest is itself a bundle and its file name carries no md5, so it can be opened before
    // anything else is known. The offset skips the prefix in front of the bundle data.
    AssetBundle* manifest =
        AssetBundle::LoadFromFile(InTree("assetbundle/assetbundle.ab"), engine::kBundleFileOffset);
    EXPECT_NE(manifest, nullptr);
    const Json config = Json::parse(manifest->LoadAsset<engine::DataAsset>("AssetBundleConfig")->text());
    // The parsed Json owns its data, so it stays valid after the bundle and its asset are gone.
    manifest->Unload(true);
    return config;
  }

  fs::path source_;
  fs::path package_;
};

TEST_F(PackTest, WritesAPackageThatTheEngineReadsBack) {
  test::WriteFile(source_ / "assets/UI/Common/corner.sprite",
                  R"({"sheet": "UI/Common/bg.png", "rect": [2, 0, 2, 2], "pivot": [0, 1]})");
  const PackerRun run = Pack(source_, package_);
  ASSERT_EQ(run.status, 0) << run.output;

  const Json manifest = Manifest();
  std::vector<std::string> names;
  for (const Json& bundle : manifest["assetBundles"]) names.push_back(bundle["name"]);
  // The list is in ascending order, and the indexes used below rest on it: 3 is ui/common.ab and 4
  // is the panel's bundle. The name ui/common.ab comes from the rule in pack.json; the others are
  // derived from the source paths in lower case.
  EXPECT_THAT(names, ElementsAre("data/items.json.ab", "filter/filterchat.ab", "scene/browse/city_scene.ab",
                                 "ui/common.ab", "ui/login/loginpanel_template.ab"));
  // The panel needs the bundle of its picture.
  EXPECT_EQ(manifest["assetBundles"][4]["dependencies"], Json::parse(R"([{"index": 3, "rely": 0}])"));
  // An asset's index is the position of its bundle in assetBundles, here 0 for data/items.json.ab.
  EXPECT_EQ(manifest["assets"][0], Json::parse(R"({"name": "Data/items.json", "index": 0})"));

  // Every bundle file is named by its md5, listed with it, and opens from after its prefix.
  const Json list = Json::parse(TextOf(Read(std::string(kTree) + "assetbundle/resource_base.json")));
  for (const Json& bundle : manifest["assetBundles"]) {
    const std::string name = bundle["name"];
    // The last three characters, ".ab", are cut off and put back behind the hash, so ui/common.ab
    // is stored as ui/common_<md5>.ab.
    const std::string file = name.substr(0, name.size() - 3) + "_" + bundle["md5"].get<std::string>() + ".ab";
    const Bytes bytes = Read(std::string(kTree) + "assetbundle/" + file);
    // Read returns the file from its first byte, so the hash and the listed size cover the prefix
    // as well as the bundle data.
    EXPECT_EQ(engine::Md5Hex(bytes), bundle["md5"]);
    EXPECT_EQ(list.at(file).at("md5"), bundle["md5"]);
    EXPECT_EQ(list.at(file).at("size"), bytes.size());
    // The bundles stay open, since the sprite checks below find ui/common.ab by its plain name.
    // Going in manifest order also opens the picture's bundle, 3, before the panel's, 4.
    ASSERT_NE(AssetBundle::LoadFromFile(InTree("assetbundle/" + file), engine::kBundleFileOffset), nullptr)
        << file;
  }
  EXPECT_EQ(list.size(), manifest["assetBundles"].size() + 1);  // and the manifest itself
  const std::string panel_file =
      "ui/login/loginpanel_template_" + manifest["assetBundles"][4]["md5"].get<std::string>() + ".ab";
  EXPECT_EQ(list.at(panel_file).at("pack"), 1);
  EXPECT_EQ(list.at(panel_file).at("level"), 2);
  EXPECT_EQ(list.at(panel_file).at("sort"), 3);

  // Assets are asked for by their path below assets/ with Assets/RawResources/ in front, in the
  // original letter case, although bundle names are lower case.
  auto* sprite =
      AssetBundle::Find("ui/common.ab")->LoadAsset<engine::Sprite>("Assets/RawResources/UI/Common/bg.png");
  ASSERT_NE(sprite, nullptr);
  // Border and filter come from bg.png.json, the settings file beside the picture.
  EXPECT_EQ(sprite->border, Vector4(1, 0, 1, 0));
  EXPECT_EQ(sprite->texture->filter, engine::FilterMode::Point);
  EXPECT_EQ(sprite->texture->width, 4);
  // A sprite cut from the same sheet shares its texture.
  auto* corner = AssetBundle::Find("ui/common.ab")
                     ->LoadAsset<engine::Sprite>("Assets/RawResources/UI/Common/corner.sprite");
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->texture.get(), sprite->texture.get());
  EXPECT_EQ(corner->rect, (Rect{2, 0, 2, 2}));
  EXPECT_EQ(corner->pivot, Vector2(0, 1));
  // The flag tells a sprite cut from a sheet from one that is a picture of its own.
  EXPECT_TRUE(corner->packed);
  EXPECT_FALSE(sprite->packed);

  // The configuration and the flagged raw file are scrambled; the rest of the raw files are copied.
  EXPECT_EQ(TextOf(QvEncryptDecryptTool::Decrypt(Read(std::string(kTree) + "config/game.bytes"),
                                                 QvEncryptDecryptTool::Key)),
            Sources()["config/game.json"]);
  // The readable configuration must not ship next to its scrambled form.
  EXPECT_FALSE(fs::exists(package_ / kTree / "config/game.json"));
  EXPECT_TRUE(QvEncryptDecryptTool::IsEncrypted(Read(std::string(kTree) + "rawres/loading/splash.jpg")));
}

TEST_F(PackTest, ScenesAndPackagedResourcesLoadByName) {
  ASSERT_EQ(Pack(source_, package_).status, 0);
  const Json manifest = Manifest();
  // The scene is listed twice for bundle 2, by source path and by bundle path. Capitals sort
  // before small letters, so the order is Data, Filter, Scene, UI/Common, UI/Login and then
  // scene/browse, which gives places 2 and 5. One more file under assets/UI would move the second
  // entry.
  EXPECT_EQ(manifest["assets"][2], Json::parse(R"({"name": "Scene/City.scene", "index": 2})"));
  EXPECT_EQ(manifest["assets"][5], Json::parse(R"({"name": "scene/browse/city_scene", "index": 2})"));
  const Json& bundle = manifest["assetBundles"][2];
  ASSERT_NE(AssetBundle::LoadFromFile(
                InTree("assetbundle/scene/browse/city_scene_" + bundle["md5"].get<std::string>() + ".ab"),
                engine::kBundleFileOffset),
            nullptr);
  // The short name is enough once the bundle holding the scene is open, so this has to follow
  // LoadFromFile.
  ASSERT_TRUE(engine::SceneManager::LoadScene("City"));
  std::vector<std::string> roots;
  for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects()) {
    roots.push_back(root->name());
  }
  EXPECT_THAT(roots, ElementsAre("Hall", "Gate"));

  using engine::Resources;
  Resources::SetFile((package_ / Resources::kFileName).string());
  // Box.template and Box.png share this path without extension, and the requested type decides
  // which one is returned.
  EXPECT_NE(Resources::Load<engine::Template>("Templates/Box"), nullptr);
  EXPECT_EQ(Resources::Load<engine::Sprite>("Templates/Box")->texture->width, 1);
  EXPECT_EQ(Resources::Load<engine::TextAsset>("Text/intro")->bytes, "Once");
  // Names carry no extension here, so the same file asked for as intro.txt is not found.
  EXPECT_EQ(Resources::Load<engine::TextAsset>("Text/intro.txt"), nullptr);
  EXPECT_EQ(Resources::LoadAsync("Text/intro", engine::ClassOf<engine::TextAsset>())->asset()->name(),
            "intro");
  Resources::SetFile("");
}

TEST_F(PackTest, TheScriptArchiveHoldsByteCodeOrSourceByModuleKey) {
  ASSERT_EQ(Pack(source_, package_).status, 0);
  for (const char* archive : {"lua/kvscript64.bytes", "lua/kvscript.bytes"}) {
    const Bytes wrapped = Read(std::string(kTree) + archive);
    ASSERT_TRUE(QvEncryptDecryptTool::IsEncrypted(wrapped));  // luaEncrypt 1
    // A script archive has no prefix, so the decrypted bytes are opened from their start, without
    // the offset that bundle files need.
    AssetBundle* scripts =
        AssetBundle::LoadFromMemory(QvEncryptDecryptTool::Decrypt(wrapped, QvEncryptDecryptTool::Key));
    ASSERT_NE(scripts, nullptr) << archive;
    EXPECT_THAT(scripts->GetAllAssetNames(), ElementsAre("main", "util"));
    EXPECT_THAT(scripts->LoadAsset<engine::TextAsset>("util")->bytes,
                StartsWith("\x1bLJ"));  // LuaJIT byte code
    scripts->Unload(true);
  }

  // The new configuration asks for source text and no longer mentions luaEncrypt, so the archive
  // must come out unwrapped. Packing again into the same folder also shows that an existing
  // package may be replaced.
  test::WriteFile(source_ / "config/game.json", R"({"luaType": 1})");
  ASSERT_EQ(Pack(source_, package_).status, 0);
  const Bytes plain = Read(std::string(kTree) + "lua/kvscript64.bytes");
  EXPECT_FALSE(QvEncryptDecryptTool::IsEncrypted(plain));
  AssetBundle* scripts = AssetBundle::LoadFromMemory(plain);
  ASSERT_NE(scripts, nullptr);
  EXPECT_EQ(scripts->LoadAsset<engine::TextAsset>("util")->bytes, Sources()["lua/Base/Util.lua"]);
}

TEST_F(PackTest, APackedTemplateLoadsWithItsPictureFromItsDependencyAndCopies) {
  ASSERT_EQ(Pack(source_, package_).status, 0);
  const Json manifest = Manifest();
  // Opens the bundle at a manifest index, building its file name from the plain name and the md5.
  const auto open = [&](size_t index) {
    const Json& bundle = manifest["assetBundles"][index];
    const std::string name = bundle["name"];
    return AssetBundle::LoadFromFile(InTree("assetbundle/" + name.substr(0, name.size() - 3) + "_" +
                                            bundle["md5"].get<std::string>() + ".ab"),
                                     engine::kBundleFileOffset);
  };
  open(3);  // its dependency first, as the bundle cache does
  AssetBundle* panels = open(4);
  auto* panel = panels->LoadAsset<engine::Template>("Assets/RawResources/UI/Login/LoginPanel.template");
  ASSERT_NE(panel, nullptr);

  // The copy is made from the template's root, which also tests the button: its handle has to lead
  // to the child of the copy, not to the one in the template.
  auto* copy = static_cast<engine::SceneObject*>(engine::Instantiate(panel->root()));
  ASSERT_NE(copy, nullptr);
  auto* component = copy->GetComponent<PackedPanel>();
  ASSERT_NE(component, nullptr);
  ASSERT_TRUE(component->background);
  // A width of 4 identifies bg.png; the other picture in the sources is 1 x 1.
  EXPECT_EQ(component->background->texture->width, 4);
  ASSERT_TRUE(component->button);
  EXPECT_EQ(component->button.get(), copy->transform().Find("Button"));  // the copy's own child
}

// A time stamp, an absolute path or an unstable iteration order in any output file would make the
// two trees differ.
TEST_F(PackTest, TheSameSourcesGiveTheSameBytes) {
  const fs::path again = package_.parent_path() / "again";
  ASSERT_EQ(Pack(source_, package_).status, 0);
  ASSERT_EQ(Pack(source_, again).status, 0);
  const FileTree first = test::ReadTree(package_);
  EXPECT_EQ(first, test::ReadTree(again));
  // Two empty trees would be equal as well. A package of these sources has at least twelve files:
  // five bundles, the manifest, its list, the configuration, the raw file, two script archives and
  // the resources file.
  EXPECT_GT(first.size(), 8u);
}

// An arm of three vertices on two bones, the elbow's bind pose a shift down by one; the middle vertex
// follows both, the elbow three times as much. The mistakes below change one part of it; "" leaves it out.
constexpr std::string_view kTwoBones = R"([[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1],
                                          [1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1]])";
// Has one list per vertex, made of [bone, weight] pairs. Weights need not add up to one: the
// middle vertex has 1 and 3, the last a single 2.
constexpr std::string_view kArmWeights = "[[[0, 1]], [[0, 1], [1, 3]], [[1, 2]]]";

// Leaves a key out altogether when its text is empty, which the cases about missing fields need.
// The opening text does not pass through fmt, so its brace stays single, and the closing one is
// added last.
std::string Arm(std::string_view bind_poses, std::string_view bone_weights) {
  std::string arm = R"({"positions": [[0, 0, 0], [0, 1, 0], [0, 2, 0]], "subMeshes": [[0, 1, 2]])";
  if (!bind_poses.empty()) arm += fmt::format(R"(, "bindPoses": {})", bind_poses);
  if (!bone_weights.empty()) arm += fmt::format(R"(, "boneWeights": {})", bone_weights);
  return arm + "}";
}

TEST_F(PackTest, AMeshKeepsItsBindPosesAndItsWeightsHeaviestFirst) {
  test::WriteFile(source_ / "resources/Models/arm.mesh", Arm(kTwoBones, kArmWeights));
  const PackerRun run = Pack(source_, package_);
  ASSERT_EQ(run.status, 0) << run.output;
  using engine::Mesh;
  using engine::Resources;
  Resources::SetFile((package_ / Resources::kFileName).string());
  const auto* arm = Resources::Load<Mesh>("Models/arm");
  ASSERT_NE(arm, nullptr);
  ASSERT_EQ(arm->bind_poses.size(), 2u);
  // The second matrix has the row 0, 1, 0, -1 in the source. In memory the first index picks a
  // column, so the shift down appears in column 3 as (0, -1, 0, 1).
  EXPECT_EQ(arm->bind_poses[1][3], Vector4(0, -1, 0, 1)) << "a bind pose is written row by row";
  // Weights are divided by their sum, sorted with the heaviest first and padded with zeros to
  // four. The middle vertex turns from 1 and 3 into 0.75 for bone 1 and 0.25 for bone 0, and the
  // last one's 2 becomes 1. These values are exact in a float, so plain equality works.
  EXPECT_THAT(arm->bone_weights, ElementsAre(Mesh::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}},
                                             Mesh::BoneWeight{{1, 0, 0, 0}, {0.75f, 0.25f, 0, 0}},
                                             Mesh::BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}}));
  Resources::SetFile("");
}

TEST_F(PackTest, AMistakeIsOneLineAndLeavesThePackageAsItWas) {
  ASSERT_EQ(Pack(source_, package_).status, 0);
  const FileTree before = test::ReadTree(package_);
  // Each case puts one faulty file into good sources; line is the start of the expected message
  // after "ormo-pack: ". The rect [3, 0, 2, 2] fails because 3 + 2 = 5 exceeds the width of 4. The
  // entry with five bones also repeats some, and expects the count to be reported first.
  const struct {
    std::string file;
    std::string content;
    std::string line;
  } cases[] = {
      {"config/game.json", R"({"luaType": 9})", "config/game.json: field \"luaType\": 9 is no script form;"},
      {"config/game.json", R"({"luaType": "2"})", "config/game.json: field \"luaType\": \"2\" is a string"},
      {"pack.json", R"({"bundles": [{"assets": "**", "bundle": "UI.ab"}]})",
       "pack.json: field \"bundles[0].bundle\": \"UI.ab\" is no bundle name: bundle names are lower case;"},
      {"pack.json", R"({"bundels": []})", "pack.json: field \"bundels\": is no setting;"},
      {"assets/UI/tint.mat", R"({"shader": "UI/Default", "textures": {"_MainTex": "UI/none.png"}})",
       "assets/UI/tint.mat: field \"textures._MainTex\": \"UI/none.png\" is no picture among the sources;"},
      {"assets/UI/tint.mat", R"({"shader": "UI/Default", "floats": {"_Cutoff": "half"}})",
       "assets/UI/tint.mat: field \"floats._Cutoff\": \"half\" is a string, not a number; write a finite "
       "number"},
      {"assets/UI/broken.json", "{\"a\": ", "assets/UI/broken.json: is not valid JSON"},
      {"assets/UI/Common/bg.png", "PNG? no", "assets/UI/Common/bg.png: is no PNG or JPEG picture"},
      {"assets/Sound/hit.wav", "RIFF? no", "assets/Sound/hit.wav: is no WAV, FLAC or Ogg Vorbis sound"},
      {"assets/UI/Common/bg.png.json", R"({"rect": [0, 0, 9, 9]})",
       "assets/UI/Common/bg.png.json: field \"rect\": lies outside the 4 x 2 picture;"},
      {"assets/UI/Common/corner.sprite", R"({"sheet": "UI/Common/bg.png", "rect": [3, 0, 2, 2]})",
       "assets/UI/Common/corner.sprite: field \"rect\": lies outside the 4 x 2 picture;"},
      {"assets/UI/Common/corner.sprite", R"({"sheet": "UI/Common/bg.jpg", "rect": [0, 0, 2, 2]})",
       "assets/UI/Common/corner.sprite: field \"sheet\": \"UI/Common/bg.jpg\" names no picture among the "
       "sources;"},
      {"assets/UI/Common/corner.sprite", R"({"sheet": "UI/Common/bg.png"})",
       "assets/UI/Common/corner.sprite: field \"rect\": is missing;"},
      {"assets/UI/Common/corner.sprite",
       R"({"sheet": "UI/Common/bg.png", "rect": [0, 0, 2, 2], "packed": true})",
       "assets/UI/Common/corner.sprite: field \"packed\": is no sprite setting;"},
      {"lua/Base/Util.lua", "return {answer = }\n",
       "lua/Base/Util.lua: does not compile: line 1: unexpected symbol"},
      {"assets/Shaders/a.shader", "#pragma property _Color Colour\n",
       "assets/Shaders/a.shader: line 1: \"Colour\" is no property type;"},
      {"assets/UI/Box.template", R"({"name": "Box", "components": [{"type": "PackedPanl"}]})",
       "assets/UI/Box.template: Box.components[0]: \"PackedPanl\" is not a component class"},
      {"assets/UI/Box.template", R"({"name": "Box", "components": [{"type": "PackedPanel", "button": 3}]})",
       "assets/UI/Box.template: Box.components[0](PackedPanel).button: expected a path"},
      {"assets/UI/Box.template",
       R"({"name": "Box", "components": [{"type": "Text", "font": "Font/Sans.ttf"}]})",
       "assets/UI/Box.template: Box.components[0](Text).font: \"Font/Sans.ttf\" names no file among the "
       "sources; name a file by its path under assets/"},
      {"assets/UI/tint.mat", R"({"shader": "UI/Defualt"})",
       "assets/UI/tint.mat: field \"shader\": \"UI/Defualt\" is the name of no shader among the sources, nor "
       "of one built in;"},
      {"assets/Models/arm.mesh", Arm("", "[[[0, 1]], [[0, 1]], [[0, 1]]]"),
       "assets/Models/arm.mesh: field \"bindPoses\": is missing;"},
      {"assets/Models/arm.mesh", Arm("[[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]]", ""),
       "assets/Models/arm.mesh: field \"boneWeights\": is missing;"},
      {"assets/Models/arm.mesh", Arm("[[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0]]", kArmWeights),
       "assets/Models/arm.mesh: field \"bindPoses[0]\": has 15 numbers;"},
      {"assets/Models/arm.mesh", Arm("[[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]]", kArmWeights),
       "assets/Models/arm.mesh: field \"bindPoses[0]\": cannot be inverted;"},
      {"assets/Models/arm.mesh", Arm(kTwoBones, "[[[0, 1]], [[1, 1]]]"),
       "assets/Models/arm.mesh: field \"boneWeights\": has 2 entries for 3 positions;"},
      {"assets/Models/arm.mesh", Arm(kTwoBones, "[[[0, 1]], [[2, 1]], [[1, 1]]]"),
       "assets/Models/arm.mesh: field \"boneWeights[1][0][0]\": is bone 2, which has no bind pose;"},
      {"assets/Models/arm.mesh", Arm(kTwoBones, "[[[0, 1]], [[1, 1], [1, 1]], [[1, 1]]]"),
       "assets/Models/arm.mesh: field \"boneWeights[1][1][0]\": names bone 1 twice;"},
      {"assets/Models/arm.mesh",
       Arm(kTwoBones, "[[[0, 1], [1, 1], [0, 0], [1, 0], [0, 0]], [[1, 1]], [[1, 1]]]"),
       "assets/Models/arm.mesh: field \"boneWeights[0]\": names 5 bones;"},
      {"assets/Models/arm.mesh", Arm(kTwoBones, "[[[0, 1]], [[1, -0.5]], [[1, 1]]]"),
       "assets/Models/arm.mesh: field \"boneWeights[1][0][1]\": is below 0;"},
      {"assets/Models/arm.mesh", Arm(kTwoBones, "[[[0, 1]], [[0, 0], [1, 0]], [[1, 1]]]"),
       "assets/Models/arm.mesh: field \"boneWeights[1]\": weighs nothing;"},
      {"assets/Models/arm.mesh", R"({"positions": [[0, 0, 0]], "boneWieghts": [[[0, 1]]]})",
       "assets/Models/arm.mesh: field \"boneWieghts\": is no setting here;"},
  };
  for (const auto& mistake : cases) {
    // Restores the good files, because the previous case may have overwritten and then removed one
    // of them, such as pack.json.
    test::WriteTree(source_, Sources());
    test::WriteFile(source_ / mistake.file, mistake.content);
    const PackerRun run = Pack(source_, package_);
    // Status 1 means a mistake in the sources or the target folder; a bad command line gives 2.
    EXPECT_EQ(run.status, 1) << mistake.line;
    // Compares just the beginning, so advice that follows the expected text can be reworded
    // without breaking the case.
    EXPECT_THAT(run.output, StartsWith("ormo-pack: " + mistake.line)) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(test::ReadTree(package_), before) << mistake.line;
    // A file that is not part of Sources(), such as tint.mat, would survive the next WriteTree and
    // could be reported in place of that case's own mistake.
    fs::remove(source_ / mistake.file);
  }
  // Nothing is left beside the package.
  std::vector<std::string> beside;
  // Looks for temporary or half-written folders that the successful run or a failed one might have
  // left next to the package.
  for (const auto& item : fs::directory_iterator(package_.parent_path()))
    beside.push_back(item.path().filename());
  EXPECT_THAT(beside, ElementsAre("game"));
}

TEST_F(PackTest, RefusesABadCommandLineAndAFolderThatIsNoPackage) {
  EXPECT_EQ(Pack("only-one").status, 2);
  EXPECT_EQ(Pack("").status, 2);
  // Creates the target folder with a file that no packer run put there, so the packer must refuse
  // it and not replace it.
  test::WriteFile(package_ / "notes.txt", "mine");
  const PackerRun run = Pack(source_, package_);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, HasSubstr("exists and is no package; name a new folder"));
  EXPECT_EQ(test::ReadFile(package_ / "notes.txt"), "mine");
}

}  // namespace
}  // namespace ormo
