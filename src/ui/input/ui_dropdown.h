// UIDropdown: a drop-down whose arrow turns while its list is open: of its two children "Arrow" and
// "Arrow1", the first shows while the list is closed and the second while it is open. A missing arrow is
// skipped. Main thread only.
#pragma once

#include "engine/ui/controls/dropdown.h"

namespace ormo::ui {

class UIDropdown : public engine::Dropdown {
 public:
  static constexpr const char* kClosedArrow = "Arrow";
  static constexpr const char* kOpenArrow = "Arrow1";

  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("UIDropdown");
    type.Base(engine::of<engine::Dropdown>);
  }

 protected:
  engine::SceneObject* CreateDropdownList(engine::SceneObject& from) override;
  void DestroyDropdownList(engine::SceneObject* list) override;

 private:
  void ShowArrows(bool open);
};

}  // namespace ormo::ui
