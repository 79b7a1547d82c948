/*
 * Awake prepares a canvas for the main camera, Start may then load another scene, and the button
 * drawn in OnDrawGui steps the animator through its poses.
 */
#include "app/dev/test_run_ui.h"

#include <string>

#include "core/world/base_predefine.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace ormo::app {

float TestRunUI::MatchFor(int screenWidth, int screenHeight) {
  // Divided as doubles, because 1920 / 1080 in integers would be 1.
  const double screen = static_cast<double>(screenWidth) / static_cast<double>(screenHeight);
  const double design = static_cast<double>(core::BASE_PREDEFINE::REF_DESIGN_WIDTH()) /
                        static_cast<double>(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT());
  // With a 1920 x 1080 design (1.78), a 1024 x 768 screen (1.33) gives 0 and a 2400 x 1080 screen
  // (2.22) gives 1.
  return screen <= design ? 0.f : 1.f;
}

void TestRunUI::Awake() {
  auto* canvas = sceneObject().GetComponent<engine::Canvas>();
  if (!canvas) canvas = engine::FindComponentOfClass<engine::Canvas>();
  if (!canvas) return;
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(engine::Camera::main());
  canvas->SetSortingOrder(0);
  canvas->additionalShaderChannels = 0;
  if (auto* scaler = canvas->sceneObject().GetComponent<engine::CanvasScaler>())
    scaler->widthOrHeightMatch = MatchFor(engine::Screen::width(), engine::Screen::height());
}

void TestRunUI::Start() {
  if (isDebug) engine::SceneManager::LoadScene("Loading");
}

void TestRunUI::OnDrawGui() {
  if (!engine::GUI::Button({50, 50, 100, 100}, "Play")) return;
  // Steps before playing, so index names the pose last asked for; it advances even without an
  // animator.
  index = index >= kPoses ? 1 : index + 1;
  if (engine::Animator* animator = mAnimation.get()) animator->PlayByName("Pose_0" + std::to_string(index));
}

}  // namespace ormo::app
