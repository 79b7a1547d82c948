// Ties a scene object to the usage token of an asset it shows: while retained, the component holds one
// count of the token of the cache entry under `assetPath`; it gives it back when released or destroyed,
// which returns the cache reference once nobody else holds the token. A component on a template does
// nothing until an instance of it is retained. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "resources/cache/asset_ref_base.h"

namespace ormo::resources {

class AssetRefComponent : public engine::Component {
 public:
  std::string assetPath;
  std::shared_ptr<AssetRefBase> assetRef;  // while held

  // Looks the token up without retaining it.
  void InitAssetRef();
  // Once per component: a second call changes nothing.
  virtual void Retain();
  virtual void Release();

  void OnDestroy() override { Release(); }
  // A component of an object that never woke gets no destroy hook: it still lowers the token when its
  // memory goes, at the end of the frame, but leaves the cache alone then.
  ~AssetRefComponent() override {
    if (assetRef) assetRef->Release();
  }

  static void Describe(auto& type) {
    type.Named("AssetRefComponent");
    type.Base(engine::of<engine::Component>);
    type.Saved("assetPath", &AssetRefComponent::assetPath,
               engine::Says("the asset whose usage token the component holds"));
    type.Method("InitAssetRef", &AssetRefComponent::InitAssetRef,
                engine::Says("", "looks the token of assetPath up without retaining it"));
    type.Method("Retain", &AssetRefComponent::Retain,
                engine::Says("", "retains the token, once per component"));
    type.Method("Release", &AssetRefComponent::Release, engine::Says("", "gives the token back"));
  }
};

}  // namespace ormo::resources
