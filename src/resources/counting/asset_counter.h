// Instantiate and destroy with counting: an instance made here retains, through its AssetRefComponent
// components, the usage tokens of the assets they name, and destroying it gives them back as its components
// go. Destruction after a delay waits for the per-frame step, which whoever wants counted instances calls.
//
// Main thread only.
#pragma once

#include <deque>
#include <string>

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::resources {

class AssetCounter {
 public:
  struct DelayDecInfo {
    engine::Handle<engine::Object> kObj;
    float recTime = 0;    // engine seconds of the request
    float delayTime = 0;  // seconds to wait
  };

  static void SetRefEnable(bool enable);
  static bool RefEnabled();
  static void NewUpdate() { DealDelayRef(); }

  static engine::Object* Instantiate(engine::Object* source);
  static engine::Object* Instantiate(engine::Object* source, engine::Transform* parent,
                                     bool instantiateInWorldSpace = false);
  static engine::Object* Instantiate(engine::Object* source, const Vector3& position,
                                     const Quaternion& rotation);
  static engine::Object* Instantiate(engine::Object* source, const Vector3& position,
                                     const Quaternion& rotation, engine::Transform* parent);
  // The same forms for a scene object or a component, answering the copy as that type.
  template <class T, class... Args>
  requires(std::is_base_of_v<engine::Component, T> ||
           std::is_same_v<T, engine::SceneObject>) static T* Instantiate(T* source, Args&&... args) {
    return dynamic_cast<T*>(Instantiate(static_cast<engine::Object*>(source), std::forward<Args>(args)...));
  }
  static engine::Object* InstantiateWithAsset(engine::Object* source, const std::string& assetPath);

  static void AddRef(engine::Object* obj);
  static void AddRefWithAsset(engine::Object* obj, const std::string& assetPath);

  static void Destroy(engine::Object* obj, float t = 0) { DecRef(obj, t); }
  static void DestroyImmediate(engine::Object* obj, bool allowDestroyingAssets = false);
  static void DecRef(engine::Object* obj, float fDelayTime);
  static void Restart();

  // Destructions waiting for their time.
  static size_t PendingCount();

  static void Describe(auto& type) {
    using engine::Object;
    using engine::Transform;
    type.Named("AssetCounter");
    type.Static("SetRefEnable", &AssetCounter::SetRefEnable,
                engine::Says("enable", "switches the counting of instances' asset tokens"));
    type.Static("NewUpdate", &AssetCounter::NewUpdate,
                engine::Says("", "the frame step: deals with the delayed destroys"));
    type.Static("Instantiate", static_cast<Object* (*)(Object*)>(&AssetCounter::Instantiate),
                engine::Says("source",
                             "copies source (under parent, or at a position and rotation) and retains the "
                             "tokens of its asset components"));
    type.Static("Instantiate",
                static_cast<Object* (*)(Object*, Transform*, bool)>(&AssetCounter::Instantiate),
                engine::Defaults(false),
                engine::Says("source, parent, worldPositionStays",
                             "copies source (under parent, or at a position and rotation) and retains the "
                             "tokens of its asset components"));
    type.Static(
        "Instantiate",
        static_cast<Object* (*)(Object*, const Vector3&, const Quaternion&)>(&AssetCounter::Instantiate),
        engine::Says("source, position, rotation",
                     "copies source (under parent, or at a position and rotation) and retains the tokens of "
                     "its asset components"));
    type.Static("Instantiate",
                static_cast<Object* (*)(Object*, const Vector3&, const Quaternion&, Transform*)>(
                    &AssetCounter::Instantiate),
                engine::Says("source, position, rotation, parent",
                             "copies source (under parent, or at a position and rotation) and retains the "
                             "tokens of its asset components"));
    type.Static(
        "InstantiateWithAsset", &AssetCounter::InstantiateWithAsset,
        engine::Says("source, assetPath", "copies source and has the copy hold the token of assetPath"));
    type.Static("AddRef", &AssetCounter::AddRef,
                engine::Says("obj", "retains the tokens of the object's asset components"));
    type.Static("AddRefWithAsset", &AssetCounter::AddRefWithAsset,
                engine::Says("obj, assetPath", "has the object hold the token of assetPath"));
    type.Static(
        "Destroy", &AssetCounter::Destroy, engine::Defaults(0.f),
        engine::Says("obj, t", "destroys the object after t seconds; its components give their tokens back"));
    type.Static("DestroyImmediate", &AssetCounter::DestroyImmediate, engine::Defaults(false),
                engine::Says("obj, allowDestroyingAssets",
                             "destroys the object at once; its components give their tokens back"));
    type.Static("DecRef", &AssetCounter::DecRef,
                engine::Says("obj, fDelayTime", "destroys the object after fDelayTime seconds"));
    type.Static("Restart", &AssetCounter::Restart, engine::Says("", "forgets the delayed destroys"));
  }

 private:
  static void CreateObj(engine::Object* obj);
  static void CreateObjWithAsset(engine::Object* obj, const std::string& assetPath);
  static void DealDestroy(engine::Object* obj, float delay);
  static void DealDelayRef();
  static void ImplDecRef(engine::Object* obj);
  // Copies a scene object for a parent that is not active in the hierarchy: counted before it joins.
  static engine::Object* CopyForInactiveParent(engine::Object* source, engine::Transform* parent,
                                               bool worldPositionStays, const Vector3* position,
                                               const Quaternion* rotation);
};

}  // namespace ormo::resources
