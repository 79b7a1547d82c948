// The resources packaged with the game, beside its streaming assets: one bundle whose assets are named by
// their path without extension ("Prefabs/Box"). The frame driver mounts it at start; lookups then take the
// same names. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/bundle/asset_bundle.h"

namespace ormo::engine {

class PackagedResources {
 public:
  // The package's file of packaged resources, relative to the package folder.
  static constexpr std::string_view kFileName = "resources.ab";

  // Opens the bundle file, replacing the one mounted before (whose loaded assets live on). False, with a
  // log line, when it cannot be opened.
  static bool Mount(const std::string& file);
  static void Unmount();
  static bool mounted();

  // The asset of that path whose class is `type`; null when there is none or nothing is mounted.
  static Asset* Load(std::string_view path, const ClassInfo& type);
  template <class T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, ClassOf<T>()));
  }
  // A request that is done at once, with nothing, when nothing is mounted.
  static std::shared_ptr<AssetRequest> LoadAsync(std::string_view path, const ClassInfo& type);
  // Every asset whose path lies in `folder` ("" for all), of a class that is `type`.
  static std::vector<Asset*> LoadAll(std::string_view folder, const ClassInfo& type);
};

}  // namespace ormo::engine
