// MiscFunc: hides or shows whole UI subtrees by moving them between the layers "UI" and "UIHide" (the UI
// camera draws only the first), which costs no activation hooks, and sets render queues of UI materials.
// Static; main thread only.
#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace ormo::ui {

class MiscFunc {
 public:
  static void Initialize() {}
  // Nodes in `listIgnore` are switched on or off instead, and their subtrees are left alone.
  static void SetUIActiveByLayer(engine::SceneObject* goRoot, bool bActive,
                                 const std::vector<engine::SceneObject*>& listIgnore);
  static void SetUIRenderQueue(engine::SceneObject* goRoot, int iQueue, bool bModifyChild);

  static void Describe(auto& type) {
    type.Named("MiscFunc");
    type.Static("Initialize", &MiscFunc::Initialize);
    type.Static("SetUIActiveByLayer", &MiscFunc::SetUIActiveByLayer);
    type.Static("SetUIRenderQueue", &MiscFunc::SetUIRenderQueue);
  }
};

}  // namespace ormo::ui
