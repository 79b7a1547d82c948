#include "app/profile/fps_info.h"

#include <fmt/format.h>

#include "app/profile/profile_manager.h"
#include "engine/device/screen.h"

namespace ormo::app {

void FpsInfo::Awake() {
  style.fontSize = kFontSize;
  style.fontStyle = engine::kStyleBold;
}

// Placed once, when it first becomes active.
void FpsInfo::OnEnable() {
  ImmediateGuiComponent::OnEnable();
  if (placed_) return;
  placed_ = true;
  const int left = engine::Screen::width() / 2 - 100;  // a whole pixel, so the text stays crisp
  rect = {static_cast<float>(left), 10, 100, 100};
}

void FpsInfo::OnDrawGui() {
  engine::GUI::Label(rect, fmt::format("Fps : {}", ProfileManager::Instance().GetFps()), style);
}

}  // namespace ormo::app
