// The recycling list's two helpers: the item supplier over the object pools (LoopScrollTemplateSource) and
// the data sources that bind items to data indices. The default data source gathers a frame's bindings and
// hands them to the script as one batch of two parallel lists: 1-based indices and the items that now show
// them, with no item for an index that has just left the view. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/scene/scene_object.h"

namespace ormo::ui {

// Makes its pool lazily: the first GetObject runs mInitSceneObjectPoolEvent, and each call then
// takes one item through mGetSceneObjectEvent. The source keeps no record of the items handed out,
// so giving them back through ReturnObject is up to the caller.
class LoopScrollTemplateSource {
 public:
  using InitSceneObjectPoolEvent =
      engine::Callback<void(std::string, int, int, bool, bool, engine::SceneObject*)>;
  using GetSceneObjectEvent = engine::Callback<engine::SceneObject*(std::string, bool, int, bool, bool)>;
  using ReturnSceneObjectEvent = engine::Callback<void(engine::SceneObject*, bool)>;
  static constexpr int kInflationIncrement = 0;

  std::string templateName;  // the item template's asset path, also the pool's name
  int poolSize = 5;
  bool canDestory = true;
  // Set by the first GetObject and reset by no method here, so changing poolSize or canDestory
  // afterwards does not make the pool anew. templateName is still read on each call.
  bool inited = false;
  InitSceneObjectPoolEvent mInitSceneObjectPoolEvent;
  GetSceneObjectEvent mGetSceneObjectEvent;
  ReturnSceneObjectEvent mReturnSceneObjectEvent;

  virtual ~LoopScrollTemplateSource() = default;
  virtual engine::SceneObject* GetObject(bool setActive);
  virtual void ReturnObject(engine::SceneObject* item, bool immediately);
  // Tests what GetObject needs: a pool name and the two callbacks it calls.
  // mReturnSceneObjectEvent is left out, so true says nothing about ReturnObject.
  bool ready() const { return !templateName.empty() && mInitSceneObjectPoolEvent && mGetSceneObjectEvent; }

  static std::shared_ptr<LoopScrollTemplateSource> Make() {
    return std::make_shared<LoopScrollTemplateSource>();
  }
  static void Describe(auto& type) {
    type.Named("LoopScrollTemplateSource");
    type.Constructor(&LoopScrollTemplateSource::Make, engine::Says("", "an item supplier"));
    type.Saved("templateName", &LoopScrollTemplateSource::templateName,
               engine::Says("the item template's asset path, also the pool's name"));
    type.Saved("poolSize", &LoopScrollTemplateSource::poolSize, engine::Says("the pool's size"));
    type.Saved("canDestory", &LoopScrollTemplateSource::canDestory,
               engine::Says("whether the pool may destroy idle items"));
    type.Field("templateName", &LoopScrollTemplateSource::templateName,
               engine::Says("the item template's asset path, also the pool's name"));
    type.Field("poolSize", &LoopScrollTemplateSource::poolSize, engine::Says("the pool's size"));
    type.Field("canDestory", &LoopScrollTemplateSource::canDestory,
               engine::Says("whether the pool may destroy idle items"));
    // The three settings above are registered both as Saved and as Field; inited, which is
    // run-time state, is a Field only.
    type.Field("inited", &LoopScrollTemplateSource::inited, engine::Says("true once the pool is made"));
  }
};

// The interface through which items are bound to data. Only ProvideData must be implemented; the
// other methods do nothing by default, so a caller can treat sources that send at once and sources
// that gather alike.
class LoopScrollDataSource {
 public:
  using ItemListener = engine::Callback<void(engine::SceneObject*, int)>;
  using BatchListener = engine::Callback<void(std::vector<int>, std::vector<engine::SceneObject*>)>;

  virtual ~LoopScrollDataSource() = default;
  virtual void ProvideData(engine::SceneObject* item, int index) = 0;
  virtual void ProvideDatasRefresh() {}
  virtual void AddListener(ItemListener) {}
  // Of the sources in this header only LoopScrollCallLua keeps this listener; the others ignore
  // it.
  virtual void AddListener2(BatchListener) {}

  static void Describe(auto& type) {
    type.Named("LoopScrollDataSource");
    type.Method("ProvideData", &LoopScrollDataSource::ProvideData,
                engine::Says("item, index", "binds an item to a data index"));
    type.Method("ProvideDatasRefresh", &LoopScrollDataSource::ProvideDatasRefresh,
                engine::Says("", "tells that the items in view were bound again"));
  }
};

// Gathers bindings in two parallel lists: ProvideData adds one entry to each, so entry i of indexs
// belongs to entry i of trans. Binding index 4 to item a and then 5 to b gives {4, 5} and {a, b},
// which ProvideDatasRefresh hands over in one call.
class LoopScrollCallLua : public LoopScrollDataSource {
 public:
  void ProvideData(engine::SceneObject* item, int index) override;
  void ProvideDatasRefresh() override;
  // Holds one listener: a later call replaces the earlier one, and bindings already gathered go to
  // the new one.
  void AddListener2(BatchListener listener) override { listener2 = std::move(listener); }
  // Counts the bindings gathered since the last refresh; an index bound twice counts twice.
  size_t pending() const { return indexs.size(); }

  static std::shared_ptr<LoopScrollDataSource> Make() { return std::make_shared<LoopScrollCallLua>(); }
  static void Describe(auto& type) {
    type.Named("LoopScrollCallLua");
    type.Base(engine::of<LoopScrollDataSource>);
    type.Constructor(&LoopScrollCallLua::Make,
                     engine::Says("", "a data source that calls the scripts' listeners"));
  }

 private:
  std::vector<int> indexs;
  // Plain pointers that own nothing, null where an index was given without an item. The items must
  // stay alive until the refresh.
  std::vector<engine::SceneObject*> trans;
  BatchListener listener2;
};

// Sends "ScrollCellIndex" with the index to the item's components.
class LoopScrollSendIndexSource : public LoopScrollDataSource {
 public:
  void ProvideData(engine::SceneObject* item, int index) override;
  // Callers share one object, made on first use; the class has no fields, so they cannot disturb
  // each other through it.
  static std::shared_ptr<LoopScrollDataSource> Instance();
  static void Describe(auto& type) {
    type.Named("LoopScrollSendIndexSource");
    type.Base(engine::of<LoopScrollDataSource>);
    type.StaticProperty(
        "Instance", &LoopScrollSendIndexSource::Instance,
        engine::Says(
            "the shared data source that sends \"ScrollCellIndex\" with the index to the item's components"));
  }
};

// Sends "ScrollCellContent" with objectsToFill[index] to the item's components.
class LoopScrollArraySource : public LoopScrollDataSource {
 public:
  // Takes the list by value and moves it in, so later changes to the caller's list are not seen.
  explicit LoopScrollArraySource(std::vector<engine::MessageValue> objects)
      : objectsToFill(std::move(objects)) {}
  void ProvideData(engine::SceneObject* item, int index) override;
  static std::shared_ptr<LoopScrollDataSource> Make(std::vector<engine::MessageValue> objects) {
    return std::make_shared<LoopScrollArraySource>(std::move(objects));
  }
  static void Describe(auto& type) {
    type.Named("LoopScrollArraySource");
    type.Base(engine::of<LoopScrollDataSource>);
    type.Constructor(&LoopScrollArraySource::Make, engine::Says("", "a data source over a list"));
  }

 private:
  std::vector<engine::MessageValue> objectsToFill;
};

}  // namespace ormo::ui
