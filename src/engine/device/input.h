// Input: the keys, mouse buttons, pointer and touches of this frame, polled by whoever wants them.
//
// What the window reports, or a test injects, is queued and applied at the start of the next frame (the
// frame's input phase), so every reading is constant within a frame. "Down" and "up" are true only in the
// frame in which the change happened; a press and release within one frame give both. Touches that begin and
// end within one frame are seen as begun in that frame and ended in the next. The first touch also acts as
// mouse button 0 while mouseFromTouches is on.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/describe/class_info.h"
#include "engine/device/window.h"
#include "engine/math/math.h"

namespace ormo::engine {

// Printable keys take their lower-case character's code.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Quote = 39,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Digit0 = 48,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Semicolon = 59,
  Equals = 61,
  LeftBracket = 91,
  Backslash = 92,
  RightBracket = 93,
  Backtick = 96,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 256,
  DownArrow,
  RightArrow,
  LeftArrow,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  KeypadPlus,
  KeypadMinus,
  F1 = 270,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift = 290,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  MouseLeft = 300,
  MouseRight,
  MouseMiddle,
};

struct Touch {
  int fingerId = 0;
  Vector2 position{0};       // pixels from the lower left corner of the screen
  Vector2 deltaPosition{0};  // moved since the last frame
  float deltaTime = 0;       // seconds since the touch last changed
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;

