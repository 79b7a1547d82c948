// Screen: the size and bearing of the display the game draws on, and what the device may do with it
// (sleep, rotate, go full screen).
//
// The frame driver sets the size from the window, and on each resize; without a window the screen is
// 1334 x 750. Main thread only.
#pragma once

#include "engine/describe/class_info.h"

namespace ormo::engine {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FollowDevice = 5,
};

class Screen {
 public:
  // sleepTimeout values besides a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  // Dots per inch of the display when the platform tells none.
  static constexpr float kDefaultDpi = 320;

  static int width();
  static int height();
  static void SetSize(int width, int height);  // sizes below 1 pixel become 1
  static float dpi();

  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);

  // The orientation asked for. Reading gives the device's current one: with FollowDevice, the first that
  // autorotation allows, landscape first, as the game is held sideways.
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static bool allowPortrait();
  static void SetAllowPortrait(bool allowed);
  static bool allowPortraitUpsideDown();
  static void SetAllowPortraitUpsideDown(bool allowed);
  static bool allowLandscapeLeft();
  static void SetAllowLandscapeLeft(bool allowed);
  static bool allowLandscapeRight();
  static void SetAllowLandscapeRight(bool allowed);

  static bool fullScreen();
  static void SetFullScreen(bool full);

  static void Describe(auto& type) {
    type.Named("Screen");
    type.StaticProperty("width", &Screen::width,
                        Says("the drawing area's width in pixels (1334 without a window)"));
    type.StaticProperty("height", &Screen::height,
                        Says("the drawing area's height in pixels (750 without a window)"));
    type.StaticProperty("dpi", &Screen::dpi,
                        Says("dots per inch of the display, 320 when the platform tells none"));
    type.StaticProperty("sleepTimeout", &Screen::sleepTimeout, &Screen::SetSleepTimeout,
                        Says("seconds of no touch before the device may dim, or NeverSleep (-1), or "
                             "SystemSetting (-2, the default)"));
    type.StaticProperty("orientation", &Screen::orientation, &Screen::SetOrientation,
                        Says("the orientation asked for; reading with FollowDevice (the default) gives the "
                             "first one allowed, landscape first"));
    type.StaticProperty("allowPortrait", &Screen::allowPortrait, &Screen::SetAllowPortrait,
                        Says("whether FollowDevice may turn to portrait; true unless set"));
    type.StaticProperty("allowPortraitUpsideDown", &Screen::allowPortraitUpsideDown,
                        &Screen::SetAllowPortraitUpsideDown,
                        Says("whether FollowDevice may turn to portrait upside down; true unless set"));
    type.StaticProperty("allowLandscapeLeft", &Screen::allowLandscapeLeft, &Screen::SetAllowLandscapeLeft,
                        Says("whether FollowDevice may turn to landscape left; true unless set"));
    type.StaticProperty("allowLandscapeRight", &Screen::allowLandscapeRight, &Screen::SetAllowLandscapeRight,
                        Says("whether FollowDevice may turn to landscape right; true unless set"));
    type.StaticProperty("fullScreen", &Screen::fullScreen, &Screen::SetFullScreen,
                        Says("whether the game fills the screen; true unless set"));
    type.Enum("ScreenOrientation",
              {{"Unknown", 0},
               {"Portrait", 1},
               {"PortraitUpsideDown", 2},
               {"LandscapeLeft", 3},
               {"LandscapeRight", 4},
               {"FollowDevice", 5}},
              Says("the orientations orientation takes; setting Unknown is ignored"));
    type.Enum("SleepTimeout", {{"NeverSleep", kNeverSleep}, {"SystemSetting", kSystemSetting}},
              Says("the sleepTimeout values that are not seconds"));
  }
};

}  // namespace ormo::engine
