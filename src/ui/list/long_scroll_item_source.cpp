/*
 * Hands out list items by data index and copies the template only when an index has no live item.
 * GetObject goes through Init to the slot map, and a miss leads to CreateObject. Parking changes
 * an item's parent and mark but leaves its slot, so the next request finds the same object. A
 * template copy has to be set before the first GetObject, since Init refuses to build the pool
 * node without one.
 */
#include "ui/list/long_scroll_item_source.h"

#include <algorithm>

#include "engine/object/object.h"
#include "engine/scene/transform.h"

namespace ormo::ui {

bool LongScrollItemSource::Init() {
  if (inited) return true;
  if (!templateSource) return false;
  engine::SceneObject* node = engine::SceneObject::Create(poolName + "Pool");
  engine::SurviveSceneLoads(node);
  node->SetActive(false);
  pool = node;
  objList.clear();
  inited = true;
  return true;
}

engine::SceneObject* LongScrollItemSource::Slot(int index) const {
  // A slot whose handle yields null reads like a missing slot, so the callers make that item anew.
  auto found = objList.find(index);
  return found == objList.end() ? nullptr : found->second.get();
}

engine::SceneObject* LongScrollItemSource::GetObject(int index) {
  if (index < 0 || !Init()) return nullptr;
  if (engine::SceneObject* item = Slot(index)) {
    if (auto* mark = item->GetComponent<PoolObject>()) mark->isPooled = false;
    return item;
  }
  return CreateObject(index, false);
}

engine::SceneObject* LongScrollItemSource::CreateObject(int index, bool pooled) {
  engine::SceneObject* source = templateSource.get();
  if (index < 0 || !source) return nullptr;
  auto* item = static_cast<engine::SceneObject*>(engine::Instantiate(source));
  auto* mark = item->GetComponent<PoolObject>();
  if (!mark) mark = item->AddComponent<PoolObject>();
  mark->index = index;
  mark->isPooled = pooled;
  mark->poolName = poolName;
  // The slot is filled before the callback runs, so a callback that asks for this index gets this
  // item and not a second copy.
  objList[index] = item;
  // The callback may touch the list again (even reset this cache): it runs last and on a copy of itself.
  if (LongScrollRectGoCreater creater = g) creater(item, index);
  return engine::Handle<engine::SceneObject>(item).get();
}

void LongScrollItemSource::ReturnObject(engine::SceneObject* item) {
  if (!item) return;
  if (engine::SceneObject* node = pool.get()) {
    item->transform().SetParent(&node->transform(), false);
    if (auto* mark = item->GetComponent<PoolObject>()) mark->isPooled = true;
    return;
  }
  // Out of the content at once, so that whoever empties it sees it go now, not at the end of the frame.
  item->transform().SetParent(nullptr, false);
  engine::Destroy(item);
}

engine::SceneObject* LongScrollItemSource::GetItemAtIndex(int index) {
  // Never runs Init itself, so it answers null until GetObject has done so. With a poolSize of 50
  // the last index served is 49.
  if (index < 0 || index >= poolSize || !inited) return nullptr;
  if (engine::SceneObject* item = Slot(index)) return item;
  return CreateObject(index, true);
}

void LongScrollItemSource::ResetItemSource() {
  if (!inited) return;
  inited = false;
  if (engine::SceneObject* node = pool.get()) engine::Destroy(node);
  pool = nullptr;
  objList.clear();
}

void LongScrollItemSource::ClearPool() {
  engine::SceneObject* node = pool.get();
  if (!node) return;
  // Works on a copy of the child list, because destroying a child may change the node's own list
  // during the walk.
  const std::vector<engine::Transform*> parked = node->transform().children();
  for (auto it = parked.rbegin(); it != parked.rend(); ++it) engine::Destroy(&(*it)->sceneObject());
}

void LongScrollItemSource::SetTemplateSource(engine::SceneObject* source) {
  if (!source) return;
  // The copy has to be taken before the source is destroyed; the caller's pointer is of no use
  // afterwards.
  auto* copy = static_cast<engine::SceneObject*>(engine::Instantiate(source));
  engine::SurviveSceneLoads(copy);
  engine::Destroy(source);
  copy->set_name(poolName + "TemplateSource");
  copy->SetActive(false);
  templateSource = copy;
}

void LongScrollItemSource::Destroy() {
  if (engine::SceneObject* copy = templateSource.get()) engine::Destroy(copy);
  templateSource = nullptr;
}

}  // namespace ormo::ui
