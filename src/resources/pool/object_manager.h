// Named pools of scene-object instances (effects, list items, markers): an instance is asked for by pool
// name, which is its template's asset path, and given back at once or after delayFrame frames. Pools are
// made on demand from a synchronous or asynchronous template load, trimmed by the memory policy and
// destroyed on restart and at shutdown.
//
// A delayed return parks the instance until its count runs out; an instance in that state is handed out
// again before the pool is asked. An instance is in one place at a time: an immediate return takes it out
// of the delayed set, and a delayed return of an idle instance is ignored.
//
// Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "resources/pool/pool.h"

namespace ormo::resources {

struct CallbackInfo {
  engine::Callback<void(engine::SceneObject*)> callback;
  bool autoActive = true;
};

class ObjectManager : public core::BaseManager<ObjectManager> {
 public:
  using SceneObjectCallback = engine::Callback<void(engine::SceneObject*)>;
  static constexpr int delayFrame = 20;
  static constexpr const char* kUnknownPool = "Unknown";

  // The app driver's component: pools hang under its object and fill on its routines.
  using HostSource = engine::Callback<engine::Component*()>;
  static void SetHostSource(HostSource source);

  ObjectManager() = default;
  ObjectManager(const ObjectManager&) = delete;
  ObjectManager& operator=(const ObjectManager&) = delete;

  void Init() override;
  void NewUpdate() override;
  void Restart() override { DestroySceneObject(0, true); }
  void Destroy() override { DestroySceneObject(0, true); }

  void InitSceneObjectPool(const std::string& poolName, int size,
                           PoolInflationType type = PoolInflationType::DOUBLE, bool setActive = true,
                           bool canDestroy = true, engine::SceneObject* templateInstance = nullptr);
  engine::SceneObject* GetSceneObject(const std::string& poolName, bool autoActive = true, int autoCreate = 1,
                                      bool setActive = true, bool canDestroy = true);
  void GetSceneObjectAsync(const std::string& poolName, SceneObjectCallback callback = nullptr,
                           bool autoActive = true, int autoCreate = 1, bool setActive = true,
                           bool canDestroy = true);
  void ReturnSceneObject(engine::SceneObject* obj, bool immediately = false);
  void ReturnTransform(engine::Transform* transform);
  void DestroySceneObject(float time, bool force = false);
  void ReleaseSceneObject(int seconds, int maxCount);
  void Recycle() { Pool::Recycle(); }

  static void InitSceneObjectPoolAction(const std::string& poolName, int size,
                                        PoolInflationType type = PoolInflationType::DOUBLE,
                                        bool setActive = true, bool canDestroy = true,
                                        engine::SceneObject* templateInstance = nullptr);
  static engine::SceneObject* GetSceneObjectAction(const std::string& poolName, bool autoActive = true,
                                                   int autoCreate = 1, bool setActive = true,
                                                   bool canDestroy = true);
  static void ReturnSceneObjectAction(engine::SceneObject* obj, bool immediately = false);

  static CallbackInfo NewCallbackInfo() { return {}; }
  int AddAsyncCallback(const std::string& path, CallbackInfo info);
  void StartAsyncCallback(const std::string& path);
  void ResetAttri(const std::string& poolName, engine::SceneObject* obj);
  void ImplReturnSceneObject(engine::SceneObject* obj);

  Pool* FindPool(const std::string& poolName) const;
  // Objects waiting for a delayed return to that pool.
  int PendingCount(const std::string& poolName) const;

  static void Describe(auto& type);

 private:
  // Instances waiting for their delayed return, in order of return, each once.
  struct PendingSet {
    std::deque<engine::Handle<engine::SceneObject>> order;
    std::unordered_set<uint64_t> members;
    bool Add(engine::SceneObject* obj);
    engine::SceneObject* TakeFirst();  // the first, alive or not (null when dead)
    bool Remove(engine::SceneObject* obj);
    bool empty() const { return order.empty(); }
  };

  engine::SceneObject* TakePending(const std::string& poolName);
  void CompleteAsync(const std::string& name, int autoCreate, bool setActive, bool canDestroy,
                     engine::SceneObject* instance);

  std::unordered_map<std::string, std::unique_ptr<Pool>> sceneObjectPoolDict;
  std::vector<std::string> releaseList;
  engine::Handle<engine::SceneObject> sceneObjectParent;
  std::unordered_map<std::string, std::vector<CallbackInfo>> asyncCallback;
  engine::Handle<engine::Transform> trsPendingReturnParent;
  std::unordered_map<std::string, PendingSet> pendingReturnDict;
  engine::Handle<engine::Component> host_;
};

void ObjectManager::Describe(auto& type) {
  using engine::Defaults;
  using O = ObjectManager;
  constexpr auto kDouble = PoolInflationType::DOUBLE;
  type.Named("ObjectManager");
  type.StaticProperty(
      "Instance", +[] { return &Instance(); }, engine::Says("the one pool manager, made on first use"));
  type.Enum("PoolInflationType", {{"INCREMENT", PoolInflationType::INCREMENT}, {"DOUBLE", kDouble}},
            engine::Says("how an empty pool grows: by one (INCREMENT) or doubling (DOUBLE)"));
  type.Method("InitSceneObjectPool", &O::InitSceneObjectPool,
              Defaults(kDouble, true, true, static_cast<engine::SceneObject*>(nullptr)),
              engine::Says("poolName, size, type, setActive, canDestroy, templateInstance",
                           "makes the pool of instances of a template, once per name"));
  type.Method(
      "GetSceneObject", &O::GetSceneObject, Defaults(true, 1, true, true),
      engine::Says("poolName, autoActive, autoCreate, setActive, canDestroy",
                   "an instance from the named pool, making the pool on demand; nil when none can be had"));
  type.Method(
      "GetSceneObjectAsync", &O::GetSceneObjectAsync, Defaults(SceneObjectCallback(), true, 1, true, true),
      engine::Says("poolName, callback, autoActive, autoCreate, setActive, canDestroy",
                   "an instance through callback(object), loading the template over frames when needed"));
  type.Method(
      "ReturnSceneObject", &O::ReturnSceneObject, Defaults(false),
      engine::Says("obj, immediately", "puts the instance back into its pool, now or a few frames later"));
  type.Method("ReturnTransform", &O::ReturnTransform,
              engine::Says("transform", "detaches the node and puts its object back into its pool"));
  type.Method("DestroySceneObject", &O::DestroySceneObject, Defaults(false),
              engine::Says("time, force", "destroys idle instances older than time seconds"));
  type.Method("ReleaseSceneObject", &O::ReleaseSceneObject,
              engine::Says("seconds, maxCount", "releases up to maxCount instances idle for seconds"));
  type.Method("Recycle", &O::Recycle, engine::Says("", "lets every pool take back what it lent"));
  type.Static("InitSceneObjectPoolAction", &O::InitSceneObjectPoolAction,
              Defaults(kDouble, true, true, static_cast<engine::SceneObject*>(nullptr)),
              engine::Says("poolName, size, type, setActive, canDestroy, templateInstance",
                           "InitSceneObjectPool on the one manager"));
  type.Static("GetSceneObjectAction", &O::GetSceneObjectAction, Defaults(true, 1, true, true),
              engine::Says("poolName, autoActive, autoCreate, setActive, canDestroy",
                           "GetSceneObject on the one manager"));
  type.Static("ReturnSceneObjectAction", &O::ReturnSceneObjectAction, Defaults(false),
              engine::Says("obj, immediately", "ReturnSceneObject on the one manager"));
}

}  // namespace ormo::resources
