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
  // Makes the "Loading" scene loadable by name: "Main Object" with "Splash/RawImage".
  static void RegisterLoadingScene();
};

}  // namespace ormo::app
