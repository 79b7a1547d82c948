/*
 * Switches the arrows just before the base drop-down creates or destroys its list.
 */
#include "ui/input/ui_dropdown.h"

namespace ormo::ui {

void UIDropdown::ShowArrows(bool open) {
  const auto show = [this](const char* name, bool shown) {
    engine::Transform* arrow = transform().Find(name);
    if (arrow && !arrow->sceneObject().destroyed()) arrow->sceneObject().SetActive(shown);
  };
  show(kClosedArrow, !open);
  show(kOpenArrow, open);
}

engine::SceneObject* UIDropdown::CreateDropdownList(engine::SceneObject& from) {
  ShowArrows(true);
  return Dropdown::CreateDropdownList(from);
}

void UIDropdown::DestroyDropdownList(engine::SceneObject* list) {
  ShowArrows(false);
  Dropdown::DestroyDropdownList(list);
}

void UIDropdown::OnDestroy() {
  // Has to come before the base teardown, so that the list is closed while the drop-down has not
  // yet been taken down.
  Hide();
  Dropdown::OnDestroy();
}

}  // namespace ormo::ui
