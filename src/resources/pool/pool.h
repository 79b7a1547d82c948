// One named pool of scene-object instances made from one template instance: a stack of idle instances under
// the pool's root object, grown by one object or by doubling before it would hand out its last idle one,
// and pre-filled over several frames at five copies per frame. A process-wide registry maps every pooled
// instance to its record.
//
// Instances may be destroyed from outside at any time: the pool skips dead ones. A pool's fill routine
// ends with the pool. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::resources {

enum class PoolInflationType { INCREMENT = 0, DOUBLE = 1 };

struct PoolObject {
  std::string poolName;
  bool isPooled = false;     // idle in its pool's stack
  bool isSetActive = false;  // deactivated while idle
  engine::Handle<engine::SceneObject> sceneObject;
  int delay = 0;  // frames left before a delayed return completes
};
using PoolObjectPtr = std::shared_ptr<PoolObject>;

class Pool {
 public:
  static constexpr int size = 100;           // spare records kept at most
  static constexpr int kCopiesPerFrame = 5;  // of the initial fill

  // `templateInstance` becomes the first idle instance; the fill routine runs on `host`.
  Pool(std::string poolName, engine::SceneObject* templateInstance, engine::Transform* rootParent,
       int initialCount, PoolInflationType type, bool isSetActive, bool canDestroy, engine::Component* host);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void AddObjectToPool(const PoolObjectPtr& record);
  // Makes n copies of the instance on top of the stack.
  void PopulatePool(int n);
  PoolObjectPtr NextAvailableObject(bool autoActive);
  void ReturnObjectToPool(const PoolObjectPtr& record);
  // Destroys the idle instances with the root and gives the template's asset reference back; instances out
  // of the pool live on.
  void DestroyPool();
  // Destroys idle instances above maxCount (at least half of them in a pool that may be destroyed).
  void ReleasePool(int maxCount);

  float GetLastTime() const { return lastUsedTime; }
  bool NotInUsed(float time) const { return objectsInUse <= 0 && lastReturnTime < time; }
  bool CanDestroy() const { return canDestroy; }
  int IdleCount() const { return static_cast<int>(availableObjStack.size()); }
  int InUse() const { return objectsInUse; }
  engine::SceneObject* Root() const { return rootObj.get(); }

  // The record of a pooled instance, or null.
  static PoolObjectPtr GetPoolObject(engine::SceneObject* obj);
  // Drops the registry entries of destroyed instances, keeping their records as spares.
  static void Recycle();

  std::vector<PoolObjectPtr> availableObjStack;
  engine::Handle<engine::SceneObject> rootObj;
  float lastUsedTime = -1;
  float lastReturnTime = -1;
  PoolInflationType inflationType = PoolInflationType::INCREMENT;
  std::string poolName;
  int objectsInUse = 0;  // may fall below 0; readers take it as at least 0
  bool canDestroy = true;
  int initialCount = 0;

 private:
  static engine::Routine InitPopulatePool(Pool* pool, std::shared_ptr<bool> alive, int count);
  // A new record for a copy of the source's instance, pooled at once.
  void AddCopy(const PoolObject& source);
  static PoolObjectPtr SpareRecord();
  // Drops dead instances from the top of the stack.
  void DropDead();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ormo::resources
