/*
 * Keeps the idle instances of one template in a stack and grows it by copying the instance on top.
 * A registry shared by the pools finds the record of an instance by its id and stores spare
 * records for reuse. The constructor puts the template itself in as the first idle instance and
 * starts a routine that adds copies over frames; after that NextAvailableObject pops and
 * ReturnObjectToPool pushes back. isPooled has to match presence in the stack, as Recycle and the
 * guard against pushing a record twice rely on it.
 */
#include "resources/pool/pool.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/object/object_key.h"
#include "engine/time/time.h"
#include "resources/cache/asset_manager.h"

namespace ormo::resources {
namespace {

struct Registry {
  std::unordered_map<uint64_t, PoolObjectPtr> allPoolObjDict;
  std::deque<PoolObjectPtr> poolCache;
};
Global<Registry> registry;

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

// A spare record still carries old values: the constructor and AddCopy overwrite instance, name
// and flag, and AddObjectToPool resets isPooled and delay.
PoolObjectPtr Pool::SpareRecord() {
  std::deque<PoolObjectPtr>& spares = registry->poolCache;
  if (spares.empty()) return std::make_shared<PoolObject>();
  PoolObjectPtr record = std::move(spares.front());
  spares.pop_front();
  return record;
}

Pool::Pool(std::string name, engine::SceneObject* templateInstance, engine::Transform* rootParent, int count,
           PoolInflationType type, bool isSetActive, bool destroyable, engine::Component* host)
    : lastUsedTime(Now()),
      inflationType(type),
      poolName(std::move(name)),
      canDestroy(destroyable),
      initialCount(count) {
  engine::SceneObject* root = engine::SceneObject::Create(poolName + "Pool");
  root->transform().SetParent(rootParent, false);
  rootObj = root;
  PoolObjectPtr record = GetPoolObject(templateInstance);
  if (!record) record = SpareRecord();
  record->sceneObject = templateInstance;
  record->poolName = poolName;
  record->isSetActive = isSetActive;
  AddObjectToPool(record);
  if (host) host->StartRoutine(InitPopulatePool(this, alive_, std::max(count, 1)));
}

Pool::~Pool() { *alive_ = false; }

void Pool::AddObjectToPool(const PoolObjectPtr& record) {
  engine::SceneObject* instance = record->sceneObject.get();
  if (!instance) return;
  registry->allPoolObjDict[engine::ObjectKey(instance->id())] = record;
  if (record->isSetActive && instance->activeFlag()) instance->SetActive(false);
  if (instance->name() != poolName) instance->set_name(poolName);
  availableObjStack.push_back(record);
  record->isPooled = true;
  record->delay = 0;
  engine::SceneObject* root = rootObj.get();
  if (root && instance->transform().parent() != &root->transform()) {
    instance->transform().SetParent(&root->transform(), false);
  }
}

void Pool::AddCopy(const PoolObject& source) {
  auto* copy = dynamic_cast<engine::SceneObject*>(engine::Instantiate(source.sceneObject.get()));
  if (!copy) return;
  PoolObjectPtr record = SpareRecord();
  record->sceneObject = copy;
  record->poolName = source.poolName;
  record->isSetActive = source.isSetActive;
  AddObjectToPool(record);
}

// The routine holds its own share of the alive flag, so after a frame's wait it can tell that the
// pool is gone without touching it.
engine::Routine Pool::InitPopulatePool(Pool* pool, std::shared_ptr<bool> alive, int count) {
  int made = 0;
  bool finished = false;
  // Rounded up: were kCopiesPerFrame 4, a count of 10 would give (10 + 3) / 4 = 3 slots.
  const int slots = (count + kCopiesPerFrame - 1) / kCopiesPerFrame;
  pool->DropDead();
  if (pool->availableObjStack.empty()) co_return;
  // A copy by value, since the record itself can be lent out or reused for another instance before
  // the next frame.
  const PoolObject source = *pool->availableObjStack.back();
  for (int slot = 0; slot < slots; ++slot) {
    // The pool, or the instance copied, may be gone since the last frame.
    if (!*alive || !source.sceneObject) co_return;
    const int used = std::max(pool->objectsInUse, 0);
    for (int i = 0; i < kCopiesPerFrame; ++i) {
      pool->AddCopy(source);
      ++made;
      if (made > count - used) {
        finished = true;
        break;
      }
    }
    if (!finished) co_await engine::EndOfFrame();
  }
}

void Pool::PopulatePool(int n) {
  DropDead();
  if (availableObjStack.empty()) return;
  const PoolObject source = *availableObjStack.back();
  for (int i = 0; i < n; ++i) AddCopy(source);
}

// Looks just at the top, where instances are taken and copied from; a destroyed one deeper down is
// dropped when it surfaces.
void Pool::DropDead() {
  while (!availableObjStack.empty() && !availableObjStack.back()->sceneObject) {
    availableObjStack.back()->isPooled = false;
    availableObjStack.pop_back();
  }
}

PoolObjectPtr Pool::NextAvailableObject(bool autoActive) {
  lastUsedTime = Now();
  DropDead();
  // Growth starts at one idle instance, not at none, so that one stays behind as the source of
  // later copies. In DOUBLE with 1 idle and 3 in use, 4 copies make 5 idle; one goes out, and the
  // total has gone from 4 to 8.
  if (availableObjStack.size() < 2) {
    if (inflationType == PoolInflationType::INCREMENT) {
      PopulatePool(1);
    } else if (inflationType == PoolInflationType::DOUBLE) {
      const int grow = IdleCount() + std::max(objectsInUse, 0);
      if (grow <= 0) return nullptr;
      PopulatePool(grow);
    } else {
      return nullptr;
    }
  }
  if (availableObjStack.empty()) return nullptr;
  PoolObjectPtr record = availableObjStack.back();
  availableObjStack.pop_back();
  ++objectsInUse;
  record->isPooled = false;
  if (engine::SceneObject* instance = record->sceneObject.get();
      instance && autoActive && !instance->activeFlag()) {
    instance->SetActive(true);
  }
  return record;
}

void Pool::ReturnObjectToPool(const PoolObjectPtr& record) {
  if (record->poolName != poolName) {
    core::Logger::LogWarn(
        fmt::format("[Log] Trying to add object to incorrect pool: {}, {}", record->poolName, poolName));
    return;
  }
  --objectsInUse;
  lastReturnTime = Now();
  if (!record->isPooled) AddObjectToPool(record);
}

void Pool::DestroyPool() {
  // Cleared so that Recycle may reuse the records once their instances are gone. Instances lent
  // out are left alone here and are destroyed by ImplReturnSceneObject if they come back to a
  // missing pool.
  for (const PoolObjectPtr& record : availableObjStack) record->isPooled = false;
  availableObjStack.clear();
  if (engine::SceneObject* root = rootObj.get()) engine::Destroy(root);
  rootObj.reset();
  *alive_ = false;
  if (AssetManager::HasInstance()) AssetManager::Instance().ReleaseAsset(poolName);
}

void Pool::ReleasePool(int maxCount) {
  if (!canDestroy) maxCount = std::max(maxCount, initialCount);
  const int idle = IdleCount();
  if (maxCount < 2 || idle <= maxCount) return;
  int n = idle - maxCount;
  // A destroyable pool gives up at least half: 20 idle with maxCount 15 loses 10, not 5. With
  // canDestroy false the limit is at least initialCount and just the excess goes.
  if (canDestroy && idle / 2 > n) n = idle / 2;
  for (int i = 0; i < n && !availableObjStack.empty(); ++i) {
    PoolObjectPtr record = availableObjStack.back();
    availableObjStack.pop_back();
    record->isPooled = false;
    if (engine::SceneObject* instance = record->sceneObject.get()) engine::Destroy(instance);
  }
}

PoolObjectPtr Pool::GetPoolObject(engine::SceneObject* obj) {
  if (!obj || obj->destroyed()) return nullptr;
  const auto& all = registry->allPoolObjDict;
  const auto found = all.find(engine::ObjectKey(obj->id()));
  return found == all.end() ? nullptr : found->second;
}

void Pool::Recycle() {
  Registry& at = *registry;
  for (auto entry = at.allPoolObjDict.begin(); entry != at.allPoolObjDict.end();) {
    if (entry->second->sceneObject) {
      ++entry;
      continue;
    }
    // A destroyed instance still in a stack keeps its record there until the stack drops it.
    if (!entry->second->isPooled && at.poolCache.size() < static_cast<size_t>(size)) {
      // A record that were spare and still in a stack would stand for two instances at once, hence
      // the isPooled test before this.
      entry->second->sceneObject.reset();
      at.poolCache.push_back(entry->second);
    }
    entry = at.allPoolObjDict.erase(entry);
  }
}

}  // namespace ormo::resources
