// The run-time icon atlas on icons made in memory: cells filled row by row from the bottom left, a new
// atlas at the front of its family once every cell is shown, idle cells reused after a minute of game time,
// icons that cannot be copied left alone, and the icons' texels copied into their cells.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/render/render_texture.h"
#include "engine/time/time.h"
#include "ui/atlas/dynamic_atlas_manager.h"
#include "ui_fixture.h"

namespace ormo::ui {
namespace {

class AtlasTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Time::SetMaximumDeltaTime(1000);
    Frame();  // the clocks start with the first frame
  }

  // An icon whose texels all have the colour `shade`.
  static engine::Sprite* Icon(int width, int height, uint8_t shade = 200) {
    auto* texture = engine::Asset::Make<engine::Texture>("icon");
    texture->width = width;
    texture->height = height;
    texture->pixels().assign(static_cast<size_t>(width) * height * 4, shade);
    return engine::Sprite::Create(texture, {0, 0, float(width), float(height)}, {0.5f, 0.5f});
  }
  static std::string Path(int i) { return "UI/Texture/Icon/Item/i" + std::to_string(i) + ".png"; }

  DynamicAtlasManager& atlas = DynamicAtlasManager::Instance();
  DynamicAtlasConfig items{"altas/icon/item", "itemicon", 1024, 80, 0, true};
};

TEST_F(AtlasTest, CellsFillRowsFromTheBottomLeftAndShowTheirInnerArea) {
  std::vector<std::shared_ptr<SpriteData>> cells;
  for (int i = 0; i < 144; ++i) cells.push_back(atlas.AddSprite(Path(i), Icon(80, 80), items));
  ASSERT_EQ(atlas.atlases().size(), 1u);
  EXPECT_EQ(cells[0]->rectangle, (IntegerRectangle{0, 0, 80, 80}));
  EXPECT_EQ(cells[11]->rectangle, (IntegerRectangle{880, 0, 80, 80}));
  EXPECT_EQ(cells[12]->rectangle, (IntegerRectangle{0, 80, 80, 80}));
  EXPECT_EQ(cells[143]->rectangle, (IntegerRectangle{880, 880, 80, 80}));
  const engine::Sprite& sprite = *cells[13]->sprite;
  EXPECT_EQ(sprite.texture.get(), atlas.atlases()[0]->tex2D());
  EXPECT_EQ(sprite.rect, (Rect{81, 81, 78, 78}));
  EXPECT_EQ(atlas.atlases()[0]->tex2D()->name(), "DynamicAtlas rgb 1024 -- 1024");
  // What no cell fits stays free: the strip beside every row and the one along the top.
  int free_texels = 0;
  for (const auto& area : atlas.atlases()[0]->freeAreas()) free_texels += area->size();
  EXPECT_EQ(free_texels, 1024 * 1024 - 144 * 80 * 80);
  EXPECT_EQ(atlas.AddSprite(Path(5), Icon(80, 80), items), cells[5]) << "a path in the atlas keeps its cell";
}

TEST_F(AtlasTest, TexelsAreCopiedIntoTheCell) {
  const auto first = atlas.AddSprite(Path(0), Icon(80, 80, 10), items);
  const auto second = atlas.AddSprite(Path(1), Icon(80, 80, 90), items);
  const engine::Texture& texture = *atlas.atlases()[0]->tex2D();
  EXPECT_EQ(texture.GetPixel(0, 0).r, 10);
  EXPECT_EQ(texture.GetPixel(79, 79).r, 10);
  EXPECT_EQ(texture.GetPixel(80, 0).r, 90);
  EXPECT_EQ(texture.GetPixel(159, 79).r, 90);
  EXPECT_EQ(texture.GetPixel(160, 0).a, 0) << "texels of no cell stay empty";
}

TEST_F(AtlasTest, AFullFamilyGetsANewAtlasAtItsFront) {
  for (int i = 0; i < 144; ++i) atlas.AddSprite(Path(i), Icon(80, 80), items)->refCount->Retain();
  const auto next = atlas.AddSprite(Path(144), Icon(80, 80), items);
  ASSERT_EQ(atlas.atlases().size(), 2u);
  EXPECT_EQ(next->dynamicAtlasIndex, 1);
  EXPECT_EQ(next->rectangle, (IntegerRectangle{0, 0, 80, 80}));
  EXPECT_EQ(atlas.Family("itemicon")->front()->id(), 1);
  EXPECT_EQ(atlas.AddSprite(Path(145), Icon(80, 80), items)->dynamicAtlasIndex, 1)
      << "the front is offered first";
  // Another family never shares the item atlases, and takes the next id.
  DynamicAtlasConfig skills{"altas/icon/skill", "skillicon", 1024, 80, 0, true};
  EXPECT_EQ(atlas.AddSprite("UI/Texture/Icon/Skill/s.png", Icon(80, 80), skills)->dynamicAtlasIndex, 2);
}

