/*
 * Answers icon requests by path. LoadAsync replies at once from spriteCache, or queues the
 * callback and starts a load; LoadsAsyncCallBack then tries to place the loaded image through
 * AddSprite, and StartCallBack hands the result to the waiters. A filled cell is held twice, by
 * path in spriteCache and by atlas id in spriteListCache, and DynamicAtlasGc must drop it from
 * both before the atlas may refill it. Init has to run first, as it sets the rules and the switch;
 * until then images are answered as loaded.
 */
#include "ui/atlas/dynamic_atlas_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/render/texture_copy.h"
#include "engine/time/time.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/loader_helper.h"

namespace ormo::ui {
namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

engine::Sprite* DynamicAtlasManager::SpriteOf(engine::Object* obj) {
  if (!obj) return nullptr;
  if (auto* sprite = dynamic_cast<engine::Sprite*>(obj)) return sprite;
  if (&obj->type() == &engine::ClassOf<engine::Texture>()) {
    auto* texture = static_cast<engine::Texture*>(obj);
    return engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)});
  }
  return nullptr;
}

void DynamicAtlasManager::Init() {
  // Rules already present keep the defaults out, so a second Init adds no duplicates.
  if (dynamicAtlasConfigList.empty()) InitDynamicAtlasConfig();
  useDynamicAtlas = AtlasConfig::useDynamicAtlas && engine::TextureCopy::Supported();
}

void DynamicAtlasManager::InitDynamicAtlasConfig() {
  // The prefixes are compared with bundle names, so each resource type has its own pair. Items and
  // skills have families of their own and do not share an atlas.
  const bool bundles = core::ConfigManager::ResType() == core::ResEnum::AB;
  SetDynamicAtlasConfig(bundles ? "altas/icon/item" : "ui/texture/icon/item", "itemicon", 1024, 80, 0, true);
  SetDynamicAtlasConfig(bundles ? "altas/icon/skill" : "ui/texture/icon/skill", "skillicon", 1024, 80, 0,
                        true);
}

void DynamicAtlasManager::SetDynamicAtlasConfig(const std::string& path, const std::string& atlasName,
                                                int size, int itemSize, int offset, bool topFirst) {
  dynamicAtlasConfigList.push_back({path, atlasName, size, itemSize, offset, topFirst});
}

void DynamicAtlasManager::LoadAsync(const std::string& assetPath, OnDyncAtlasCallBack callBack) {
  if (useDynamicAtlas) {
    if (const auto cached = spriteCache.find(assetPath); cached != spriteCache.end()) {
      // A copy of the pointer keeps the cell alive if the callback changes the cache.
      const std::shared_ptr<SpriteData> slot = cached->second;
      slot->lastUseTime = Now();
      callBack(assetPath, slot->sprite.get(), slot->refCount);
      return;
    }
  }
  // The callback is queued before the load starts, because a load that completes at once looks for
  // its waiters in the list.
  if (AddCallBack(assetPath, std::move(callBack))) return;
  StartLoad(assetPath);
}

bool DynamicAtlasManager::AddCallBack(const std::string& assetPath, OnDyncAtlasCallBack callBack) {
  // The first request makes the list and returns false, which tells LoadAsync to start the load.
  // Callbacks left from a lost load stay in the list and are answered by the new one.
  const auto [list, made] = asyncLoadingCallback.try_emplace(assetPath);
  list->second.push_back(std::move(callBack));
  if (made) return false;
  // The asset cache forgets the requests it waits for when it restarts; a path whose load went that way
  // would never be answered, so it is asked for again.
  const resources::AssetManager* cache =
      resources::AssetManager::HasInstance() ? &resources::AssetManager::Instance() : nullptr;
  return cache && cache->WaitingCount(assetPath) > 0;
}

void DynamicAtlasManager::StartLoad(const std::string& assetPath) {
  resources::AssetManager::Instance().LoadsAsync(
      assetPath,
      [assetPath](engine::Object* obj) {
        // The path is captured by value and the manager looked up again, since the load may
        // complete after the request has returned or the manager is gone.
        if (HasInstance()) Instance().LoadsAsyncCallBack(obj, assetPath);
      },
      0, true);
}

