// Templates and scene content: trees of scene objects read from content and copied into scenes.
//
// A template's tree is kept out of every scene: nothing on it ever wakes, and it only serves as the original
// of copies. Copying makes the same objects and components, copies every saved field and remaps references
// that point inside the tree to the copy's own parts. A scene asset is a list of such trees, copied into a
// new scene when it loads.
//
// Content is JSON; docs/content.md describes it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/data/json.h"

namespace ormo::engine {

class ClassInfo;
class SceneObject;
class Transform;

// Finds the asset that a field names, of the type the field wants; null when it cannot.
using AssetResolver = std::function<Object*(std::string_view reference, const ClassInfo& type)>;

class Template final : public Asset {
 public:
  Template() = default;
  ~Template() override;

  SceneObject* root() const { return root_; }

  // Builds a template from one object's content. Throws ormo::Error naming the object and the field.
  static Template* FromContent(std::string name, const Json& content, const AssetResolver& resolve);

  static void Describe(auto& type) {
    type.Named("Template");
    type.Base(of<Asset>);
  }

 private:
  void DropReferences() override;
  SceneObject* root_ = nullptr;
};

class SceneAsset final : public Asset {
 public:
  SceneAsset() = default;
  ~SceneAsset() override;

  // Builds a scene's content: a JSON object {"objects": [ ...object content... ]}. Throws like Template.
  static SceneAsset* FromContent(std::string name, const Json& content, const AssetResolver& resolve);
  const std::vector<SceneObject*>& roots() const { return roots_; }

  static void Describe(auto& type) {
    type.Named("SceneAsset");
    type.Base(of<Asset>);
  }

 private:
  void DropReferences() override;
  std::vector<SceneObject*> roots_;
};

// Makes and copies template trees. Engine only.
class TemplateCopier {
 public:
  // A tree kept out of every scene, built from content.
  static SceneObject* Build(const Json& content, const AssetResolver& resolve);
  // A copy of `original`'s tree, still kept out of the scenes; `copies` maps each original object and
  // component to its copy.
  static SceneObject* CopyTree(SceneObject& original, std::unordered_map<const Object*, Object*>& copies);
  // Puts a kept-out tree into a scene, under `parent` or as a root of scene `scene`, and wakes it.
  static void Place(SceneObject& root, Transform* parent, int scene);
  // Tells every transform of a tree, children first, that its saved fields were written.
  static void FieldsLoaded(SceneObject& root);
  // Destroys a kept-out tree without hooks.
  static void DestroyTree(SceneObject* root);
};

}  // namespace ormo::engine