TEST_F(AtlasTest, OnlyCellsThatNothingShowsAndThatAreAMinuteOldAreReused) {
  std::vector<std::shared_ptr<SpriteData>> cells;
  for (int i = 0; i < 144; ++i) {
    cells.push_back(atlas.AddSprite(Path(i), Icon(80, 80), items));
    cells.back()->refCount->Retain();
  }
  cells[7]->refCount->Release();  // shown by nothing, but asked for just now
  cells[9]->refCount->Release();
  Frame(59);
  // 59 s are not enough: a second atlas is made.
  EXPECT_EQ(atlas.AddSprite(Path(200), Icon(80, 80), items)->dynamicAtlasIndex, 1);
  Frame(2);
  // The second atlas is full too only after 144 more; fill it so that both are full, all shown.
  std::shared_ptr<SpriteData> last;
  for (int i = 0; i < 143; ++i)
    (last = atlas.AddSprite(Path(300 + i), Icon(80, 80), items))->refCount->Retain();
  ASSERT_EQ(atlas.atlases().size(), 2u) << "the second atlas still had room";
  const engine::Sprite* old_sprite = cells[9]->sprite.get();
  const auto reused = atlas.AddSprite(Path(500), Icon(80, 80), items);
  ASSERT_EQ(atlas.atlases().size(), 2u) << "an idle cell was reused instead";
  EXPECT_EQ(reused->dynamicAtlasIndex, 0);
  EXPECT_EQ(reused->assetPath, Path(500));
  EXPECT_EQ(reused->sprite.get(), old_sprite) << "last given back, first reused: the cell keeps its sprite";
  EXPECT_EQ(atlas.Cached(Path(9)), nullptr) << "the evicted path leaves the cache";
  EXPECT_EQ(atlas.Cached(Path(7)), nullptr);
  EXPECT_NE(atlas.Cached(Path(8)), nullptr) << "a shown cell stays";
  EXPECT_EQ(atlas.atlases()[0]->spareCells(), 1u);
}

TEST_F(AtlasTest, IconsThatCannotBeCopiedAreRefusedAndTouchNoCell) {
  auto* sheet = engine::Asset::Make<engine::Texture>("sheet");
  sheet->width = sheet->height = 160;
  sheet->pixels().assign(160 * 160 * 4, 7);
  auto* render = engine::RenderTexture::Create(80, 80, 0, engine::PixelFormat::RGB8);
  const struct {
    const char* what;
    engine::Sprite* sprite;
  } refused[] = {
      {"smaller", Icon(64, 64)},
      {"one row short", Icon(80, 79)},
      {"cut from a larger picture", engine::Sprite::Create(sheet, {80, 80, 80, 80})},
      {"another pixel format", engine::Sprite::Create(render, {0, 0, 80, 80})},
      {"no texture", engine::Sprite::Create(nullptr, {0, 0, 80, 80})},
  };
  for (const auto& icon : refused)
    EXPECT_EQ(atlas.AddSprite(Path(1), icon.sprite, items), nullptr) << icon.what;
  // The family had no atlas: the first refusal made one, and it stays, empty.
  ASSERT_EQ(atlas.atlases().size(), 1u);
  EXPECT_EQ(atlas.atlases()[0]->freeAreas().size(), 1u);
  EXPECT_EQ(atlas.Cached(Path(1)), nullptr);
}

TEST_F(AtlasTest, FreeAreasSplitByOrientation) {
  DynamicAtlas top(7, 256, 80, 0, true, engine::PixelFormat::RGBA8);
  ASSERT_EQ(top.InsertArea(80, 80), (IntegerRectangle{0, 0, 80, 80}));
  ASSERT_EQ(top.freeAreas().size(), 2u);
  EXPECT_EQ(*top.freeAreas()[0], (IntegerRectangle{80, 0, 176, 80}));
  EXPECT_EQ(*top.freeAreas()[1], (IntegerRectangle{0, 80, 256, 176}));
  DynamicAtlas right(8, 256, 80, 0, false, engine::PixelFormat::RGBA8);
  right.InsertArea(80, 80);
  EXPECT_EQ(*right.freeAreas()[0], (IntegerRectangle{80, 0, 176, 256}));
  EXPECT_EQ(*right.freeAreas()[1], (IntegerRectangle{0, 80, 80, 176}));
  bool exact = false;
  EXPECT_EQ(top.GetFreeArea(300, 10, exact), nullptr) << "wider than the atlas";
  EXPECT_EQ((IntegerRectangle{1, 2, 3, 4}).ToString(), "x1_y:2_width:3_height4_top:6_right4");
}

}  // namespace
}  // namespace ormo::ui
