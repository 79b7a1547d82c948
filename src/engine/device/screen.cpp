/*
 * Holds the screen's settings in one shared State, which the setters write and the getters read
 * back. No call here reaches the window or the device: a setter only records a wish, for other
 * code to read. The one answer worked out on reading is the orientation, which combines the value
 * asked for with the four allow flags.
 */
#include "engine/device/screen.h"

#include <algorithm>

#include "engine/base/global.h"
#include "engine/device/window.h"

namespace ormo::engine {
namespace {

struct State {
  int width = Window::kHeadlessWidth;
  int height = Window::kHeadlessHeight;
  // No setter writes this field, so dpi() always answers kDefaultDpi.
  float dpi = Screen::kDefaultDpi;
  int sleep_timeout = Screen::kSystemSetting;
  ScreenOrientation orientation = ScreenOrientation::FollowDevice;
  bool portrait = true;
  bool portrait_upside_down = true;
  bool landscape_left = true;
  bool landscape_right = true;
  bool full_screen = true;
};
Global<State> state;

}  // namespace

int Screen::width() { return state->width; }
int Screen::height() { return state->height; }
void Screen::SetSize(int width, int height) {
  State& s = *state;
  // Both stay at least 1, so that a ratio of the two never divides by zero: SetSize(0, 750) stores
  // 1 x 750.
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
}
float Screen::dpi() { return state->dpi; }

int Screen::sleepTimeout() { return state->sleep_timeout; }
void Screen::SetSleepTimeout(int timeout) { state->sleep_timeout = timeout; }

ScreenOrientation Screen::orientation() {
  const State& s = *state;
  // A fixed orientation wins over the allow flags: after SetOrientation(Portrait) this reads
  // Portrait even when portrait is not allowed. The flags count only under FollowDevice.
  if (s.orientation != ScreenOrientation::FollowDevice) return s.orientation;
  if (s.landscape_left) return ScreenOrientation::LandscapeLeft;
  if (s.landscape_right) return ScreenOrientation::LandscapeRight;
  if (s.portrait) return ScreenOrientation::Portrait;
  if (s.portrait_upside_down) return ScreenOrientation::PortraitUpsideDown;
  return ScreenOrientation::LandscapeLeft;  // nothing allowed: the device stays as it is held
}
void Screen::SetOrientation(ScreenOrientation orientation) {
  // Unknown is what the device may report, not something to ask for.
  if (orientation != ScreenOrientation::Unknown) state->orientation = orientation;
}
bool Screen::allowPortrait() { return state->portrait; }
void Screen::SetAllowPortrait(bool allowed) { state->portrait = allowed; }
bool Screen::allowPortraitUpsideDown() { return state->portrait_upside_down; }
void Screen::SetAllowPortraitUpsideDown(bool allowed) { state->portrait_upside_down = allowed; }
bool Screen::allowLandscapeLeft() { return state->landscape_left; }
void Screen::SetAllowLandscapeLeft(bool allowed) { state->landscape_left = allowed; }
bool Screen::allowLandscapeRight() { return state->landscape_right; }
void Screen::SetAllowLandscapeRight(bool allowed) { state->landscape_right = allowed; }

bool Screen::fullScreen() { return state->full_screen; }
void Screen::SetFullScreen(bool full) { state->full_screen = full; }

}  // namespace ormo::engine
