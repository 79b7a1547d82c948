// UIManager: the manager of the frame loop that clears the UI's root objects when the game restarts or shuts
// down, so that the restarted scripts build their screens afresh. Created by the app driver; main thread
// only.
#pragma once

#include <array>
#include <string_view>

#include "core/manager.h"

namespace ormo::ui {

class UIManager : public core::BaseManager<UIManager> {
 public:
  static constexpr std::array<std::string_view, 5> kRootNames = {"UIRoot", "MainCamera", "UICamera",
                                                                 "EventSystem", "UI3DRoot"};

  void Init() override {}
  void NewUpdate() override {}
  void Restart() override { DestroyRoots(); }
  void Destroy() override { DestroyRoots(); }

  static void Describe(auto& type) { type.Named("UIManager"); }

 private:
  static void DestroyRoots();
};

}  // namespace ormo::ui
