/*
 * Packs small bundles in memory with BundleWriter, opens them through AssetBundle and compares the
 * loaded assets with what was written. Most tests share the bundle art.ab, whose sprite and
 * material refer to other records in it, so one set of known contents serves for links, caching,
 * damage, unloading and asynchronous requests. Open bundles, live assets and the log are shared by
 * the whole process: a bundle name can be open only once, and the fixture's teardown empties that
 * state after each test. Expected failures are read from the log, since loading answers them with
 * null.
 */
#include "engine/assets/bundle/asset_bundle.h"

#include <gmock/gmock.h>

#include <fstream>

#include "engine/assets/bundle/asset_codecs.h"
#include "engine/assets/bundle/async_loads.h"
#include "engine/assets/bundle/bundle_format.h"
#include "engine/assets/bundle/bundle_writer.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "tests/support/file_tree.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// A 2 x 1 picture: red, then half-transparent blue.
Bytes Picture() {
  const std::vector<ByteColor> pixels = {{255, 0, 0, 255}, {0, 0, 255, 128}};
  // A single row, so no check made on this picture depends on which end the rows are counted from.
  return EncodePng(2, 1, pixels);
}

// Records the log's errors and warnings while it lives.
class LogLines {
 public:
  // The listener captures this object's address, so a LogLines has to stay where it was built
  // until its destructor removes the listener.
  LogLines()
      : id_(Log::AddListener([this](const LogRecord& record) {
          if (record.level != LogLevel::Info) lines_.emplace_back(record.text);
        })) {
    // Listeners still receive lines while the log is disabled, so the expected errors stay quiet
    // and are recorded all the same.
    Log::SetEnabled(false);
  }
  // The log is enabled whatever its state was before, so two of these should not overlap: the end
  // of the inner one would end the quiet of the outer one too.
  ~LogLines() {
    Log::RemoveListener(id_);
    Log::SetEnabled(true);
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Declared before id_ because members are built in that order: the initializer of id_ registers
  // a listener that appends here, so the vector must exist first.
  std::vector<std::string> lines_;
  int id_;
};

class AssetBundleTest : public testing::Test {
 protected:
  // Bundles go first and take their own assets along. An asset kept by an earlier Unload(false)
  // belongs to no open bundle any more, so it needs the separate sweep that follows.
  void TearDown() override {
    AssetBundle::UnloadAllAssetBundles(true);
    Asset::UnloadUnused();  // those that outlived their bundles
    World::Clear();
    FreeDestroyedObjects();
    ResetGlobals();
  }

