// The program's own scenes: the splash on the boot object, and the "Loading" scene that a restart shows.
// Both are part of the program, so the client can start, repair and restart with nothing in its package.
// Main thread only.
#pragma once

namespace ormo::engine {
class SceneObject;
}

namespace ormo::app {

class BootScene {
 public:
  // Puts "Splash" (hidden until the start-up shows it) with "RawImage", "ProgressBar" and "BtnFix" under
  // the boot object.
  static void AddSplash(engine::SceneObject& boot);
  // Puts the UI camera "UICamera" (drawing the UI layer after the scene) and the UI root "UIRoot" (a canvas
  // seen by that camera, scaled to the design resolution) under the boot object, where the app driver and
  // the reduced-resolution renderer look for them.
  static void AddUi(engine::SceneObject& boot);
  // Makes the "Loading" scene loadable by name: "Main Object" with "Splash/RawImage".
  static void RegisterLoadingScene();
};

}  // namespace ormo::app
