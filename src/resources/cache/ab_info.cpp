/*
 * Keeps the holds on one bundle and carries out its opening and closing. References and parent
 * entries are separate holds, and CanUnload wants both gone. StartRequest fills either the request
 * or the bundle handle, and AssetBundleValue later stores a request's result in the handle.
 * Waiting and finishing both walk the dependency closure, dependencies first. Unload lets go of
 * the bundle but keeps counts and parents, which Reset clears.
 */
#include "resources/cache/ab_info.h"

#include <algorithm>

#include "engine/time/time.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/loader_helper.h"
#include "resources/registry/file_manager.h"
#include "resources/registry/file_reflector_manager.h"

namespace ormo::resources {
namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

bool OpensAsync() { return AssetManager::HasInstance() && AssetManager::Instance().IsAsync; }

}  // namespace

// Drops the handles without closing the bundle, so Unload has to come first. Name, path, atlas
// flag and dependency list stay for the next open.
void ABInfo::Reset() {
  m_AbRequest.reset();
  m_AssetBundle.reset();
  m_LastRetainTime = -1;
  m_RefCount = 0;
  m_KeepUnloaded = false;
  m_ParentHashSet.clear();
}

void ABInfo::Retain(bool keepUnload) {
  ++m_RefCount;
  m_LastRetainTime = Now();
  m_KeepUnloaded = keepUnload;
}

// A parent hold leaves the reference count and the keep flag as they were.
void ABInfo::RetainWithParent(bool keepUnload, bool hasParent, int parentPath) {
  if (hasParent) {
    AddParent(parentPath);
  } else {
    Retain(keepUnload);
  }
}

void ABInfo::Release() { m_RefCount = std::max(m_RefCount - 1, 0); }

void ABInfo::AddParent(int parentPath) {
  m_LastRetainTime = Now();
  if (std::find(m_ParentHashSet.begin(), m_ParentHashSet.end(), parentPath) == m_ParentHashSet.end()) {
    m_ParentHashSet.push_back(parentPath);
  }
}

void ABInfo::RemoveParent(int parentPath) { std::erase(m_ParentHashSet, parentPath); }

bool ABInfo::AbFileExist() {
  if (m_AssetBundleName.empty()) return false;
  if (m_fullPath.empty()) {
    // A miss is not remembered: the path stays empty, so the next call looks again and can find a
    // file that arrived meanwhile.
    if (const auto hashed = LoaderHelper::GetABPathWithOutMD5(m_AssetBundleName)) {
      if (const std::string* full = FileManager::Instance().GetABFullPath(*hashed)) m_fullPath = *full;
    }
  }
  return !m_fullPath.empty();
}

void ABInfo::StartRequest() {
  if (HasAbReq() || !AbFileExist()) return;
  if (OpensAsync()) {
    m_AbRequest = FileReflectorManager::LoadAssetBundleAsync(m_fullPath);
  } else {
    m_AssetBundle = FileReflectorManager::LoadAssetBundleSync(m_fullPath);
  }
}

bool ABInfo::HasAbReq() const { return m_AbRequest != nullptr || m_AssetBundle; }

bool ABInfo::AbLoaded() const { return m_AssetBundle || (m_AbRequest && m_AbRequest->done()); }

bool ABInfo::AbLoading() const { return m_AbRequest && !m_AbRequest->done(); }

void ABInfo::Closure(std::vector<std::shared_ptr<ABInfo>>& out, std::unordered_set<const ABInfo*>& seen) {
  // Marking before descending ends loops: with A needing B and B needing A, starting at A gives B,
  // then A.
  if (!seen.insert(this).second) return;
  for (const std::shared_ptr<ABInfo>& dependency : m_DepABInfos) dependency->Closure(out, seen);
  out.push_back(shared_from_this());
}

engine::AssetBundle* ABInfo::AssetBundleValue() {
  std::vector<std::shared_ptr<ABInfo>> records;
  std::unordered_set<const ABInfo*> seen;
  Closure(records, seen);
  for (const std::shared_ptr<ABInfo>& record : records) {
    if (record->m_AssetBundle) continue;
    if (record->m_AbRequest) {
      // Asking a pending request for its bundle finishes the open now.
      if (engine::AssetBundle* bundle = record->m_AbRequest->bundle()) record->m_AssetBundle = bundle;
    }
  }
  return m_AssetBundle.get();
}

engine::Routine ABInfo::GetUndoneAbRequest(std::shared_ptr<ABInfo> info) {
  // Shared pointers keep the records alive over the frames of waiting, even if the cache drops
  // them.
  std::vector<std::shared_ptr<ABInfo>> records;
  std::unordered_set<const ABInfo*> seen;
  info->Closure(records, seen);
  for (const std::shared_ptr<ABInfo>& record : records) {
    while (record->AbLoading()) co_await engine::NextFrame();
  }
}

void ABInfo::Unload(bool unloadAllAssets, bool /*forceUnload*/) {
  if (m_AbRequest && !m_AbRequest->done()) return;
  engine::AssetBundle* bundle = m_AssetBundle.get();
  // A bundle nobody has asked for yet is reachable only through its finished request.
  if (!bundle && m_AbRequest) bundle = m_AbRequest->bundle();
  if (bundle) bundle->Unload(unloadAllAssets);
  m_AssetBundle.reset();
  m_AbRequest.reset();
}

bool ABInfo::CanUnload(float time) const {
  if (!AbLoaded()) return false;
  // With time 70, a bundle last retained at 65 may close and one retained at 80 may not. Passing
  // the current time asks for no idle period.
  return !m_KeepUnloaded && !HasAnyParent() && m_RefCount <= 0 && time >= m_LastRetainTime;
}

std::string ABInfo::ToString() const {
  std::string text = m_AssetBundleName + ",RefCount=" + std::to_string(m_RefCount) +
                     ",KeepUnloaded=" + (m_KeepUnloaded ? "True" : "False") + ",ParentHashSet=[";
  for (int parent : m_ParentHashSet) text += std::to_string(parent) + " \n";
  return text + "]";
}

}  // namespace ormo::resources