void DynamicAtlasManager::CancleAsyncLoad(const std::string& assetPath, const OnDyncAtlasCallBack& callBack) {
  const auto list = asyncLoadingCallback.find(assetPath);
  if (list == asyncLoadingCallback.end()) return;
  std::vector<OnDyncAtlasCallBack>& waiting = list->second;
  const auto found = std::find(waiting.begin(), waiting.end(), callBack);
  if (found == waiting.end()) {
    core::Logger::LogError(
        fmt::format("[DynamicAtlasManager](CancleAsyncLoad) callbackList error : {}", assetPath), true);
    return;
  }
  // The list stays even when this empties it: it marks the load as running, so a later request
  // joins instead of loading twice. The loaded image can still go into an atlas.
  waiting.erase(found);
}

void DynamicAtlasManager::LoadsAsyncCallBack(engine::Object* obj, const std::string& assetPath) {
  if (useDynamicAtlas && obj) {
    engine::Sprite* sprite = SpriteOf(obj);
    const DynamicAtlasConfig* config = sprite && !sprite->packed ? GetDynamicAtlasConfig(assetPath) : nullptr;
    if (config) {
      if (const std::shared_ptr<SpriteData> slot = AddSprite(assetPath, sprite, *config))
        StartCallBack(assetPath, slot->sprite.get(), slot->refCount);
    }
  }
  const std::string abName = resources::LoaderHelper::GetAssetABName(assetPath).value_or("");
  std::shared_ptr<resources::AssetRefBase> counter;
  // A missing counter is logged but does not hold back the answer; the waiters may then get a null
  // one.
  if (!resources::AssetManager::Instance().GetAssetRef(abName, counter) || !counter)
    core::Logger::LogError("[DynamicAtlasManager](LoadsAsyncCallBack)can not find refBase:" + abName, true);
  StartCallBack(assetPath, obj, counter);
}

void DynamicAtlasManager::StartCallBack(const std::string& assetPath, engine::Object* obj,
                                        const std::shared_ptr<resources::AssetRefBase>& counter) {
  const auto list = asyncLoadingCallback.find(assetPath);
  if (list == asyncLoadingCallback.end()) return;
  // Taken out first, so that a callback may ask for the path again.
  const std::vector<OnDyncAtlasCallBack> waiting = std::move(list->second);
  asyncLoadingCallback.erase(list);
  // The object is read through the handle for each waiter, as an earlier callback may have
  // destroyed it. A callback that fails is logged and the rest still run.
  const engine::Handle<engine::Object> shown(obj);
  for (const OnDyncAtlasCallBack& callBack : waiting)
    if (const std::optional<std::string> failure = callBack.Try(assetPath, shown.get(), counter))
      core::Logger::LogError("[DynamicAtlasManager](StartCallback)" + *failure, true);
  // The waiters got a cell: the load's count on the source image is not theirs to hold.
  if (std::dynamic_pointer_cast<DyncAtlasRefBase>(counter))
    resources::AssetManager::Instance().OnlyReleaseAssetInfoRefCount(assetPath);
}

const DynamicAtlasConfig* DynamicAtlasManager::GetDynamicAtlasConfig(const std::string& assetPath) const {
  const std::optional<std::string> abName = resources::LoaderHelper::GetAssetABName(assetPath);
  if (!abName) return nullptr;
  // Order decides when prefixes overlap. The result points into the rule list, so it must not be
  // kept across a call that adds a rule.
  for (const DynamicAtlasConfig& config : dynamicAtlasConfigList)
    if (abName->starts_with(config.path)) return &config;
  return nullptr;
}

