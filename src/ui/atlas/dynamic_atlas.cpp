/*
 * Packs icons of one size into a shared texture. The texture starts as one free area; AddSprite
 * refills a given-back cell if there is one, and otherwise has InsertArea pick a free area, cut
 * the cell from it and put the remainders back in the free list. The icon is then copied on the
 * GPU to the cell's origin. Rectangles are borrowed from DynamicAtlasManager and returned to it,
 * so the manager must exist before an atlas is constructed.
 */
#include "ui/atlas/dynamic_atlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_copy.h"
#include "ui/atlas/dynamic_atlas_manager.h"

namespace ormo::ui {
namespace {

// Texels of a cell's edge that its sprite leaves out on every side, so that bilinear sampling never reads
// the neighbouring cell.
constexpr int kCellPadding = 1;
constexpr float kAtlasPixelsPerUnit = 100;

}  // namespace

DynamicAtlas::DynamicAtlas(int atlasId, int size, int itemSize, int offset, bool topFirst,
                           engine::PixelFormat format)
    : id_(atlasId),
      mTopFirst(topFirst),
      mItemSize(itemSize),
      mOffset(offset),
      mWidth(size),
      mHeight(size),
      format_(format) {
  CreateNewAtlas();
}

void DynamicAtlas::CreateNewAtlas() {
  const std::string name = fmt::format("DynamicAtlas rgb {0} -- {0}", mWidth, mHeight);
  engine::Texture* texture = nullptr;
  if (format_ == engine::PixelFormat::RGBA8) {
    texture = engine::Asset::Make<engine::Texture>(name);
  } else {
    texture = engine::RenderTexture::Create(mWidth, mHeight, 0, format_);
    texture->set_name(name);
  }
  texture->width = mWidth;
  texture->height = mHeight;
  texture->filter = engine::FilterMode::Bilinear;
  texture->wrap_u = texture->wrap_v = engine::WrapMode::Clamp;
  texture->mipmaps = false;
  texture->SetKept(true);
  m_tex2D = texture;
  // The whole texture is the first free area: at 1024 texels and 80-texel cells it yields 12 rows
  // of 12 cells, 144 in all, with 64 texels left over at the right and top.
  AddFreeArea(DynamicAtlasManager::Instance().AllocateRectangle(0, 0, mWidth, mHeight));
}

bool DynamicAtlas::AddSprite(engine::Sprite* sprite, std::shared_ptr<SpriteData>& slot) {
  slot = nullptr;
  if (!sprite || !m_tex2D) return false;
  const int width = static_cast<int>(sprite->rect.width), height = static_cast<int>(sprite->rect.height);
  if (width != mItemSize || height != mItemSize) return false;
  // The copy takes the source texture whole and unconverted: an icon of another format, or one cut from a
  // larger picture, would not fit its cell.
  const engine::Texture* source = sprite->texture.get();
  if (!source || source->width != width || source->height != height || sprite->rect.x != 0 ||
      sprite->rect.y != 0 || engine::TextureCopy::FormatOf(*source) != format_)
    return false;

  // A spare cell is taken before new space is cut. Its sprite and rectangle stay as they were, so
  // the copy alone changes what it shows; the caller sets the path and time.
  if (!mSpriteDataList.empty()) {
    slot = std::move(mSpriteDataList.back());
    mSpriteDataList.pop_back();
    CopyTexture(slot->rectangle.x, slot->rectangle.y, *source);
    return true;
  }
  const std::optional<IntegerRectangle> cell = InsertArea(width, height);
  if (!cell) return true;
  auto made = std::make_shared<SpriteData>();
  made->dynamicAtlasIndex = id_;
  // A cell at x 80, y 0 of 80 texels gives the sprite the area from 81, 1 with 78 texels a side.
  // The copy below still fills the full cell, so the padding holds the icon's own edge.
  const Rect inner{static_cast<float>(cell->x + kCellPadding), static_cast<float>(cell->y + kCellPadding),
                   static_cast<float>(cell->width - 2 * kCellPadding),
                   static_cast<float>(cell->height - 2 * kCellPadding)};
  engine::Sprite* cut = engine::Sprite::Create(m_tex2D.get(), inner, sprite->pivot, kAtlasPixelsPerUnit);
  cut->SetKept(true);
  made->sprite = cut;
  made->rectangle = *cell;
  CopyTexture(cell->x, cell->y, *source);
  slot = std::move(made);
  return true;
}

// The caller must have dropped the cell from its path lookup first, since the next icon overwrites
// the texels under the same sprite.
void DynamicAtlas::RemoveSprite(std::shared_ptr<SpriteData> slot) {
  if (slot) mSpriteDataList.push_back(std::move(slot));
}

std::optional<IntegerRectangle> DynamicAtlas::InsertArea(int width, int height) {
  bool justRightSize = false;
  IntegerRectangle* area = GetFreeArea(width, height, justRightSize);
  if (!area) return std::nullopt;
  if (justRightSize) {
    // Copied before the release, because a returned rectangle goes to the manager's stack and may
    // be overwritten by the next allocation.
    const IntegerRectangle cell = *area;
    RemoveFreeArea(area);
    return cell;
  }
  const IntegerRectangle cell{area->x, area->y, std::min(area->width, width), std::min(area->height, height)};
  const IntegerRectangle whole = *area;
  if (mTopFirst)
    GenerateDividedAreasTopFirst(cell, whole);
  else
    GenerateDividedAreasRightFirst(cell, whole);
  RemoveFreeArea(area);
  return cell;
}

IntegerRectangle* DynamicAtlas::GetFreeArea(int width, int height, bool& justRightSize) {
  justRightSize = false;
  // A request larger than the atlas itself is logged; an atlas that is merely full returns null
  // quietly.
  if (width > mWidth || height > mHeight) {
    engine::Log::Error("ERROR 图片尺寸大于图集大小: 图片大小为{}x{}  图集大小为{}x{}", width, height, mWidth,
                       mHeight);
    return nullptr;
  }
  IntegerRectangle* best = nullptr;
  for (const std::unique_ptr<IntegerRectangle>& area : mFreeAreasList) {
    if (area->width == width && area->height == height) {
      justRightSize = true;
      return area.get();
    }
    if (area->width < width || area->height < height) continue;
    // Picking the lowest area fills a started row before opening a new one: after the first
    // 80-texel cell of a 1024 atlas the free areas are 944x80 beside it and 1024x944 above, and
    // 944x80 wins.
    const int key = mTopFirst ? area->height : area->width;
    if (!best || key < (mTopFirst ? best->height : best->width)) best = area.get();
  }
  return best;
}

// The strip beside the cell keeps the cell's height and the area above takes the full width, which
// builds rows. A remainder of zero width or height is not added.
void DynamicAtlas::GenerateDividedAreasTopFirst(const IntegerRectangle& divider,
                                                const IntegerRectangle& freeArea) {
  DynamicAtlasManager& rectangles = DynamicAtlasManager::Instance();
  if (freeArea.right() - divider.right() > 0)
    AddFreeArea(rectangles.AllocateRectangle(divider.right(), divider.y, freeArea.right() - divider.right(),
                                             divider.height));
  if (freeArea.top() - divider.top() > 0)
    AddFreeArea(rectangles.AllocateRectangle(freeArea.x, divider.top(), freeArea.width,
                                             freeArea.top() - divider.top()));
}

// The mirror case: the area beside the cell keeps the full height and the one above has just the
// cell's width, which builds columns.
void DynamicAtlas::GenerateDividedAreasRightFirst(const IntegerRectangle& divider,
                                                  const IntegerRectangle& freeArea) {
  DynamicAtlasManager& rectangles = DynamicAtlasManager::Instance();
  if (freeArea.right() - divider.right() > 0)
    AddFreeArea(rectangles.AllocateRectangle(divider.right(), divider.y, freeArea.right() - divider.right(),
                                             freeArea.height));
  if (freeArea.top() - divider.top() > 0)
    AddFreeArea(rectangles.AllocateRectangle(freeArea.x, divider.top(), divider.width,
                                             freeArea.top() - divider.top()));
}

void DynamicAtlas::AddFreeArea(std::unique_ptr<IntegerRectangle> area) {
  if (area) mFreeAreasList.push_back(std::move(area));
}

void DynamicAtlas::RemoveFreeArea(const IntegerRectangle* area) {
  const auto found = std::find_if(mFreeAreasList.begin(), mFreeAreasList.end(),
                                  [area](const auto& entry) { return entry.get() == area; });
  if (found == mFreeAreasList.end()) return;
  DynamicAtlasManager::Instance().ReleaseRectangle(std::move(*found));
  mFreeAreasList.erase(found);
}

void DynamicAtlas::CopyTexture(int posX, int posY, const engine::Texture& texture) {
  engine::TextureCopy::Copy(texture, *m_tex2D, posX, posY);
}

}  // namespace ormo::ui
