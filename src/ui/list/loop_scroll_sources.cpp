/*
 * Takes items from the object pools and passes on each binding of an item to a data index.
 * LoopScrollCallLua only gathers in ProvideData, so ProvideDatasRefresh must follow to deliver the
 * batch; the other two sources send a message to the item at once. A template source needs its
 * callbacks set before GetObject runs.
 */
#include "ui/list/loop_scroll_sources.h"

#include "engine/base/global.h"

namespace ormo::ui {

engine::SceneObject* LoopScrollTemplateSource::GetObject(bool setActive) {
  if (!inited) {
    mInitSceneObjectPoolEvent(templateName, poolSize, kInflationIncrement, setActive, canDestory, nullptr);
    inited = true;
  }
  return mGetSceneObjectEvent(templateName, false, 1, setActive, false);
}

void LoopScrollTemplateSource::ReturnObject(engine::SceneObject* item, bool immediately) {
  mReturnSceneObjectEvent(item, immediately);
}

void LoopScrollCallLua::ProvideData(engine::SceneObject* item, int index) {
  indexs.push_back(index);
  trans.push_back(item);
}

void LoopScrollCallLua::ProvideDatasRefresh() {
  if (listener2 && !indexs.empty() && indexs.size() == trans.size()) {
    // The script reads the lists during the call; a refill inside it starts lists of its own.
    std::vector<int> indices = std::move(indexs);
    std::vector<engine::SceneObject*> items = std::move(trans);
    // A moved-from vector has no guaranteed content; clearing makes both lists surely empty before
    // the script may refill them.
    indexs.clear();
    trans.clear();
    listener2(std::move(indices), std::move(items));
    return;
  }
  // Without a listener the gathered batch is dropped, so it is not carried into the next one.
  indexs.clear();
  trans.clear();
}

std::shared_ptr<LoopScrollDataSource> LoopScrollSendIndexSource::Instance() {
  static Global<std::shared_ptr<LoopScrollDataSource>> instance;
  if (!*instance) *instance = std::make_shared<LoopScrollSendIndexSource>();
  return *instance;
}

// A leaving index comes without an item: nothing to tell.
void LoopScrollSendIndexSource::ProvideData(engine::SceneObject* item, int index) {
  if (item) item->SendMessage("ScrollCellIndex", double(index));
}

void LoopScrollArraySource::ProvideData(engine::SceneObject* item, int index) {
  // With three objects, index 2 sends the last one, while 3 and -1 send nothing.
  if (item && index >= 0 && size_t(index) < objectsToFill.size())
    item->SendMessage("ScrollCellContent", objectsToFill[size_t(index)]);
}

}  // namespace ormo::ui
