// DynamicAtlasManager: the run-time icon atlas that the atlas image loaders ask for images by asset path.
// An image of an icon family is loaded once through the asset cache, copied into a free cell of one of the
// family's atlases and answered as a sprite on that atlas with the cell's counter; any other image is
// answered as loaded, with its bundle's counter. Requests for one path while it loads share the one load;
// a path in an atlas is answered before LoadAsync returns. A full atlas reuses cells that nothing has shown
// for atlasGcTime seconds of game time.
//
// Made on first use and never restarted: its atlases and cells live as long as the process. Not script-
// facing. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "resources/cache/asset_ref_base.h"
#include "ui/atlas/atlas_config.h"
#include "ui/atlas/dynamic_atlas.h"

namespace ormo::engine {
class Object;
}

namespace ormo::ui {

// The answer: the path asked for, the sprite or object to show and the counter to retain while showing it
// (either may be null).
using OnDyncAtlasCallBack =
    engine::Callback<void(const std::string&, engine::Object*, std::shared_ptr<resources::AssetRefBase>)>;

class DynamicAtlasManager : public core::BaseManager<DynamicAtlasManager> {
 public:
  // The effective switch: AtlasConfig's, and the device copies textures. Set by Init.
  static inline bool useDynamicAtlas = false;
  // Game seconds after its last request before a cell that nothing shows may be reused.
  static constexpr float atlasGcTime = 60;

  // Answers exactly once unless withdrawn: at once for a path in an atlas or a bundle already loaded,
  // else when the load completes.
  void LoadAsync(const std::string& assetPath, OnDyncAtlasCallBack callBack);
  // Withdraws a waiting answer; callbacks of the same object and method are the same.
  void CancleAsyncLoad(const std::string& assetPath, const OnDyncAtlasCallBack& callBack);

  // The sprite to show for a loaded object: a sprite itself, a plain texture (not a render texture) as a
  // new sprite over all of it with a centred pivot, null for anything else.
  static engine::Sprite* SpriteOf(engine::Object* obj);

  void Init() override;
  void NewUpdate() override {}
  void Restart() override {}
  void Destroy() override {}

  void SetDynamicAtlasConfig(const std::string& path, const std::string& atlasName, int size, int itemSize,
                             int offset, bool topFirst);
  // The first rule whose path the bundle name of assetPath begins with; null when none does.
  const DynamicAtlasConfig* GetDynamicAtlasConfig(const std::string& assetPath) const;
  // Copies the icon into an atlas of the rule's family; null when it stays uncopied.
  std::shared_ptr<SpriteData> AddSprite(const std::string& assetPath, engine::Sprite* sprite,
                                        const DynamicAtlasConfig& config);
  // Gives back the cells of the atlas that nothing shows and that were last asked for before `limit`.
  int DynamicAtlasGc(DynamicAtlas& atlas, float limit);

  std::unique_ptr<IntegerRectangle> AllocateRectangle(int x, int y, int width, int height);
  void ReleaseRectangle(std::unique_ptr<IntegerRectangle> rectangle);

  // For tests and diagnostics.
  const std::vector<std::unique_ptr<DynamicAtlas>>& atlases() const { return dynamicAtlasList; }
  const std::vector<DynamicAtlas*>* Family(const std::string& atlasName) const;
  std::shared_ptr<SpriteData> Cached(const std::string& assetPath) const;
  bool IsLoading(const std::string& assetPath) const { return asyncLoadingCallback.contains(assetPath); }
  const std::vector<DynamicAtlasConfig>& configs() const { return dynamicAtlasConfigList; }

 private:
  void InitDynamicAtlasConfig();
  // True when this request joins a load that is already running.
  bool AddCallBack(const std::string& assetPath, OnDyncAtlasCallBack callBack);
  void StartLoad(const std::string& assetPath);
  void LoadsAsyncCallBack(engine::Object* obj, const std::string& assetPath);
  void StartCallBack(const std::string& assetPath, engine::Object* obj,
                     const std::shared_ptr<resources::AssetRefBase>& counter);
  DynamicAtlas& CreateAtlas(const DynamicAtlasConfig& config, engine::PixelFormat format);

  std::vector<std::unique_ptr<IntegerRectangle>> rectangleStack;
  std::map<std::string, std::vector<DynamicAtlas*>> dynamicAtlasMap;  // front first
  std::vector<std::unique_ptr<DynamicAtlas>> dynamicAtlasList;        // by id
  std::unordered_map<std::string, std::shared_ptr<SpriteData>> spriteCache;
  std::vector<std::vector<std::shared_ptr<SpriteData>>> spriteListCache;  // by atlas id, in filling order
  // A path loads while its list exists, even when every waiter has withdrawn.
  std::unordered_map<std::string, std::vector<OnDyncAtlasCallBack>> asyncLoadingCallback;
  std::vector<DynamicAtlasConfig> dynamicAtlasConfigList;
};

}  // namespace ormo::ui
