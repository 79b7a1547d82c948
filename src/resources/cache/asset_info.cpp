/*
 * Counts the holds on one asset record and lets go of the objects it keeps. Retain and Release
 * step the record's own count and the one in m_AssetRef together, while AssetRefBase passes a
 * release on to the AssetManager only when its count is zero. Unload clears the handles and can
 * unload the objects; Reset clears them without unloading.
 */
#include "resources/cache/asset_info.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/text_asset.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "resources/cache/asset_manager.h"

namespace ormo::resources {
namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void AssetRefBase::ReleaseAsset(const std::string& assetPath) {
  // The instance check covers a reference released when no manager exists.
  if (count == 0 && AssetManager::HasInstance()) AssetManager::Instance().ReleaseAsset(assetPath);
}

AssetInfo::AssetInfo() : m_LastRetainTime(Now()) {}

void AssetInfo::Retain() {
  ++m_RefCount;
  m_AssetRef->count += 1;
  m_LastRetainTime = Now();
}

void AssetInfo::Release() {
  m_RefCount = std::max(m_RefCount - 1, 0);
  m_AssetRef->count = std::max(m_AssetRef->count - 1, 0);
}

bool AssetInfo::CanUnload(float time) const {
  return !m_KeepUnloaded && m_RefCount <= 0 && time >= m_LastRetainTime;
}

bool AssetInfo::HoldsSomething() const { return (m_RawObjects && !m_RawObjects->empty()) || m_RawObject; }

void AssetInfo::UnloadAsset(engine::Asset* obj, bool unload) {
  if (!obj || !unload) return;
  // Templates and data assets only lose their handle; the engine's unload is not called for them.
  if (dynamic_cast<engine::Template*>(obj) || dynamic_cast<engine::DataAsset*>(obj)) return;
  engine::Asset::Unload(obj);
}

void AssetInfo::Unload(bool unload) {
  engine::Asset* single = m_RawObject.get();
  m_RawObject = nullptr;
  UnloadAsset(single, unload);
  if (m_RawObjects) {
    // The map is emptied before its first object is unloaded, so the record no longer lists assets
    // that are going away.
    auto objects = std::move(*m_RawObjects);
    m_RawObjects->clear();
    for (auto& [name, object] : objects) {
      engine::Asset* asset = object.get();
      object = nullptr;
      UnloadAsset(asset, unload);
    }
  }
}

void AssetInfo::Reset() {
  m_RawObject = nullptr;
  if (m_RawObjects) m_RawObjects->clear();
  m_RefCount = 0;
  m_KeepUnloaded = false;
}

std::string AssetInfo::ToString() const {
  return fmt::format("useCount={}, keepUnload={}, lastRetainTime={}", m_RefCount,
                     m_KeepUnloaded ? "True" : "False", m_LastRetainTime);
}

}  // namespace ormo::resources