  // "art.ab": a picture with its sprite, a shader, a material using both, a mesh, a text and data.
  static Bytes ArtBundle() {
    BundleWriter writer("art.ab");
    Texture texture_settings;
    texture_settings.filter = FilterMode::Point;
    texture_settings.wrap_u = WrapMode::Clamp;
    writer.Add(AssetKind::Texture, "Assets/RawResources/UI/bg.png",
               WriteTextureRecord(texture_settings, Picture()));
    Sprite sprite;
    sprite.rect = {1, 0, 1, 1};
    // Four different numbers, so that two sides swapped on the way through the record would show.
    sprite.border = {1, 2, 3, 4};
    // An empty bundle name in a reference means the bundle that holds the record. Sprite and
    // texture also share one asset name, and only the kind tells them apart.
    writer.Add(AssetKind::Sprite, "Assets/RawResources/UI/bg.png", WriteSpriteRecord(sprite),
               {{"", "Assets/RawResources/UI/bg.png", AssetKind::Texture}});
    Shader shader;
    shader.set_name("UI/Tinted");
    shader.source = "#pragma name UI/Tinted\n#pragma queue Transparent+10\nvoid main() {}\n";
    shader.properties.push_back({"_Color", ShaderPropertyType::Color, Vector4(1), {0, 1}, "white"});
    writer.Add(AssetKind::Shader, "Assets/RawResources/Shaders/tinted.shader", WriteShaderRecord(shader));
    Material material;
    material.shader_name = "UI/Tinted";
    material.render_queue = Material::kQueueFromShader;
    material.keywords = {"VELK_WET"};
    material.colors["_Color"] = {1, 0, 0, 1};
    // Only the scale is set here. The texture of this slot comes from the link passed to
    // WriteMaterialRecord, and after loading both must be found under the same property name.
    material.textures["_MainTex"].scale = {2, 2};
    // The numbers are positions in the reference list passed as the last argument: 0 is the
    // texture, 1 the shader. Changing the order of that list without changing the numbers would
    // link the wrong records.
    writer.Add(AssetKind::Material, "Assets/RawResources/UI/tint.mat",
               WriteMaterialRecord(material, {.shader = 1, .textures = {{"_MainTex", 0}}}),
               {{"", "Assets/RawResources/UI/bg.png", AssetKind::Texture},
                {"", "Assets/RawResources/Shaders/tinted.shader", AssetKind::Shader}});
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    mesh.indices = {0, 1, 2};
    mesh.sub_meshes = {{0, 3}};
    // Has to follow the positions it is computed from. The three points span (0, 0, 0) to (1, 2,
    // 0), which is what the loaded mesh is compared with.
    mesh.RecalculateBounds();
    mesh.bind_poses = {Matrix4x4(1), glm::translate(Matrix4x4(1), Vector3(0, -1, 0))};
    // Three layouts of a skin: one bone, two bones sharing 0.75 and 0.25, and a vertex whose only
    // weight sits in the fourth slot. The last one comes back as bone 1 in the first slot.
    mesh.bone_weights = {{{0}, {1, 0, 0, 0}}, {{1, 0}, {0.75f, 0.25f, 0, 0}}, {{0, 0, 0, 1}, {0, 0, 0, 1}}};
    writer.Add(AssetKind::Mesh, "Assets/RawResources/Models/tri.mesh", WriteMeshRecord(mesh));
    // The three leading bytes are the UTF-8 byte order mark, which text() is expected to leave
    // out.
    writer.Add(AssetKind::Text, "Assets/RawResources/Data/words.txt", Text("\xEF\xBB\xBFhello"));
    writer.Add(AssetKind::Data, "Assets/RawResources/Data/table.json", Text("{\"a\": 1}"));
    return writer.Build();
  }
};

TEST_F(AssetBundleTest, LoadsEachKindWithItsFieldsAndLinks) {
  AssetBundle* bundle = AssetBundle::LoadFromMemory(ArtBundle());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "art.ab");
  EXPECT_EQ(AssetBundle::Find("art.ab"), bundle);

  auto* texture = bundle->LoadAsset<Texture>("Assets/RawResources/UI/bg.png");
  ASSERT_NE(texture, nullptr);
  // The name is the file name alone, without folders and extension.
  EXPECT_EQ(texture->name(), "bg");
  EXPECT_EQ(texture->bundle(), "art.ab");
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->filter, FilterMode::Point);
  EXPECT_EQ(texture->wrap_u, WrapMode::Clamp);
  EXPECT_EQ(texture->GetPixel(1, 0), (ByteColor{0, 0, 255, 128}));

  // The same path as the texture above: the class asked for decides which of the two records
  // answers.
  auto* sprite = bundle->LoadAsset<Sprite>("Assets/RawResources/UI/bg.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture.get(), texture);  // the same asset, not a second copy
  EXPECT_EQ(sprite->rect, (Rect{1, 0, 1, 1}));
  EXPECT_EQ(sprite->border, Vector4(1, 2, 3, 4));

  // Loading the material brings its links along. Nothing has asked for the shader before, and the
  // texture must be the very object loaded above.
  auto* material = bundle->LoadAsset<Material>("Assets/RawResources/UI/tint.mat");
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material->shader.get(), nullptr);
  EXPECT_EQ(material->shader->name(), "UI/Tinted");
  EXPECT_EQ(
      material->shader->properties,
      (std::vector<ShaderProperty>{{"_Color", ShaderPropertyType::Color, Vector4(1), {0, 1}, "white"}}));
  EXPECT_EQ(material->GetTexture("_MainTex"), texture);
  EXPECT_EQ(material->textures["_MainTex"].scale, Vector2(2, 2));
  EXPECT_EQ(material->GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(material->IsKeywordEnabled("VELK_WET"));
  EXPECT_EQ(material->queue(), 3010);  // the shader's
  // A queue set on the material itself wins over the shader's.
  material->render_queue = 2450;
  EXPECT_EQ(material->queue(), 2450);

  auto* mesh = bundle->LoadAsset<Mesh>("Assets/RawResources/Models/tri.mesh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_THAT(mesh->indices, ElementsAre(0, 1, 2));
  EXPECT_EQ(mesh->bounds, Bounds::MinMax({0, 0, 0}, {1, 2, 0}));
  // glm stores matrices by column: [1] picks the second pose and [3] its last column, which holds
  // the translation and a 1.
  EXPECT_EQ(mesh->bind_poses[1][3], Vector4(0, -1, 0, 1));
  // Each vertex keeps the bones that weigh something, in their order, from the first slot.
  EXPECT_THAT(mesh->bone_weights, ElementsAre(Mesh::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}},
                                              Mesh::BoneWeight{{1, 0, 0, 0}, {0.75f, 0.25f, 0, 0}},
                                              Mesh::BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}}));

  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Assets/RawResources/Data/words.txt")->text(), "hello");
  EXPECT_EQ(bundle->LoadAsset<DataAsset>("Assets/RawResources/Data/table.json")->text(), "{\"a\": 1}");
  EXPECT_EQ(bundle->LoadAsset<Texture>("Assets/RawResources/Data/words.txt"), nullptr);  // not of that class
}

