// The splash: the picture shown while the client starts and while it restarts, laid over the whole screen
// by its own canvas. The start-up sequence shows the one on the boot object, with a progress bar and the
// repair button; a restart shows the one of the "Loading" scene. Main thread only.
#pragma once

#include <string>

#include "engine/routine/routine.h"

namespace ormo::engine {
class CanvasScaler;
class RawImage;
class SceneObject;
class Texture;
}  // namespace ormo::engine

namespace ormo::app {

// The scene that a restart shows while the managers restart.
inline constexpr const char* kLoadingScene = "Loading";

class Splash {
 public:
  // White at this alpha while the picture is put in place, so that a frame without it shows nothing.
  static constexpr float kHiddenAlpha = 0.01f;
  // Alpha per frame while a splash fades out.
  static constexpr float kFadeStep = 0.06f;

  // The canvas scaler's width-or-height match: 0 (match width) when the screen is narrower than the design
  // resolution, else 1 (match height).
  static float MatchFor(int screenWidth, int screenHeight);
  // Sets the scaler's match for the current screen.
  static void FitToScreen(engine::CanvasScaler& scaler);

  // The picture at `path`, unwrapped when the key registry says it is stored wrapped; null when it cannot
  // be read or decoded. The texture starts at the design size and takes the picture's.
  static engine::Texture* LoadPicture(const std::string& path);

  // Makes `splash` a screen-wide canvas scaled to the design resolution, and `picture` cover it.
  static void Lay(engine::SceneObject& splash, engine::RawImage& picture);

  // Shows the splash of the "Loading" scene's "Main Object", when it has one.
  static void ShowLoading();
  // Fades the "Loading" scene's splash out by `step` each frame, then hides it: the restarted scripts may
  // build their world in that scene, and nothing else would take the splash away.
  static engine::Routine FadeOutLoading(float step);
};

}  // namespace ormo::app
