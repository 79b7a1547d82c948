// TestRunUI: a development component for viewing UI poses. On creation it puts the canvas of its object (or
// the first canvas of the scene) in front of the main camera and matches its scaler to the screen's width or
// height by the design aspect; started with isDebug it loads the "Loading" scene; its "Play" button steps
// through the poses "Pose_02" to "Pose_05" and back to "Pose_01" on its animator. Main thread only.
#pragma once

#include "engine/animation/animator.h"
#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/immediate/gui.h"

namespace ormo::app {

class TestRunUI final : public engine::ImmediateGuiComponent {
 public:
  static constexpr int kPoses = 5;

  bool isDebug = false;
  engine::Handle<engine::SceneObject> canvasGo;
  engine::Handle<engine::Animator> mAnimation;
  int index = 1;

  // 0 (match the width) when the screen is no wider than the design, else 1.
  static float MatchFor(int screenWidth, int screenHeight);

  void Awake() override;
  void Start() override;
  void OnDrawGui() override;

  static void Describe(auto& type) {
    type.Named("TestRunUI");
    type.Base(engine::of<engine::ImmediateGuiComponent>);
    type.Saved("isDebug", &TestRunUI::isDebug, engine::Says("loads the scene \"Loading\" when it starts"));
    type.Saved("canvasGo", &TestRunUI::canvasGo, engine::Says("the canvas object it sets up"));
    type.Saved("mAnimation", &TestRunUI::mAnimation, engine::Says("an animation player for the test screen"));
  }
};

}  // namespace ormo::app
