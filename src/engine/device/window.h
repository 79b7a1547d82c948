// The window and its graphics context: where frames are shown and where touches, keys and the window's own
// events come from. One per process, made and used on the main thread.
//
// Three forms: a desktop window; a window with no display (a context that draws offscreen, for screenshots
// and tests of pixels); and no window at all (headless: the screen is 1334 x 750 and nothing is drawn).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace ormo::engine {

class GpuDevice;
class GpuRenderTarget;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct WindowEvent {
  enum class Kind : uint8_t {
    Close,    // the window was closed, or the process asked to quit
    Resized,  // size holds the new size in pixels
    FocusGained,
    FocusLost,
    Paused,  // hidden or minimised: the application goes to the background
    Resumed,
    LowMemory,   // the system is short of memory: release what can be released
    Touch,       // finger, phase and position; the mouse's left button is finger 0
    MouseMoved,  // position and delta, with or without a button held
    Wheel,       // delta.y: positive away from the user
    Key,         // key and down
    Text,        // text: what the keyboard typed, in UTF-8
  };
  Kind kind;
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0};  // pixels from the lower left corner of the window
  Vector2 delta{0};
  Vector2 size{0};
  std::string key;  // lower-case names: "a", "1", "space", "return", "escape", "left", "backspace", ...
  bool down = false;
  std::string text;
};

struct WindowOptions {
  std::string title = "Ormo";
  int width = 1334;
  int height = 750;
  bool headless = false;  // no display
  bool draw = true;       // with headless: make an offscreen context anyway (for --screenshot)
  bool fullscreen = false;
};

class Window {
 public:
  static constexpr int kHeadlessWidth = 1334;
  static constexpr int kHeadlessHeight = 750;

  // Throws ormo::Error, naming the cause, when the window or its context cannot be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  virtual ~Window() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // Null when nothing is drawn.
  virtual GpuDevice* gpu() = 0;
  // The frame that cameras without a target draw into, of the window's size; null when nothing is drawn.
  virtual GpuRenderTarget* frame() = 0;
  // Appends what happened since the last call.
  virtual void Poll(std::vector<WindowEvent>& events) = 0;
  // Shows the frame.
  virtual void Present() = 0;
};

}  // namespace ormo::engine