TEST_F(AssetBundleTest, LoadsByClassWithoutReadingTheOtherRecords) {
  Bytes bytes = ArtBundle();
  // Damage the record of the material, which comes last in name order: the others still load.
  bytes.back() ^= 0x55;
  // Listens from before the bundle opens, so a complaint at opening would be counted too.
  LogLines log;
  AssetBundle* bundle = AssetBundle::LoadFromMemory(std::move(bytes));
  // A damaged record does not keep the bundle from opening, because a record is checked when it is
  // read.
  ASSERT_NE(bundle, nullptr);
  EXPECT_THAT(bundle->LoadAllAssets(ClassOf<TextAsset>()), SizeIs(2));  // text, and data which is text too
  // The empty log is the proof that the material was passed over: reading its record would have
  // added a line.
  EXPECT_THAT(log.lines(), IsEmpty());
  EXPECT_NE(bundle->LoadAsset<Sprite>("Assets/RawResources/UI/bg.png"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<Material>("Assets/RawResources/UI/tint.mat"), nullptr);
  ASSERT_THAT(log.lines(), SizeIs(1));
  EXPECT_THAT(log.lines()[0], HasSubstr("\"Assets/RawResources/UI/tint.mat\""));
}

TEST_F(AssetBundleTest, ADamagedOrTruncatedBundleGivesNullAndOneLogLine) {
  const Bytes whole = ArtBundle();
  // Nothing at all, a piece of the header, the header alone, half the bundle, and all but the last
  // byte. That last case differs from a flipped last byte, which still lets the bundle open: the
  // length is checked at opening, the contents of a record are not.
  for (size_t size : {size_t{0}, size_t{3}, kHeaderSize, whole.size() / 2, whole.size() - 1}) {
    // A new recorder for each size, so that every count starts from zero.
    LogLines log;
    EXPECT_EQ(AssetBundle::LoadFromMemory(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size))),
              nullptr);
    EXPECT_THAT(log.lines(), SizeIs(1)) << size;
  }
  Bytes damaged = whole;
  // Just past the header, hence inside the index. Flipping a bit is sure to change the byte,
  // whatever it held.
  damaged[kHeaderSize + 2] ^= 1;
  LogLines log;
  EXPECT_EQ(AssetBundle::LoadFromMemory(std::move(damaged)), nullptr);
  EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("its index fails its checksum")));
}