  static void Describe(auto& type) {
    type.Named("Touch");
    type.Field("fingerId", &Touch::fingerId,
               Says("the number that tells this finger apart while it stays on the screen"));
    type.Field("position", &Touch::position,
               Says("where the finger is, in pixels from the lower left corner of the screen"));
    type.Field("deltaPosition", &Touch::deltaPosition,
               Says("how far the finger moved since the last frame, in pixels"));
    type.Field("deltaTime", &Touch::deltaTime, Says("seconds since the touch last changed"));
    type.Field("tapCount", &Touch::tapCount, Says("how many quick taps this touch counts"));
    type.Field("phase", &Touch::phase, Says("where the touch is in its life, a TouchPhase"));
    type.Enum("TouchPhase", {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Cancelled", 4}},
              Says("the phases of a touch: Began and Ended in the frames it starts and ends, Moved or "
                   "Stationary between"));
  }
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name, as the window names keys: "a", "space", "left shift", "mouse 0". An unknown name is an Error.
  static bool GetKeyNamed(std::string_view name);
  static bool GetKeyDownNamed(std::string_view name);
  static bool GetKeyUpNamed(std::string_view name);
  // Any key or mouse button held, or any touch on the screen.
  static bool anyKey();
  // Any key or mouse button that went down in this frame.
  static bool anyKeyDown();

  // Buttons 0 (left), 1 (right) and 2 (middle); any other number is never pressed.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();     // pixels from the lower left corner, z 0
  static Vector2 mouseScrollDelta();  // y positive away from the user

  static int touchCount();
  // A copy; an index out of range is an Error.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  // When off, only the first finger on the screen is seen.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  static bool mouseFromTouches();
  static void SetMouseFromTouches(bool simulate);

  // "Horizontal" and "Vertical" follow the arrow keys and W, A, S, D, easing towards -1, 0 or 1; "Mouse X"
  // and "Mouse Y" are the pointer's movement this frame. An unknown axis is an Error.
  static float GetAxis(std::string_view axis);
  // The same without easing: -1, 0 or 1 for the keys.
  static float GetAxisUnsmoothed(std::string_view axis);
  // Sets the eased axes back to 0 for this frame, until the keys move them again.
  static void ResetAxes();

  // The text typed in this frame, in UTF-8.
  static std::string typedText();

  // Injection, for the window and for tests. Takes effect at the next frame's input phase.
  static void Inject(const WindowEvent& event);
  static void InjectKey(KeyCode key, bool down);
  static void InjectMouseButton(int button, bool down);
  static void InjectMousePosition(Vector2 position);
  static void InjectTouch(int finger, TouchPhase phase, Vector2 position);

  // The frame's input phase: applies what arrived since the last one. Registered with the world when the
  // input is first used; tests and the driver need not call it.
  static void BeginFrame();

  static KeyCode KeyFromName(std::string_view name);  // KeyCode::None for an unknown name
  static std::string_view KeyName(KeyCode key);       // "" for a code without a name

  static void Describe(auto& type) {
    type.Named("Input");
    type.Static("GetKey", &Input::GetKey, Says("key", "true while the key (a KeyCode) is held"));
    type.Static("GetKey", &Input::GetKeyNamed,
                Says("name",
                     "the same, the key given by its name: \"a\", \"space\", \"left shift\", \"mouse 0\"; an "
                     "unknown name is an error"));
    type.Static("GetKeyDown", &Input::GetKeyDown,
                Says("key", "true in the frame the key (a KeyCode) went down"));
    type.Static("GetKeyDown", &Input::GetKeyDownNamed,
                Says("name", "the same, the key given by its name; an unknown name is an error"));
    type.Static("GetKeyUp", &Input::GetKeyUp,
                Says("key", "true in the frame the key (a KeyCode) was released"));
    type.Static("GetKeyUp", &Input::GetKeyUpNamed,
                Says("name", "the same, the key given by its name; an unknown name is an error"));
    type.StaticProperty("anyKey", &Input::anyKey,
                        Says("true while any key or mouse button is held, or any finger is on the screen"));
    type.StaticProperty("anyKeyDown", &Input::anyKeyDown,
                        Says("true in a frame in which any key or mouse button went down"));
    type.Static("GetMouseButton", &Input::GetMouseButton,
                Says("button",
                     "true while the mouse button is held: 0 left, 1 right, 2 middle; any other number is "
                     "never pressed"));
    type.Static("GetMouseButtonDown", &Input::GetMouseButtonDown,
                Says("button", "true in the frame the mouse button went down"));
    type.Static("GetMouseButtonUp", &Input::GetMouseButtonUp,
                Says("button", "true in the frame the mouse button was released"));
    type.StaticProperty(
        "mousePosition", &Input::mousePosition,
        Says("the pointer's position in pixels from the lower left corner of the screen, z 0"));
    type.StaticProperty("mouseScrollDelta", &Input::mouseScrollDelta,
                        Says("the wheel's movement this frame; y is positive away from the user"));
    type.StaticProperty("touchCount", &Input::touchCount,
                        Says("how many fingers are on the screen this frame"));
    type.Static(
        "GetTouch", &Input::GetTouch,
        Says("index", "a copy of the touch at index, counting from 0; an index out of range is an error"));
    type.StaticProperty("touches", &Input::touches, Says("a copy of every touch of this frame"));
    type.StaticProperty("multiTouchEnabled", &Input::multiTouchEnabled, &Input::SetMultiTouchEnabled,
                        Says("when false, only the first finger on the screen is seen; true unless set"));
    type.StaticProperty("mouseFromTouches", &Input::mouseFromTouches, &Input::SetMouseFromTouches,
                        Says("whether the first finger also acts as mouse button 0; true unless set"));
    type.Static("GetAxis", &Input::GetAxis,
                Says("axis",
                     "\"Horizontal\" and \"Vertical\" follow the arrow keys and W, A, S, D, easing toward "
                     "-1, 0 or 1; \"Mouse X\" and \"Mouse Y\" are the pointer's movement this frame; an "
                     "unknown axis is an error"));
    type.Static("GetAxisUnsmoothed", &Input::GetAxisUnsmoothed,
                Says("axis", "the same without easing: -1, 0 or 1 for the keys"));
    type.Static("ResetAxes", &Input::ResetAxes,
                Says("", "sets the eased axes back to 0 for this frame, until the keys move them again"));
    type.StaticProperty("typedText", &Input::typedText, Says("the text typed in this frame, in UTF-8"));
    type.Enum("KeyCode",
              {{"None", 0},
               {"Backspace", 8},
               {"Tab", 9},
               {"Return", 13},
               {"Escape", 27},
               {"Space", 32},
               {"Quote", 39},
               {"Comma", 44},
               {"Minus", 45},
               {"Period", 46},
               {"Slash", 47},
               {"Digit0", 48},
               {"Digit1", 49},
               {"Digit2", 50},
               {"Digit3", 51},
               {"Digit4", 52},
               {"Digit5", 53},
               {"Digit6", 54},
               {"Digit7", 55},
               {"Digit8", 56},
               {"Digit9", 57},
               {"Semicolon", 59},
               {"Equals", 61},
               {"LeftBracket", 91},
               {"Backslash", 92},
               {"RightBracket", 93},
               {"Backtick", 96},
               {"A", 97},
               {"B", 98},
               {"C", 99},
               {"D", 100},
               {"E", 101},
               {"F", 102},
               {"G", 103},
               {"H", 104},
               {"I", 105},
               {"J", 106},
               {"K", 107},
               {"L", 108},
               {"M", 109},
               {"N", 110},
               {"O", 111},
               {"P", 112},
               {"Q", 113},
               {"R", 114},
               {"S", 115},
               {"T", 116},
               {"U", 117},
               {"V", 118},
               {"W", 119},
               {"X", 120},
               {"Y", 121},
               {"Z", 122},
               {"Delete", 127},
               {"UpArrow", 256},
               {"DownArrow", 257},
               {"RightArrow", 258},
               {"LeftArrow", 259},
               {"Home", 260},
               {"End", 261},
               {"PageUp", 262},
               {"PageDown", 263},
               {"Insert", 264},
               {"KeypadPlus", 265},
               {"KeypadMinus", 266},
               {"F1", 270},
               {"F2", 271},
               {"F3", 272},
               {"F4", 273},
               {"F5", 274},
               {"F6", 275},
               {"F7", 276},
               {"F8", 277},
               {"F9", 278},
               {"F10", 279},
               {"F11", 280},
               {"F12", 281},
               {"LeftShift", 290},
               {"RightShift", 291},
               {"LeftControl", 292},
               {"RightControl", 293},
               {"LeftAlt", 294},
               {"RightAlt", 295},
               {"MouseLeft", 300},
               {"MouseRight", 301},
               {"MouseMiddle", 302}},
              Says("the keys GetKey takes; printable keys take their lower-case character's code"));
  }
};

}  // namespace ormo::engine
