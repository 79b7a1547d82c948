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
    type.Static("Initialize", &MiscFunc::Initialize,
                engine::Says("", "makes the in-game console, unless one exists"));
    type.Static("SetUIActiveByLayer", &MiscFunc::SetUIActiveByLayer,
                engine::Says("goRoot, bActive, listIgnore",
                             "shows or hides a UI tree; the nodes in listIgnore are switched themselves and "
                             "their subtrees left alone"));
    type.Static("SetUIRenderQueue", &MiscFunc::SetUIRenderQueue,
                engine::Says("goRoot, iQueue, bModifyChild",
                             "sets the render queue of the UI's materials, below too when bModifyChild"));
  }
};

}  // namespace ormo::ui
