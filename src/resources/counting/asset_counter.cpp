#include "resources/counting/asset_counter.h"

#include "core/containers/object_pool.h"
#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "resources/cache/asset_manager.h"
#include "resources/counting/asset_ref_component.h"

namespace ormo::resources {
namespace {

constexpr int kPoolSize = 100;

struct CounterState {
  bool enableRef = true;
  std::deque<std::unique_ptr<AssetCounter::DelayDecInfo>> delayDecCache;
  core::ObjectPool<AssetCounter::DelayDecInfo> delayDecPool{kPoolSize};
};
Global<CounterState> counter;

float Now() { return static_cast<float>(engine::Time::time()); }

// Copies of these are scene-object trees.
bool IsTree(engine::Object* source) {
  return dynamic_cast<engine::SceneObject*>(source) || dynamic_cast<engine::Template*>(source);
}

}  // namespace

void AssetRefComponent::InitAssetRef() {
  if (AssetManager::HasInstance()) AssetManager::Instance().GetAssetRef(assetPath, assetRef);
}

void AssetRefComponent::Retain() {
  if (assetRef || !AssetManager::HasInstance()) return;
  std::shared_ptr<AssetRefBase> token;
  if (!AssetManager::Instance().GetAssetRef(assetPath, token) || !token) return;
  assetRef = std::move(token);
  assetRef->Retain();
}

void AssetRefComponent::Release() {
  if (!assetRef) return;
  const std::shared_ptr<AssetRefBase> token = std::move(assetRef);
  assetRef.reset();
  token->Release();
  token->ReleaseAsset(assetPath);
}

void AssetCounter::SetRefEnable(bool enable) { counter->enableRef = enable; }

bool AssetCounter::RefEnabled() { return counter->enableRef; }

void AssetCounter::CreateObj(engine::Object* obj) {
  auto* object = dynamic_cast<engine::SceneObject*>(obj);
  if (!object) return;
  for (AssetRefComponent* component : object->GetComponentsInChildren<AssetRefComponent>(true))
    component->Retain();
}

void AssetCounter::CreateObjWithAsset(engine::Object* obj, const std::string& assetPath) {
  auto* object = dynamic_cast<engine::SceneObject*>(obj);
  if (!object) return;
  auto* component = object->GetComponent<AssetRefComponent>();
  if (!component) component = object->AddComponent<AssetRefComponent>();
  if (!component) return;
  component->assetPath = assetPath;
  component->Retain();
}

void AssetCounter::AddRef(engine::Object* obj) {
  if (counter->enableRef) CreateObj(obj);
}

void AssetCounter::AddRefWithAsset(engine::Object* obj, const std::string& assetPath) {
  if (counter->enableRef) CreateObjWithAsset(obj, assetPath);
}

engine::Object* AssetCounter::Instantiate(engine::Object* source) {
  engine::Object* copy = engine::Instantiate(source);
  AddRef(copy);
  return copy;
}

engine::Object* AssetCounter::CopyForInactiveParent(engine::Object* source, engine::Transform* parent,
                                                    bool worldPositionStays, const Vector3* position,
                                                    const Quaternion* rotation) {
  engine::Object* copy = engine::Instantiate(source);
  auto* object = dynamic_cast<engine::SceneObject*>(copy);
  if (object && position) object->transform().SetPositionAndRotation(*position, *rotation);
  AddRef(copy);
  if (object) object->transform().SetParent(parent, worldPositionStays);
  return copy;
}

engine::Object* AssetCounter::Instantiate(engine::Object* source, engine::Transform* parent,
                                          bool instantiateInWorldSpace) {
  if (parent && !parent->sceneObject().activeInHierarchy() && IsTree(source)) {
    return CopyForInactiveParent(source, parent, instantiateInWorldSpace, nullptr, nullptr);
  }
  engine::Object* copy = engine::Instantiate(source, parent, instantiateInWorldSpace);
  AddRef(copy);
  return copy;
}

engine::Object* AssetCounter::Instantiate(engine::Object* source, const Vector3& position,
                                          const Quaternion& rotation) {
  engine::Object* copy = engine::Instantiate(source);
  if (auto* object = dynamic_cast<engine::SceneObject*>(copy)) {
    object->transform().SetPositionAndRotation(position, rotation);
  }
  AddRef(copy);
  return copy;
}

engine::Object* AssetCounter::Instantiate(engine::Object* source, const Vector3& position,
                                          const Quaternion& rotation, engine::Transform* parent) {
  if (parent && !parent->sceneObject().activeInHierarchy() && IsTree(source)) {
    return CopyForInactiveParent(source, parent, false, &position, &rotation);
  }
  engine::Object* copy = engine::Instantiate(source, parent, false);
  if (auto* object = dynamic_cast<engine::SceneObject*>(copy)) {
    object->transform().SetPositionAndRotation(position, rotation);
  }
  AddRef(copy);
  return copy;
}

engine::Object* AssetCounter::InstantiateWithAsset(engine::Object* source, const std::string& assetPath) {
  engine::Object* copy = engine::Instantiate(source);
  AddRefWithAsset(copy, assetPath);
  return copy;
}

void AssetCounter::DestroyImmediate(engine::Object* obj, bool /*allowDestroyingAssets*/) {
  DecRef(obj, 0);
  if (obj && !obj->destroyed()) engine::DestroyImmediate(obj);
}

void AssetCounter::DecRef(engine::Object* obj, float fDelayTime) { DealDestroy(obj, fDelayTime); }

void AssetCounter::DealDestroy(engine::Object* obj, float delay) {
  if (!obj) return;
  if (delay <= 0) {
    ImplDecRef(obj);
    return;
  }
  CounterState& state = *counter;
  std::unique_ptr<DelayDecInfo> info = state.delayDecPool.New();
  info->kObj = obj;
  info->recTime = Now();
  info->delayTime = delay;
  state.delayDecCache.push_back(std::move(info));
}

void AssetCounter::DealDelayRef() {
  CounterState& state = *counter;
  const float now = Now();
  for (auto at = state.delayDecCache.begin(); at != state.delayDecCache.end();) {
    if ((*at)->delayTime > now - (*at)->recTime) {
      ++at;
      continue;
    }
    std::unique_ptr<DelayDecInfo> info = std::move(*at);
    at = state.delayDecCache.erase(at);
    ImplDecRef(info->kObj.get());
    state.delayDecPool.Delete(std::move(info));
  }
}

void AssetCounter::ImplDecRef(engine::Object* obj) {
  if (!obj) return;
  try {
    engine::Destroy(obj);
  } catch (const std::exception& error) {
    core::Logger::LogError(std::string("AssetCounrt SceneObject.Destroy:") + error.what());
  }
}

void AssetCounter::Restart() {
  CounterState& state = *counter;
  std::deque<std::unique_ptr<DelayDecInfo>> pending = std::move(state.delayDecCache);
  state.delayDecCache.clear();
  for (const std::unique_ptr<DelayDecInfo>& info : pending) {
    if (engine::Object* obj = info->kObj.get()) {
      engine::Destroy(obj);
      if (!obj->destroyed()) engine::DestroyImmediate(obj);
    }
  }
  state.delayDecPool.ClearPool();
}

size_t AssetCounter::PendingCount() { return counter->delayDecCache.size(); }

}  // namespace ormo::resources