std::shared_ptr<SpriteData> DynamicAtlasManager::AddSprite(const std::string& assetPath,
                                                           engine::Sprite* sprite,
                                                           const DynamicAtlasConfig& config) {
  const float now = Now();
  // The path may have got its cell since the load began; using that one keeps a path from taking
  // two cells.
  if (const auto cached = spriteCache.find(assetPath); cached != spriteCache.end()) {
    cached->second->lastUseTime = now;
    return cached->second;
  }
  std::vector<DynamicAtlas*>& family = dynamicAtlasMap[config.atlasName];
  const size_t count = family.size();
  // At game second 200 the limit is 140: an unshown cell last asked for at 139 may go, one asked
  // for at 140 stays.
  const float limit = now - atlasGcTime;
  std::shared_ptr<SpriteData> slot;
  bool copied = false;
  // Each atlas gets at most one turn. With A, B and C all full, A moves to the back and B is swept
  // for old cells before its turn, then C, then A again, which is swept but not retried in this
  // call. A lone atlas is swept and retried on the spot.
  for (size_t tries = 0; tries < count && !copied; ++tries) {
    DynamicAtlas* front = family.front();
    if (!front->AddSprite(sprite, slot)) return nullptr;
    if (slot) {
      copied = true;
    } else if (count > 1) {
      std::rotate(family.begin(), family.begin() + 1, family.end());
      DynamicAtlasGc(*family.front(), limit);
    } else if (DynamicAtlasGc(*front, limit) > 0) {
      if (!front->AddSprite(sprite, slot)) return nullptr;
      copied = slot != nullptr;
    }
  }
  if (!copied) {
    DynamicAtlas& made = CreateAtlas(config, engine::TextureCopy::FormatOf(*sprite->texture));
    if (!made.AddSprite(sprite, slot) || !slot) return nullptr;
  }
  // A refilled cell still carries its former icon's path and time, so both are overwritten before
  // it is filed again.
  slot->assetPath = assetPath;
  slot->lastUseTime = now;
  spriteCache[assetPath] = slot;
  spriteListCache[static_cast<size_t>(slot->dynamicAtlasIndex)].push_back(slot);
  return slot;
}

// An atlas's id is its index in both dynamicAtlasList and spriteListCache, so the two must grow
// together. The new atlas goes to the family's front, where the next icon is tried first.
DynamicAtlas& DynamicAtlasManager::CreateAtlas(const DynamicAtlasConfig& config, engine::PixelFormat format) {
  const int id = static_cast<int>(dynamicAtlasList.size());
  dynamicAtlasList.push_back(std::make_unique<DynamicAtlas>(id, config.size, config.itemSize, config.offset,
                                                            config.topFirst, format));
  DynamicAtlas& made = *dynamicAtlasList.back();
  std::vector<DynamicAtlas*>& family = dynamicAtlasMap[config.atlasName];
  family.insert(family.begin(), &made);
  spriteListCache.emplace_back();
  return made;
}

int DynamicAtlasManager::DynamicAtlasGc(DynamicAtlas& atlas, float limit) {
  if (atlas.id() < 0 || static_cast<size_t>(atlas.id()) >= spriteListCache.size()) {
    core::Logger::LogError(fmt::format("[DynamicAtlasManager](DynamicAtlasGc) id {} total {}", atlas.id(),
                                       spriteListCache.size()),
                           true);
    return 0;
  }
  std::vector<std::shared_ptr<SpriteData>>& cells = spriteListCache[static_cast<size_t>(atlas.id())];
  int given = 0;
  std::vector<std::shared_ptr<SpriteData>> kept;
  kept.reserve(cells.size());
  for (std::shared_ptr<SpriteData>& slot : cells) {
    if (!slot) continue;
    if (slot->lastUseTime < limit && slot->refCount->GetRefCount() == 0) {
      // The path is erased before the slot is moved, as the move empties the pointer it is read
      // through. The next request for that path loads the image again.
      spriteCache.erase(slot->assetPath);
      atlas.RemoveSprite(std::move(slot));
      ++given;
    } else {
      kept.push_back(std::move(slot));
    }
  }
  cells = std::move(kept);
  return given;
}

std::unique_ptr<IntegerRectangle> DynamicAtlasManager::AllocateRectangle(int x, int y, int width,
                                                                         int height) {
  std::unique_ptr<IntegerRectangle> rectangle;
  if (rectangleStack.empty()) {
    rectangle = std::make_unique<IntegerRectangle>();
  } else {
    rectangle = std::move(rectangleStack.back());
    rectangleStack.pop_back();
  }
  rectangle->x = x;
  rectangle->y = y;
  rectangle->width = width;
  rectangle->height = height;
  return rectangle;
}

void DynamicAtlasManager::ReleaseRectangle(std::unique_ptr<IntegerRectangle> rectangle) {
  if (rectangle) rectangleStack.push_back(std::move(rectangle));
}

const std::vector<DynamicAtlas*>* DynamicAtlasManager::Family(const std::string& atlasName) const {
  const auto found = dynamicAtlasMap.find(atlasName);
  return found == dynamicAtlasMap.end() ? nullptr : &found->second;
}

// Leaves lastUseTime alone, so looking a cell up here does not delay its reuse.
std::shared_ptr<SpriteData> DynamicAtlasManager::Cached(const std::string& assetPath) const {
  const auto found = spriteCache.find(assetPath);
  return found == spriteCache.end() ? nullptr : found->second;
}

}  // namespace ormo::ui
