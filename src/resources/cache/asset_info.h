// One entry of the asset cache: the asset of a path, or the objects of a whole bundle by name, with the
// references callers hold on it and its usage token. Entries are pooled and reused without a reset: they
// come back reset from their unload. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/assets/asset.h"
#include "resources/cache/asset_ref_base.h"

namespace ormo::resources {

class AssetInfo {
 public:
  AssetInfo();

  engine::AssetRef<engine::Asset> m_RawObject;  // a single-asset entry's asset
  // A whole-bundle entry's objects by their own names; nothing until a whole-bundle load first fills it.
  std::optional<std::unordered_map<std::string, engine::AssetRef<engine::Asset>>> m_RawObjects;
  int m_RefCount = 0;
  bool m_KeepUnloaded = false;
  float m_LastRetainTime = 0;  // engine seconds
  std::shared_ptr<AssetRefBase> m_AssetRef = std::make_shared<AssetRefBase>();

  void Retain();
  void Release();
  bool CanUnload(float time) const;
  // An asset unloaded meanwhile counts as nothing.
  bool HoldsSomething() const;
  // Hands the objects to UnloadAsset and drops them.
  void Unload(bool unload);
  // Objects dropped, map emptied but kept, count 0, keep flag off.
  void Reset();
  int DebugRefCount() const { return m_RefCount; }
  std::string ToString() const;

  // Templates and data are never unloaded one by one; other assets only when `unload` is set.
  static void UnloadAsset(engine::Asset* obj, bool unload);
};

}  // namespace ormo::resources
