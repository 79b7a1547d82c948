#include "ui/widgets/ui_manager.h"

#include <string>

#include "engine/scene/scene_object.h"

namespace ormo::ui {

void UIManager::DestroyRoots() {
  for (std::string_view name : kRootNames)
    // Roots only: the boot object's own UI camera and UI root share two of the names and stay.
    if (engine::SceneObject* root = engine::SceneObject::Find("/" + std::string(name)))
      engine::DestroyImmediate(root);
}

}  // namespace ormo::ui
