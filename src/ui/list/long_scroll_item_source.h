// LongScrollItemSource: the long list's item cache. Every data index owns one item for the life of the
// cache: it is copied once from a kept, inactive copy of the item template, handed to the script's creation
// callback once, and kept in the slot of its index. Items that leave the view are parked, inactive, under a
// hidden pool node and come back as they were. Owned by its list (and by scripts that hold it); main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::ui {

// The creation callback: the new item, still inactive and not yet placed, and its 0-based data index.
using LongScrollRectGoCreater = engine::Callback<void(engine::SceneObject*, int)>;

// Marks an item of the cache with its data index; added to every item whose template lacks one.
class PoolObject : public engine::Component {
 public:
  std::string poolName;
  bool isPooled = false;  // parked, or made outside the view and not shown yet
  int index = 0;

  static void Describe(auto& type) {
    type.Named("PoolObject");
    type.Base(engine::of<engine::Component>);
    type.Saved("poolName", &PoolObject::poolName, engine::Says("the pool the item belongs to"));
    type.Saved("isPooled", &PoolObject::isPooled,
               engine::Says("true while parked, or made outside the view and not shown yet"));
    type.Saved("index", &PoolObject::index, engine::Says("the item's data index"));
    type.Field("poolName", &PoolObject::poolName, engine::Says("the pool the item belongs to"));
    type.Field("isPooled", &PoolObject::isPooled,
               engine::Says("true while parked, or made outside the view and not shown yet"));
    type.Field("index", &PoolObject::index, engine::Says("the item's data index"));
  }
};

class LongScrollItemSource {
 public:
  static constexpr int kDefaultPoolSize = 50;

  std::string templateName;  // kept for the scripts; the cache copies templateSource
  std::string poolName;      // names the pool node and the template copy
  int poolSize = kDefaultPoolSize;
  engine::Handle<engine::SceneObject> pool;
  engine::Handle<engine::SceneObject> templateSource;
  // The item of each data index made so far. Sparse, so that a count says nothing of the memory it takes.
  std::unordered_map<int, engine::Handle<engine::SceneObject>> objList;
  LongScrollRectGoCreater g;
  bool inited = false;

  LongScrollItemSource() = default;
  LongScrollItemSource(const LongScrollItemSource&) = delete;  // one cache, shared with the scripts
  LongScrollItemSource& operator=(const LongScrollItemSource&) = delete;
  virtual ~LongScrollItemSource() = default;

  // The item of a data index, made when missing; null without a template copy. Clears its pooled mark.
  virtual engine::SceneObject* GetObject(int index);
  // Parks the item under the pool node; without one (after ResetItemSource) the item is taken out of
  // wherever it stands and destroyed.
  virtual void ReturnObject(engine::SceneObject* item);
  // Copies the template copy into the slot of `index` and tells the creation callback.
  virtual engine::SceneObject* CreateObject(int index, bool pooled);
  virtual void AddGoCreater(LongScrollRectGoCreater creater) { g = std::move(creater); }
  void ClearGoCreater() { g = {}; }

  // The cached item of an index, made (and left inactive outside the list) when missing; null for an index
  // outside the slots or before the cache is initialised.
  engine::SceneObject* GetItemAtIndex(int index);
  // Forgets the cache: the pool node goes with every parked item. Items still placed are not touched.
  void ResetItemSource();
  // Destroys every parked item, last first.
  void ClearPool();
  // Keeps an inactive copy of `source`, named after the pool, through scene loads, and destroys `source`.
  void SetTemplateSource(engine::SceneObject* source);
  // Destroys the kept copy.
  void Destroy();

  static std::shared_ptr<LongScrollItemSource> Make() { return std::make_shared<LongScrollItemSource>(); }
  static void Describe(auto& type) {
    using S = LongScrollItemSource;
    type.Named("LongScrollItemSource");
    type.Constructor(&S::Make, engine::Says("", "an empty item cache"));
    type.Saved("templateName", &S::templateName, engine::Says("the item template's name, for the scripts"));
    type.Saved("poolName", &S::poolName,
               engine::Says("the base name of the pool node and the template copy"));
    type.Saved("poolSize", &S::poolSize, engine::Says("the number of cache slots"));
    type.Property("pool", &S::poolObject, engine::Says("the hidden pool node"));
    type.Property("templateSource", &S::templateObject, engine::Says("the kept copy of the item template"));
    type.Field("inited", &S::inited, engine::Says("true once the pool node and the slots exist"));
    type.Method(
        "GetObject", &S::GetObject,
        engine::Says("index", "the item of a data index, made when missing; nil without a template copy"));
    type.Method("ReturnObject", &S::ReturnObject, engine::Says("item", "parks the item under the pool node"));
    type.Method("CreateObject", &S::CreateObject,
                engine::Says("index, pooled",
                             "copies the template into the slot of index and calls the creation callback"));
    type.Method("AddGoCreater", &S::AddGoCreater,
                engine::Says("creater", "creater(item, index) when an item is made"));
    type.Method("GetItemAtIndex", &S::GetItemAtIndex,
                engine::Says("index", "the cached item of an index, made when missing"));
    type.Method("ResetItemSource", &S::ResetItemSource,
                engine::Says("", "destroys the pool node with its parked items and forgets the cache"));
    type.Method("ClearPool", &S::ClearPool, engine::Says("", "destroys every parked item"));
    type.Method(
        "SetTemplateSource", &S::SetTemplateSource,
        engine::Says("source", "keeps an inactive copy of the item template and destroys the one given"));
    type.Method("Destroy", &S::Destroy, engine::Says("", "destroys the kept copy"));
  }

 private:
  engine::SceneObject* poolObject() const { return pool.get(); }
  engine::SceneObject* templateObject() const { return templateSource.get(); }
  engine::SceneObject* Slot(int index) const;
  // Creates the pool node and the slots on first use; false without a template copy.
  bool Init();
};

// The long list's names that scripts reach under LongSR.
class LongSR {
 public:
  static void Describe(auto& type) {
    type.Named("LongSR");
    type.Nested("PoolObject", engine::of<PoolObject>, engine::Says("the class of a list item's marker"));
  }
};

}  // namespace ormo::ui
