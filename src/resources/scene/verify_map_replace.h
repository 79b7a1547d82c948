// Replaces the main texture of named mesh nodes under its object with raw images from the resource trees.
// Scripts register the replacements; they are applied when the component starts, or on Replace once it has
// started, each registration once. Nodes that show the same image share one material made for it, a copy
// of the material of the node swapped first.
//
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/assets/material.h"
#include "engine/scene/component.h"

namespace ormo::resources {

class VerifyMapReplace : public engine::Component {
 public:
  struct MeshNodeInfo {
    std::string path;  // the image, relative to a resource tree's root
    int width = 0;
    int height = 0;
  };

  // The first registration of a node wins.
  void Add(const std::string& nodePath, const std::string& imgPath, int width, int height);
  // Applies the pending replacements once the component has started; before that it does nothing.
  void Replace();
  void Start() override;

  bool started() const { return isInit; }
  size_t PendingCount() const { return maps ? maps->size() : 0; }

  static void Describe(auto& type) {
    type.Named("VerifyMapReplace");
    type.Base(engine::of<engine::Component>);
    type.Method("Add", &VerifyMapReplace::Add,
                engine::Says("nodePath, imgPath, width, height",
                             "registers a picture to put on a node; the first registration of a node wins"));
    type.Method("Replace", &VerifyMapReplace::Replace,
                engine::Says("", "applies the registered pictures once the component has started"));
  }

 private:
  static constexpr const char* kMainTexture = "_MainTex";

  void ApplyPending();
  void Swap(const std::string& node, const MeshNodeInfo& image);

  std::optional<std::map<std::string, MeshNodeInfo>> maps;
  std::map<std::string, engine::AssetRef<engine::Material>> materials;
  bool isInit = false;
};

}  // namespace ormo::resources
