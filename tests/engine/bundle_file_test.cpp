/*
 * Checks the bundle format below the level of assets: records are plain bytes that BundleWriter
 * packs and BundleFile finds and reads back. Opening a bundle verifies its head and its length,
 * and reading a record verifies that record, so damage shows up at one step or the other as a
 * thrown Error. Most tests start from the same three-record sample and damage a copy of it.
 */
#include "engine/assets/bundle/bundle_file.h"

#include <gmock/gmock.h>

#include "engine/assets/bundle/bundle_writer.h"
#include "engine/base/error.h"
#include "tests/support/file_tree.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

Bytes Of(std::string_view text) {
  const ByteSpan bytes = AsBytes(text);
  return {bytes.begin(), bytes.end()};
}

// Two records share the name bg.png, and the text refers to a bundle that is never opened: at this
// level references are stored and returned, not followed.
Bytes SampleBundle() {
  BundleWriter writer("ui/login.ab");
  writer.Add(AssetKind::Texture, "Assets/RawResources/UI/bg.png", Of("pixels"));
  writer.Add(AssetKind::Sprite, "Assets/RawResources/UI/bg.png", Of("rect"),
             {{"", "Assets/RawResources/UI/bg.png", AssetKind::Texture}});
  writer.Add(AssetKind::Text, "Assets/RawResources/UI/a.txt", Of("hello"),
             {{"font.ab", "F", AssetKind::Font}});
  return writer.Build();
}

BundleFile Open(Bytes bytes) { return BundleFile(BundleSource::FromMemory(std::move(bytes))); }

TEST(BundleFile, FindsEachRecordByNameAndKindAndReadsItBack) {
  const BundleFile bundle = Open(SampleBundle());
  EXPECT_EQ(bundle.name(), "ui/login.ab");
  ASSERT_EQ(bundle.entries().size(), 3u);
  EXPECT_EQ(bundle.Named("Assets/RawResources/UI/bg.png").size(), 2u);
  const BundleEntry* sprite = bundle.Find("Assets/RawResources/UI/bg.png", AssetKind::Sprite);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(AsText(bundle.Read(*sprite)), "rect");
  EXPECT_THAT(sprite->references,
              ElementsAre(AssetReference{"", "Assets/RawResources/UI/bg.png", AssetKind::Texture}));
  // Any kind will do here, and of the two records under this name the texture is the one returned.
  EXPECT_EQ(bundle.Find("Assets/RawResources/UI/bg.png", AssetKind::Any)->kind, AssetKind::Texture);
  EXPECT_EQ(AsText(bundle.Read(*bundle.Find("Assets/RawResources/UI/a.txt", AssetKind::Any))), "hello");
  EXPECT_EQ(bundle.Find("Assets/RawResources/UI/a.txt", AssetKind::Font), nullptr);
  EXPECT_EQ(bundle.Find("missing", AssetKind::Any), nullptr);
}

TEST(BundleFile, TheSameRecordsInAnyOrderGiveTheSameBytes) {
  BundleWriter reversed("ui/login.ab");
  reversed.Add(AssetKind::Text, "Assets/RawResources/UI/a.txt", Of("hello"),
               {{"font.ab", "F", AssetKind::Font}});
  reversed.Add(AssetKind::Sprite, "Assets/RawResources/UI/bg.png", Of("rect"),
               {{"", "Assets/RawResources/UI/bg.png", AssetKind::Texture}});
  reversed.Add(AssetKind::Texture, "Assets/RawResources/UI/bg.png", Of("pixels"));
  EXPECT_EQ(reversed.Build(), SampleBundle());
  // A name may occur once per kind. The sprite of the same name is no obstacle, but a second
  // texture is.
  EXPECT_THROW(reversed.Add(AssetKind::Texture, "Assets/RawResources/UI/bg.png", {}), Error);
}

TEST(BundleFile, RefusesEveryTruncationAndEveryDamagedByteOfTheHead) {
  const Bytes whole = SampleBundle();
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_THROW(Open(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size))), Error) << size;
  }
  // The records lie at the end: 6 + 4 + 5 = 15 bytes of contents. Everything before them is the
  // head, where no changed byte may go unnoticed.
  const size_t records = whole.size() - std::string_view("pixelsrecthello").size();
  for (size_t at = 0; at < records; ++at) {
    Bytes damaged = whole;
    // Flipping one bit changes the byte whatever its value, so no round compares the bundle with
    // itself.
    damaged[at] ^= 0x20;
    EXPECT_THROW(Open(std::move(damaged)), Error) << at;
  }
}

TEST(BundleFile, ADamagedRecordFailsAloneWhenRead) {
  Bytes damaged = SampleBundle();
  damaged.back() ^= 1;  // records lie in index order: the sprite's is last
  const BundleFile bundle = Open(std::move(damaged));
  const BundleEntry* sprite = bundle.Find("Assets/RawResources/UI/bg.png", AssetKind::Sprite);
  try {
    bundle.Read(*sprite);
    // Reached only if Read returns. The exception is caught by hand because its message is checked
    // as well.
    ADD_FAILURE() << "read a damaged record";
  } catch (const Error& error) {
    EXPECT_THAT(error.what(), HasSubstr("the Sprite \"Assets/RawResources/UI/bg.png\" is damaged"));
  }
  EXPECT_EQ(AsText(bundle.Read(*bundle.Find("Assets/RawResources/UI/a.txt", AssetKind::Text))), "hello");
}

TEST(BundleFile, AFileIsReadFromItsOffset) {
  const std::string path = (test::FreshFolder("bundle_file") / "a.ab").string();
  BundleWriter writer("a.ab");
  writer.Add(AssetKind::Text, "t", Of("x"));
  const Bytes file = writer.BuildFile();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), out);
  // Closing writes out what is still buffered, so this has to come before the file is opened for
  // reading.
  std::fclose(out);

  const BundleFile bundle(BundleSource::FromFile(path, kBundleFileOffset));
  EXPECT_EQ(AsText(bundle.Read(*bundle.Find("t", AssetKind::Text))), "x");
  // A file that cannot be found gives a null source rather than an exception.
  EXPECT_EQ(BundleSource::FromFile(path + ".missing", kBundleFileOffset), nullptr);
  // The bundle begins only at kBundleFileOffset, so reading from the start of the file finds no
  // valid head.
  EXPECT_THROW(BundleFile(BundleSource::FromFile(path, 0)), Error);
}

}  // namespace
}  // namespace ormo::engine
