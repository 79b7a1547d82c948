// One bundle as the bundle cache sees it: who holds it (references of requests, parents that need it as a
// dependency), whether it may close, and the open bundle or the request that opens it.
//
// A record holds either an open request or an opened bundle, whichever way its current open was started;
// every answer comes from what it holds, so switching the opening mode while bundles are open changes no
// answer. Records live in the cache's table until the cache restarts and are reopened in place.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/bundle/asset_bundle.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"

namespace ormo::resources {

class ABInfo : public std::enable_shared_from_this<ABInfo> {
 public:
  ABInfo() { Reset(); }

  std::string m_AssetBundleName;
  std::string m_fullPath;  // resolved on first need, kept once found
  float m_LastRetainTime = -1;
  int m_RefCount = 0;
  bool m_KeepUnloaded = false;  // closed only by the keep-flag sweep, a restart or shutdown
  bool m_IsUI = false;          // an atlas bundle ("altas..."): left alone by the no-reference sweep
  // The dependencies to wait for and to open with this one, in manifest order.
  std::vector<std::shared_ptr<ABInfo>> m_DepABInfos;
  std::vector<int> m_ParentHashSet;  // manifest indices of open bundles that need this one
  std::shared_ptr<engine::BundleRequest> m_AbRequest;
  engine::Handle<engine::AssetBundle> m_AssetBundle;

  void Reset();
  void Retain(bool keepUnload);
  void RetainWithParent(bool keepUnload, bool hasParent, int parentPath);
  void Release();
  void AddParent(int parentPath);
  void RemoveParent(int parentPath);
  bool HasAnyParent() const { return !m_ParentHashSet.empty(); }
  void SetDepInfos(std::vector<std::shared_ptr<ABInfo>> deps) { m_DepABInfos = std::move(deps); }
  void SetKeepUnloaded(bool keepUnloaded) { m_KeepUnloaded = keepUnloaded; }

  bool AbFileExist();
  // Starts opening the file, as a request or at once as the cache's mode says, unless it is open or opening.
  void StartRequest();
  bool HasAbReq() const;
  bool AbLoaded() const;
  bool AbLoading() const;
  // The opened bundle, or null. Finishes pending opens of the dependencies, and then its own, at once.
  engine::AssetBundle* AssetBundleValue();
  // Ends once the dependencies and the bundle itself are open (or failed to open); one step per frame.
  static engine::Routine GetUndoneAbRequest(std::shared_ptr<ABInfo> info);
  // Closes the bundle. A request still opening is left alone.
  void Unload(bool unloadAllAssets, bool forceUnload);
  bool CanUnload(float time) const;

  const std::vector<int>& DebugParentHashSet() const { return m_ParentHashSet; }
  std::string ToString() const;

 private:
  // Every record this one waits for, itself last, each once: dependency lists may loop.
  void Closure(std::vector<std::shared_ptr<ABInfo>>& out, std::unordered_set<const ABInfo*>& seen);
};

}  // namespace ormo::resources
