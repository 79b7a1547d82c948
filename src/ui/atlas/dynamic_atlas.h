// DynamicAtlas: one shared texture cut into cells of one size, into which icons are copied on the GPU so
// that a screen of icons draws from a few textures. SpriteData is one cell: the sprite over it, the icon now
// in it and the counter of the elements that show it. Free areas are split as cells are taken and never
// merged; a cell given back waits in mSpriteDataList and is refilled, last given back first.
//
// Owned by DynamicAtlasManager, never freed while the process runs. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/gpu/gpu_types.h"
#include "resources/cache/asset_ref_base.h"
#include "ui/atlas/integer_rectangle.h"

namespace ormo::ui {

// The counter of a cell: retained by the elements that show the cell. A cell is no entry of the asset cache,
// so there is nothing to give back to it.
class DyncAtlasRefBase : public resources::AssetRefBase {
 public:
  void ReleaseAsset(const std::string& /*assetPath*/) override {}
};

struct SpriteData {
  int dynamicAtlasIndex = 0;                // id of the atlas that holds the cell
  std::string assetPath;                    // the icon now in the cell
  engine::AssetRef<engine::Sprite> sprite;  // over the cell's inner area
  IntegerRectangle rectangle;               // the cell
  float lastUseTime = 0;                    // game seconds of the last request for the path
  std::shared_ptr<resources::AssetRefBase> refCount = std::make_shared<DyncAtlasRefBase>();
};

class DynamicAtlas {
 public:
  DynamicAtlas(int atlasId, int size, int itemSize, int offset, bool topFirst, engine::PixelFormat format);
  DynamicAtlas(const DynamicAtlas&) = delete;
  DynamicAtlas& operator=(const DynamicAtlas&) = delete;

  // Offers an icon. False: refused, copied nowhere (wrong size or format, or not its whole texture). True
  // with a slot: copied into that cell. True without a slot: no room here.
  bool AddSprite(engine::Sprite* sprite, std::shared_ptr<SpriteData>& slot);
  // Gives a cell back for reuse; its sprite and texels stay until the next icon fills it.
  void RemoveSprite(std::shared_ptr<SpriteData> slot);

  std::optional<IntegerRectangle> InsertArea(int width, int height);
  // The free area where a cell of that size goes: one of exactly that size at once, else the lowest (with
  // topFirst false: the narrowest) that holds it, the earliest on a tie. Null when none does.
  IntegerRectangle* GetFreeArea(int width, int height, bool& justRightSize);
  void GenerateDividedAreasTopFirst(const IntegerRectangle& divider, const IntegerRectangle& freeArea);
  void GenerateDividedAreasRightFirst(const IntegerRectangle& divider, const IntegerRectangle& freeArea);
  void AddFreeArea(std::unique_ptr<IntegerRectangle> area);
  void RemoveFreeArea(const IntegerRectangle* area);
  void CopyTexture(int posX, int posY, const engine::Texture& texture);

  int id() const { return id_; }
  int atlasWidth() const { return mWidth; }
  int atlasHeight() const { return mHeight; }
  engine::Texture* tex2D() const { return m_tex2D.get(); }
  engine::PixelFormat format() const { return format_; }
  int offset() const { return mOffset; }
  const std::vector<std::unique_ptr<IntegerRectangle>>& freeAreas() const { return mFreeAreasList; }
  size_t spareCells() const { return mSpriteDataList.size(); }

 private:
  void CreateNewAtlas();

  int id_;
  engine::AssetRef<engine::Texture> m_tex2D;
  bool mTopFirst;
  int mItemSize;
  int mOffset;
  int mWidth;
  int mHeight;
  engine::PixelFormat format_;
  std::vector<std::unique_ptr<IntegerRectangle>> mFreeAreasList;
  std::vector<std::shared_ptr<SpriteData>> mSpriteDataList;
};

}  // namespace ormo::ui
