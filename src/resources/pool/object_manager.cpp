/*
 * Lends scene objects by pool name and takes them back, with a waiting stage between use and the
 * idle stack. A request looks first among the instances waiting under that name, then in the Pool,
 * and last makes the Pool from a loaded template; an asynchronous request queues its callback
 * until the load ends. A delayed return goes into pendingReturnDict, from where NewUpdate passes
 * it through ImplReturnSceneObject to the Pool. SetHostSource has to run before Init, and Init
 * before pools are made, since they take their parent and host from it.
 */
#include "resources/pool/object_manager.h"

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/object/object_key.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/resource_manager.h"

namespace ormo::resources {
namespace {

using core::Logger;
using engine::SceneObject;

constexpr const char* kAppObject = "App";
constexpr const char* kPoolParent = "SceneObjectPool";
constexpr const char* kPendingParent = "PendingReturnPool";
constexpr Vector3 kPoolParentPosition{-10000, -10000, -10000};
constexpr Vector3 kPendingParentPosition{10000, -10000, -10000};
// Local offset of an instance waiting for its delayed return. The wait neither deactivates it nor
// changes its parent, so this shift is what takes it away from its place.
constexpr Vector3 kParkedPosition{-10000, 0, 0};
constexpr int kTemplateLoadType = 2;

Global<ObjectManager::HostSource> host_source;

SceneObject* Child(SceneObject& parent, const char* name, const Vector3& position) {
  SceneObject* child = SceneObject::Create(name);
  child->transform().SetParent(&parent.transform(), false);
  child->transform().SetLocalPosition(position);
  return child;
}

}  // namespace

// The set answers membership and the deque keeps the order, so both change together. A second Add
// leaves the instance at its earlier place.
bool ObjectManager::PendingSet::Add(SceneObject* obj) {
  if (!members.insert(engine::ObjectKey(obj->id())).second) return false;
  order.emplace_back(obj);
  return true;
}

// The set must not be empty, as front() of an empty deque is undefined. The key comes from the
// handle's id, so the entry of a destroyed instance leaves both containers too.
SceneObject* ObjectManager::PendingSet::TakeFirst() {
  const engine::Handle<SceneObject> first = order.front();
  order.pop_front();
  members.erase(engine::ObjectKey(first.id()));
  return first.get();
}

bool ObjectManager::PendingSet::Remove(SceneObject* obj) {
  if (!members.erase(engine::ObjectKey(obj->id()))) return false;
  std::erase_if(order, [obj](const engine::Handle<SceneObject>& entry) { return entry.id() == obj->id(); });
  return true;
}

void ObjectManager::SetHostSource(HostSource source) { *host_source = std::move(source); }

// A host from the source wins; without one the object named App is found or made, and its
// transform becomes the component that runs the pools' filling routines. An App made here must
// survive scene loads, because the pool parents hang under it.
void ObjectManager::Init() {
  const HostSource source = *host_source;
  engine::Component* host = source ? source() : nullptr;
  SceneObject* app = host ? &host->sceneObject() : SceneObject::Find(kAppObject);
  if (!app) {
    app = SceneObject::Create(kAppObject);
    engine::SurviveSceneLoads(app);
  }
  host_ = host ? host : &app->transform();
  sceneObjectParent = Child(*app, kPoolParent, kPoolParentPosition);
  trsPendingReturnParent = &Child(*app, kPendingParent, kPendingParentPosition)->transform();
}

Pool* ObjectManager::FindPool(const std::string& poolName) const {
  const auto found = sceneObjectPoolDict.find(poolName);
  return found == sceneObjectPoolDict.end() ? nullptr : found->second.get();
}

int ObjectManager::PendingCount(const std::string& poolName) const {
  const auto found = pendingReturnDict.find(poolName);
  return found == pendingReturnDict.end() ? 0 : static_cast<int>(found->second.order.size());
}

// The first pool of a name stays: a later call changes neither its size nor its flags and leaves
// the passed templateInstance untouched. Without a template no pool is made, so GetSceneObject
// looks the pool up again afterwards.
void ObjectManager::InitSceneObjectPool(const std::string& poolName, int size, PoolInflationType type,
                                        bool setActive, bool canDestroy, SceneObject* templateInstance) {
  if (FindPool(poolName)) return;
  if (!templateInstance)
    templateInstance = ResourceManager::Instance().LoadTemplate(poolName, kTemplateLoadType);
  if (!templateInstance) return;
  SceneObject* parent = sceneObjectParent.get();
  sceneObjectPoolDict[poolName] =
      std::make_unique<Pool>(poolName, templateInstance, parent ? &parent->transform() : nullptr, size, type,
                             setActive, canDestroy, host_.get());
}

// A waiting instance still counts as in use in its pool, as a delayed return does not reach the
// pool until NewUpdate passes it on. Handing it out again therefore needs no change to
// objectsInUse.
SceneObject* ObjectManager::TakePending(const std::string& poolName) {
  const auto found = pendingReturnDict.find(poolName);
  if (found == pendingReturnDict.end()) return nullptr;
  while (!found->second.empty()) {
    if (SceneObject* obj = found->second.TakeFirst()) return obj;  // a destroyed one is dropped
  }
  return nullptr;
}

SceneObject* ObjectManager::GetSceneObject(const std::string& poolName, bool autoActive, int autoCreate,
                                           bool setActive, bool canDestroy) {
  if (poolName.empty()) return nullptr;
  if (SceneObject* parked = TakePending(poolName)) {
    ResetAttri(poolName, parked);
    if (autoActive && !parked->activeFlag()) parked->SetActive(true);
    return parked;
  }
  if (!FindPool(poolName) && autoCreate > 0) {
    InitSceneObjectPool(poolName, autoCreate, PoolInflationType::INCREMENT, setActive, canDestroy, nullptr);
  }
  Pool* pool = FindPool(poolName);
  if (!pool) return nullptr;
  const PoolObjectPtr record = pool->NextAvailableObject(autoActive);
  SceneObject* instance = record ? record->sceneObject.get() : nullptr;
  ResetAttri(poolName, instance);
  return instance;
}

void ObjectManager::GetSceneObjectAsync(const std::string& poolName, SceneObjectCallback callback,
                                        bool autoActive, int autoCreate, bool setActive, bool canDestroy) {
  if (autoCreate <= 0) {
    if (callback) callback(nullptr);
    return;
  }
  if (SceneObject* parked = TakePending(poolName)) {
    if (autoActive && !parked->activeFlag()) parked->SetActive(true);
    ResetAttri(poolName, parked);
    if (callback) callback(parked);
    return;
  }
  if (Pool* pool = FindPool(poolName)) {
    if (!callback) return;
    const PoolObjectPtr record = pool->NextAvailableObject(autoActive);
    SceneObject* instance = record ? record->sceneObject.get() : nullptr;
    ResetAttri(poolName, instance);
    callback(instance);
    return;
  }
  // The first waiter gets count 1 and starts the load; a second gets 2 and stops here, to be
  // served when that load ends. The pool takes autoCreate, setActive and canDestroy from the
  // request that started the load; a later waiter keeps just its own autoActive.
  if (AddAsyncCallback(poolName, {std::move(callback), autoActive}) > 1) return;  // a load already runs
  ResourceManager::Instance().LoadTemplateAsync(
      poolName,
      [poolName, autoCreate, setActive, canDestroy](SceneObject* instance) {
        // The load can end after the manager is gone, so the callback captures values instead of
        // this and looks the manager up again.
        if (HasInstance()) Instance().CompleteAsync(poolName, autoCreate, setActive, canDestroy, instance);
      },
      kTemplateLoadType);
}

void ObjectManager::CompleteAsync(const std::string& name, int autoCreate, bool setActive, bool canDestroy,
                                  SceneObject* instance) {
  // InitSceneObjectPool would ignore a copy for a name that has a pool already and leave it
  // without an owner. This happens when GetSceneObject makes the pool while the load runs.
  const bool surplus = instance && FindPool(name);
  if (asyncCallback.empty() || surplus) {
    // Nobody waits any longer, or another road made the pool meanwhile: the copy is not needed.
    if (instance) engine::Destroy(instance);
    // DestroyPool releases the asset once for its pool; a load that makes no pool has to release
    // it here.
    AssetManager::Instance().ReleaseAsset(name);
    if (asyncCallback.empty()) return;
  }
  if (instance && !surplus) {
    InitSceneObjectPool(name, autoCreate, PoolInflationType::INCREMENT, setActive, canDestroy, instance);
  }
  StartAsyncCallback(name);
}

// The entry is made even without a callback. That keeps asyncCallback from being empty, so
// CompleteAsync still makes the pool and such a request works as a preload.
int ObjectManager::AddAsyncCallback(const std::string& path, CallbackInfo info) {
  std::vector<CallbackInfo>& waiting = asyncCallback[path];
  if (info.callback) waiting.push_back(std::move(info));
  return static_cast<int>(waiting.size());
}

void ObjectManager::StartAsyncCallback(const std::string& path) {
  const auto found = asyncCallback.find(path);
  if (found == asyncCallback.end()) return;
  // Moved out before the first call, since a callback may queue another request for this name or
  // clear the whole map through DestroySceneObject.
  std::vector<CallbackInfo> waiting = std::move(found->second);
  found->second.clear();
  for (const CallbackInfo& info : waiting) {
    if (!info.callback) continue;
    // Looked up for each waiter: a callback may destroy the pool.
    Pool* pool = FindPool(path);
    const PoolObjectPtr record = pool ? pool->NextAvailableObject(info.autoActive) : nullptr;
    info.callback(record ? record->sceneObject.get() : nullptr);
  }
}

void ObjectManager::ResetAttri(const std::string& /*poolName*/, SceneObject* obj) {
  if (!obj || !Pool::GetPoolObject(obj)) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(&obj->transform());
  if (!rect) return;
  rect->SetLocalPosition({0, 0, 0});
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalRotation(Quaternion());
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
}

void ObjectManager::ReturnSceneObject(SceneObject* obj, bool immediately) {
  if (!obj) return;
  const PoolObjectPtr record = Pool::GetPoolObject(obj);
  static const std::string unknown = kUnknownPool;
  const std::string& name = record ? record->poolName : unknown;
  if (immediately) {
    if (!pendingReturnDict.empty()) {
      if (const auto pending = pendingReturnDict.find(name); pending != pendingReturnDict.end()) {
        // Without this the instance would be in the pool and in the waiting set at once, and two
        // callers could be handed the same object.
        pending->second.Remove(obj);
      }
    }
    ImplReturnSceneObject(obj);
    return;
  }
  if (record && record->isPooled) return;  // idle already: nothing to return
  // Returning a waiting instance again keeps its place but starts its count over at delayFrame. An
  // object without a record waits under kUnknownPool until NewUpdate drops it.
  pendingReturnDict[name].Add(obj);
  if (record) record->delay = delayFrame;
  obj->transform().SetLocalPosition(kParkedPosition);
}

void ObjectManager::ReturnTransform(engine::Transform* transform) {
  if (!transform) return;
  transform->SetParent(nullptr, true);
  ReturnSceneObject(&transform->sceneObject(), false);
}

void ObjectManager::NewUpdate() {
  for (auto& [name, pending] : pendingReturnDict) {
    if (pending.empty()) continue;
    // Only the front of each set counts down. Two instances of one pool returned together leave
    // one after the other: the first on the 20th update, the second, whose count starts when it
    // becomes the front, on the 40th.
    SceneObject* first = pending.order.front().get();
    const PoolObjectPtr record = first ? Pool::GetPoolObject(first) : nullptr;
    if (!record) {
      pending.TakeFirst();
      continue;
    }
    if (--record->delay > 0) continue;
    pending.TakeFirst();
    ImplReturnSceneObject(first);
  }
}

void ObjectManager::ImplReturnSceneObject(SceneObject* obj) {
  if (!obj) {
    Logger::LogWarn("[Log] this object cannot return to pool: goK is null ");
    return;
  }
  obj->transform().SetLocalPosition({0, 0, 0});
  const PoolObjectPtr record = Pool::GetPoolObject(obj);
  if (!record) {
    Logger::LogWarn("[Log] this object cannot return to pool: " + obj->name());
    return;
  }
  Pool* pool = FindPool(record->poolName);
  if (!pool) {
    Logger::LogWarn("[Log] not this pool, wrong pool name: " + obj->name());
    // The pool was destroyed while this instance was lent out, so there is no stack left to take
    // it.
    engine::Destroy(obj);
    return;
  }
  if (record->isSetActive && obj->activeFlag()) obj->SetActive(false);
  pool->ReturnObjectToPool(record);
}

void ObjectManager::DestroySceneObject(float time, bool force) {
  const float now = static_cast<float>(engine::Time::time());
  for (const auto& [name, pool] : sceneObjectPoolDict) {
    // Names are gathered first, because erasing from the map inside this loop would invalidate its
    // iterator.
    if (force || (pool->CanDestroy() && now - pool->GetLastTime() >= time)) releaseList.push_back(name);
  }
  for (const std::string& name : releaseList) {
    const auto found = sceneObjectPoolDict.find(name);
    std::unique_ptr<Pool> pool = std::move(found->second);
    sceneObjectPoolDict.erase(found);
    pool->DestroyPool();
  }
  for (auto& [name, pending] : pendingReturnDict) {
    for (const engine::Handle<SceneObject>& obj : pending.order) {
      if (SceneObject* alive = obj.get()) engine::Destroy(alive);
    }
  }
  releaseList.clear();
  // Dropped waiters are not called. A load still running finds the map empty in CompleteAsync, if
  // no new request came in, and destroys its copy.
  asyncCallback.clear();
  pendingReturnDict.clear();
  Pool::Recycle();
}

void ObjectManager::ReleaseSceneObject(int seconds, int maxCount) {
  // With seconds 60 at time 300, before is 240: a destroyable pool for which NotInUsed(240) holds
  // goes as a whole, and the others are trimmed by maxCount.
  const float before = static_cast<float>(engine::Time::time()) - static_cast<float>(seconds);
  for (const auto& [name, pool] : sceneObjectPoolDict) {
    if (pool->CanDestroy() && pool->NotInUsed(before)) {
      pool->DestroyPool();
      releaseList.push_back(name);
    } else {
      pool->ReleasePool(maxCount);
    }
  }
  for (const std::string& name : releaseList) sceneObjectPoolDict.erase(name);
  releaseList.clear();
  Pool::Recycle();
}

void ObjectManager::InitSceneObjectPoolAction(const std::string& poolName, int size, PoolInflationType type,
                                              bool setActive, bool canDestroy,
                                              SceneObject* templateInstance) {
  Instance().InitSceneObjectPool(poolName, size, type, setActive, canDestroy, templateInstance);
}

SceneObject* ObjectManager::GetSceneObjectAction(const std::string& poolName, bool autoActive, int autoCreate,
                                                 bool setActive, bool canDestroy) {
  return Instance().GetSceneObject(poolName, autoActive, autoCreate, setActive, canDestroy);
}

void ObjectManager::ReturnSceneObjectAction(SceneObject* obj, bool immediately) {
  Instance().ReturnSceneObject(obj, immediately);
}

}  // namespace ormo::resources
