// The splash: the picture shown while the client starts and while it restarts, and how it fits the screen.
// The start-up sequence shows it on the boot object; a restart shows the one of the "Loading" scene.
// Main thread only.
#pragma once

#include <string>

namespace ormo::engine {
class Texture;
}

namespace ormo::app {

// The scene that a restart shows while the managers restart.
inline constexpr const char* kLoadingScene = "Loading";

class Splash {
 public:
  // The canvas scaler's width-or-height match: 0 (match width) when the screen is narrower than the design
  // resolution, else 1 (match height).
  static float MatchFor(int screenWidth, int screenHeight);

  // The picture at `path`, unwrapped when the key registry says it is stored wrapped; null when it cannot
  // be read or decoded. The texture starts at the design size and takes the picture's.
  static engine::Texture* LoadPicture(const std::string& path);

  // Shows the splash of the "Loading" scene's "Main Object", when it has one.
  static void ShowLoading();
};

}  // namespace ormo::app
