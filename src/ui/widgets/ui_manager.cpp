#include "ui/widgets/ui_manager.h"

#include "engine/scene/scene_object.h"

namespace ormo::ui {

void UIManager::DestroyRoots() {
  for (std::string_view name : kRootNames)
    if (engine::SceneObject* root = engine::SceneObject::Find(name)) engine::DestroyImmediate(root);
}

}  // namespace ormo::ui