TEST_F(AssetBundleTest, AMeshRecordOfAnotherVersionOrWithABrokenSkinIsRefused) {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.indices = {0, 1, 2};
  mesh.bind_poses = {Matrix4x4(1)};
  mesh.bone_weights.assign(3, {});
  // Wraps one mesh record in a bundle and tells whether the mesh loads. The bundle is unloaded
  // before returning, so that the next call can open the name mesh.ab again; by then the mesh is
  // gone too, and its pointer is only compared with null.
  const auto load = [](Bytes record) {
    BundleWriter writer("mesh.ab");
    writer.Add(AssetKind::Mesh, "Assets/RawResources/m.mesh", std::move(record));
    AssetBundle* bundle = AssetBundle::LoadFromMemory(writer.Build());
    Mesh* loaded = bundle ? bundle->LoadAsset<Mesh>("Assets/RawResources/m.mesh") : nullptr;
    if (bundle) bundle->Unload(true);
    return loaded != nullptr;
  };
  // The unchanged mesh has to load, or the refusals below would prove nothing.
  ASSERT_TRUE(load(WriteMeshRecord(mesh)));

  Bytes older = WriteMeshRecord(mesh);
  // The first byte belongs to the version number. It is changed before the record enters the
  // writer, so the bundle's checksums still match and the refusal comes from the mesh reader.
  older[0] = 1;
  LogLines log;
  EXPECT_FALSE(load(std::move(older)));
  // The mesh has a single bind pose, so 0 is the only bone index that is in range.
  mesh.bone_weights[2].bone[0] = 1;  // a bone without a bind pose
  EXPECT_FALSE(load(WriteMeshRecord(mesh)));
  EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("its mesh record has version 1, this build reads version 2"),
                                       HasSubstr("vertex 2 follows bone 1, which has no bind pose")));
}

TEST_F(AssetBundleTest, OneNameIsOpenOnceAndUnloadingFreesIt) {
  AssetBundle* first = AssetBundle::LoadFromMemory(ArtBundle());
  {
    LogLines log;
    EXPECT_EQ(AssetBundle::LoadFromMemory(ArtBundle()), nullptr);
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("a bundle named art.ab is open already")));
  }
  Asset* text = first->LoadAsset("Assets/RawResources/Data/words.txt");
  EXPECT_EQ(first->LoadAsset("Assets/RawResources/Data/words.txt"), text);
  Handle<Asset> kept = text;

  // False closes the bundle but leaves its loaded assets alive. The name is free again at once,
  // which the second load below depends on.
  first->Unload(false);
  EXPECT_EQ(AssetBundle::Find("art.ab"), nullptr);
  EXPECT_TRUE(kept);  // the asset outlives its bundle

  AssetBundle* second = AssetBundle::LoadFromMemory(ArtBundle());
  ASSERT_NE(second, nullptr);
  Handle<Asset> reloaded = second->LoadAsset("Assets/RawResources/Data/words.txt");
  // The kept asset is still alive, so its address cannot have been reused: a different pointer
  // means a newly loaded asset.
  EXPECT_NE(reloaded.get(), kept.get());
  second->Unload(true);
  EXPECT_FALSE(reloaded);  // unloaded with its bundle
  // Unload(true) takes the assets this bundle loaded, not the one left behind by an earlier bundle
  // of the same name.
  EXPECT_TRUE(kept);
}

TEST_F(AssetBundleTest, ReferencesToAnotherBundleResolveOnlyWhileItIsOpen) {
  BundleWriter icons("icons.ab");
  Sprite shape;
  icons.Add(AssetKind::Sprite, "Assets/RawResources/UI/icon.png", WriteSpriteRecord(shape),
            {{"art.ab", "Assets/RawResources/UI/bg.png", AssetKind::Texture}});
  const Bytes icons_bytes = icons.Build();

  {
    LogLines log;
    AssetBundle* alone = AssetBundle::LoadFromMemory(icons_bytes);
    auto* sprite = alone->LoadAsset<Sprite>("Assets/RawResources/UI/icon.png");
    // A reference that cannot be resolved costs the sprite its texture and one log line, but not
    // the load itself.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture.get(), nullptr);
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("of bundle art.ab, which is not loaded")));
    // Frees the name icons.ab for the second opening and drops the sprite without a texture, so
    // that the next load resolves the reference anew.
    alone->Unload(true);
  }
  AssetBundle* art = AssetBundle::LoadFromMemory(ArtBundle());
  AssetBundle* with_art = AssetBundle::LoadFromMemory(icons_bytes);
  auto* sprite = with_art->LoadAsset<Sprite>("Assets/RawResources/UI/icon.png");
  // The sprite's link has already loaded the texture from art.ab, and asking art.ab for it gives
  // that same object.
  EXPECT_EQ(sprite->texture.get(), art->LoadAsset<Texture>("Assets/RawResources/UI/bg.png"));
  EXPECT_EQ(sprite->texture->references(), 1);  // the sprite counts as a holder of its texture
}

