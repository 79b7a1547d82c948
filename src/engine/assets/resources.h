// The packaged resource folder: one bundle file in the package whose assets are found by their path without
// extension ("UI/bg" for UI/bg.png), scenes among them. It is opened on first use and stays open; a scene
// load finds its scenes by name.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"
#include "engine/assets/bundle/asset_bundle.h"

namespace ormo::engine {

class Resources {
 public:
  // The bundle file to open. Closes one opened from another file.
  static void SetFile(std::string file);
  static const std::string& file();

  // The package's file of packaged resources, in the package folder.
  static constexpr std::string_view kFileName = "resources.ab";

  // The asset of that name and class (any asset: ClassOf<Asset>()), or null.
  static Asset* Load(std::string_view path, const ClassInfo& type);
  template <class T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, ClassOf<T>()));
  }
  // Null when the folder cannot be opened.
  static std::shared_ptr<AssetRequest> LoadAsync(std::string_view path, const ClassInfo& type);

 private:
  static AssetBundle* Open();
};

}  // namespace ormo::engine
