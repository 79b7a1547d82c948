// A usage token of one asset-cache entry. The cache moves it with every reference it gives out; outside
// holders (image loaders, the run-time atlas, counted instances) retain and release it while they show the
// asset, so its count is the entry's references plus theirs. Tokens are shared: one can outlive its entry.
//
// Main thread only.
#pragma once

#include <algorithm>
#include <string>

#include "engine/describe/class_info.h"

namespace ormo::resources {

class AssetRefBase {
 public:
  virtual ~AssetRefBase() = default;

  virtual void Retain() { ++count; }
  virtual void Release() { count = std::max(count - 1, 0); }
  virtual bool CanUnload() { return count <= 0; }
  virtual void Reset() { count = 0; }
  // Gives the cache reference of the path back once nobody holds the token any longer.
  virtual void ReleaseAsset(const std::string& assetPath);
  int GetRefCount() const { return count; }

  int count = 0;

  static void Describe(auto& type) {
    type.Named("AssetRefBase");
    type.Field("count", &AssetRefBase::count,
               engine::Says("the holders' retains plus the cache's references"));
    type.Method("Retain", &AssetRefBase::Retain, engine::Says("", "counts one more holder"));
    type.Method("Release", &AssetRefBase::Release,
                engine::Says("", "counts one holder fewer, never below 0"));
    type.Method("CanUnload", &AssetRefBase::CanUnload, engine::Says("", "true when nobody holds the token"));
    type.Method("Reset", &AssetRefBase::Reset, engine::Says("", "sets the count to 0"));
    type.Method("ReleaseAsset", &AssetRefBase::ReleaseAsset,
                engine::Says("assetPath",
                             "gives the cache's reference of the path back once nobody holds the token"));
    type.Method("GetRefCount", &AssetRefBase::GetRefCount, engine::Says("", "the count"));
  }
};

}  // namespace ormo::resources