TEST_F(AssetBundleTest, FromAFileAtAnOffsetAndInThePackageFileForm) {
  const std::string folder = test::FreshFolder("asset_bundle").string();
  std::filesystem::create_directories(folder + "/assets");
  BundleWriter writer("a.ab");
  writer.Add(AssetKind::Text, "t", Text("x"));
  const Bytes file = writer.BuildFile();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the bundle is opened.
  std::ofstream(folder + "/assets/a.ab", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  // The file lies at folder/assets/a.ab; the package form puts "!" where that path has the slash
  // after the folder. BuildFile places the bundle kBundleFileOffset bytes into the file, so the
  // load has to name the same offset.
  AssetBundle* bundle = AssetBundle::LoadFromFile(folder + "!assets/a.ab", kBundleFileOffset);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("t")->bytes, "x");
}

TEST_F(AssetBundleTest, RequestsFinishInAFixedNumberOfFramesUnderAFixedStep) {
  // With a fixed step, each request below must be unfinished when it is made and done after
  // exactly one frame, however long the work takes.
  Time::SetFixedStep(0.02);
  const auto opening = AssetBundle::LoadFromMemoryAsync(ArtBundle());
  EXPECT_FALSE(opening->done());
  World::RunFrame(0.02);
  ASSERT_TRUE(opening->done());
  AssetBundle* bundle = opening->bundle();
  ASSERT_NE(bundle, nullptr);

  const auto loading = bundle->LoadAllAssetsAsync(ClassOf<Asset>());
  EXPECT_FALSE(loading->done());
  World::RunFrame(0.02);
  ASSERT_TRUE(loading->done());
  // art.ab holds seven records under six names, as bg.png is both a texture and a sprite: 6 + 1 =
  // 7.
  EXPECT_THAT(loading->allAssets(), SizeIs(bundle->GetAllAssetNames().size() + 1));  // the picture gives two
  EXPECT_EQ(AsyncLoads::pending(), 0u);
}

TEST_F(AssetBundleTest, AskingARequestForItsResultFinishesItAtOnce) {
  const auto opening = AssetBundle::LoadFromMemoryAsync(ArtBundle());
  // No frame has run since the request was made: asking for the bundle completes the load on the
  // spot.
  AssetBundle* bundle = opening->bundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(opening->done());

  const auto loading = bundle->LoadAssetAsync("Assets/RawResources/UI/bg.png", ClassOf<Sprite>());
  // The request returns a plain Asset. The cast holds because the request was made for the class
  // Sprite.
  auto* sprite = static_cast<Sprite*>(loading->asset());
  ASSERT_NE(sprite, nullptr);
  EXPECT_NE(sprite->texture.get(), nullptr);
  EXPECT_EQ(bundle->LoadAsset<Sprite>("Assets/RawResources/UI/bg.png"), sprite);

  LogLines log;
  // Longer than a header, so it is refused for its first bytes and not for its length.
  const auto broken = AssetBundle::LoadFromMemoryAsync(Text("this text is long enough to hold a header"));
  EXPECT_EQ(broken->bundle(), nullptr);
  EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("does not start as a bundle")));
}

TEST_F(AssetBundleTest, ABundleUnloadedWhileAnAssetLoadsGivesNothing) {
  AssetBundle* bundle = AssetBundle::LoadFromMemory(ArtBundle());
  const auto loading = bundle->LoadAssetAsync("Assets/RawResources/Data/words.txt", ClassOf<TextAsset>());
  // The request is still held here and outlives the bundle, so asking it for the asset afterwards
  // must give null instead of reaching into a closed bundle.
  bundle->Unload(true);
  EXPECT_EQ(loading->asset(), nullptr);
}

}  // namespace
}  // namespace ormo::engine
