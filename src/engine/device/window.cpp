/*
 * Opens either a window that draws nothing or an SDL window with an OpenGL ES context, and turns
 * platform input into WindowEvents. In the SDL form the picture is kept in frame_, a target of the
 * window's size, which Present copies to the window's drawable. Poll translates SDL's events in
 * order, with positions flipped so that y grows upwards from the bottom edge. A size change seen
 * in Poll can replace frame_, so a pointer from frame() must be fetched again afterwards.
 */
#include "engine/device/window.h"

#include <csignal>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/device/sdl_library.h"
#include "engine/gpu/gpu_device.h"

namespace ormo::engine {
namespace {

// Listed keys get fixed names; the rest take SDL's own name in lower case, so "A" becomes "a" and
// "F1" becomes "f1". A key SDL has no name for gives an empty string.
std::string KeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
      return "return";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_TAB:
      return "tab";
    case SDLK_SPACE:
      return "space";
    case SDLK_DELETE:
      return "delete";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_HOME:
      return "home";
    case SDLK_END:
      return "end";
    case SDLK_LSHIFT:
      return "left shift";
    case SDLK_RSHIFT:
      return "right shift";
    case SDLK_LCTRL:
      return "left ctrl";
    case SDLK_RCTRL:
      return "right ctrl";
    case SDLK_LALT:
      return "left alt";
    case SDLK_RALT:
      return "right alt";
    case SDLK_AC_BACK:
      return "escape";  // the Android back key
    default:
      break;
  }
  std::string name = Sdl().SDL_GetKeyName(key);
  // The cast is required because tolower is undefined for negative values other than EOF.
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Nothing is drawn; the screen has the size the game expects of a phone.
class HeadlessWindow final : public Window {
 public:
  int width() const override { return kHeadlessWidth; }
  int height() const override { return kHeadlessHeight; }
  GpuDevice* gpu() override { return nullptr; }
  GpuRenderTarget* frame() override { return nullptr; }
  void Poll(std::vector<WindowEvent>& events) override {
    // The flag is never cleared, so after a signal each poll reports Close again.
    if (Interrupted()) events.push_back({WindowEvent::Kind::Close});
  }
  void Present() override {}

  static bool Interrupted() { return interrupted_ != 0; }
  // A signal handler may do very little, so it only sets a flag, and the event is made later in
  // Poll.
  static void OnSignal(int) { interrupted_ = 1; }

 private:
  // Static because a signal handler has no object to work on; headless windows in one process
  // therefore share it.
  static inline volatile std::sig_atomic_t interrupted_ = 0;
};

class SdlWindow final : public Window {
 public:
  explicit SdlWindow(const WindowOptions& options) {
    // SDL reads the video driver hint when the video system starts, so it has to come before
    // SDL_InitSubSystem. The offscreen driver needs no display.
    if (options.headless) Sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Closing the window, SIGINT and SIGTERM all end the run the same way, as a Close event.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // SDL would otherwise make mouse events from touches and touches from the mouse. Translate
    // already turns the mouse into finger 0, so one press would arrive twice.
    Sdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Sdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL counts these starts, and the destructor gives back this window's one.
    if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw Error("the video system did not start: {}", Sdl().SDL_GetError());
    // One hold on the video system and the GL library for the whole process, so that the driver stays
    // loaded from one window to the next: loading it again costs time, and each unload leaves memory behind
    // inside the driver.
    static const bool held = Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 &&
                             Sdl().SDL_GL_LoadLibrary(nullptr) == 0;
    (void)held;
    // The GL attributes must be set before the window is created, since SDL picks the window's
    // pixel format from them.
    Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Sdl().SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Sdl().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = Sdl().SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!window_) {
      Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw Error("the window did not open: {}", Sdl().SDL_GetError());
    }
    context_ = Sdl().SDL_GL_CreateContext(window_);
    if (!context_) {
      // The message is copied before the cleanup, whose SDL calls may replace it. A constructor
      // that throws never runs its destructor, so the window and the video system are given back
      // here.
      std::string error = Sdl().SDL_GetError();
      Sdl().SDL_DestroyWindow(window_);
      Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw Error("no OpenGL ES 3 context: {}", error);
    }
    // An interval of 1 makes each swap wait for the display's refresh; a headless window has
    // nothing to wait for.
    Sdl().SDL_GL_SetSwapInterval(options.headless ? 0 : 1);
    headless_ = options.headless;
    // The order matters: the sizes must be known before frame_ is made, and GpuDevice needs the
    // context that SDL_GL_CreateContext has just made current.
    UpdateSize();
    gpu_ = std::make_unique<GpuDevice>();
    frame_ = std::make_unique<GpuRenderTarget>(width_, height_);
    Log::Info("graphics: {} ({}), window {} x {}{}", gpu_->facts().renderer, gpu_->facts().version, width_,
              height_, headless_ ? ", offscreen" : "");
  }

  ~SdlWindow() override {
    // GPU objects go first, while their GL context still exists; then the context, its window and
    // the video system.
    frame_.reset();
    gpu_.reset();
    Sdl().SDL_GL_DeleteContext(context_);
    Sdl().SDL_DestroyWindow(window_);
    Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  GpuDevice* gpu() override { return gpu_.get(); }
  GpuRenderTarget* frame() override { return frame_.get(); }

  void Poll(std::vector<WindowEvent>& events) override {
    SDL_Event event;
    while (Sdl().SDL_PollEvent(&event)) Translate(event, events);
  }

  void Present() override {
    // Headless, the picture simply stays in frame_, where it can still be read.
    if (!headless_) {
      gpu_->BlitToWindow(*frame_, drawable_width_, drawable_height_);
      Sdl().SDL_GL_SwapWindow(window_);
    }
  }

 private:
  void UpdateSize() {
    // Window size and drawable size differ on dense displays: a window of 800 x 600 may have 1600
    // x 1200 pixels. Input and frame_ use the first, and only the copy in Present uses the second.
    Sdl().SDL_GetWindowSize(window_, &width_, &height_);
    Sdl().SDL_GL_GetDrawableSize(window_, &drawable_width_, &drawable_height_);
    // Keeps a window shrunk to nothing from asking for a target without pixels.
    width_ = std::max(width_, 1);
    height_ = std::max(height_, 1);
  }

  // SDL counts y down from the top: in a window 600 high, y = 10 becomes 590.
  Vector2 Point(int x, int y) const { return {float(x), float(height_ - y)}; }

  void Translate(const SDL_Event& event, std::vector<WindowEvent>& events) {
    using Kind = WindowEvent::Kind;
    switch (event.type) {
      case SDL_QUIT:
        events.push_back({Kind::Close});
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            UpdateSize();
            // A new target starts without the old picture, so it's made only when the size really
            // changed; the Resized event is sent either way.
            if (frame_->width() != width_ || frame_->height() != height_)
              frame_ = std::make_unique<GpuRenderTarget>(width_, height_);
            WindowEvent resized{Kind::Resized};
            resized.size = {float(width_), float(height_)};
            events.push_back(resized);
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.push_back({Kind::FocusGained});
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            events.push_back({Kind::FocusLost});
            break;
          // Minimising a desktop window and sending a mobile app to the background both reach the
          // engine as Paused.
          case SDL_WINDOWEVENT_MINIMIZED:
            events.push_back({Kind::Paused});
            break;
          case SDL_WINDOWEVENT_RESTORED:
            events.push_back({Kind::Resumed});
            break;
          // SDL also sends SDL_QUIT when the last window closes, so one click may produce two
          // Close events.
          case SDL_WINDOWEVENT_CLOSE:
            events.push_back({Kind::Close});
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        events.push_back({Kind::Paused});
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        events.push_back({Kind::Resumed});
        break;
      case SDL_APP_LOWMEMORY:
        events.push_back({Kind::LowMemory});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
          WindowEvent touch{Kind::Touch};
          touch.finger = 0;
          touch.phase = event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended;
          touch.position = Point(event.button.x, event.button.y);
          // Remembered so that motion counts as a touch only while the left button is held.
          mouse_down_ = event.type == SDL_MOUSEBUTTONDOWN;
          events.push_back(touch);
        }
        break;
      case SDL_MOUSEMOTION: {
        WindowEvent moved{Kind::MouseMoved};
        moved.position = Point(event.motion.x, event.motion.y);
        // The vertical movement changes sign to match the flipped positions.
        moved.delta = {float(event.motion.xrel), float(-event.motion.yrel)};
        moved.down = mouse_down_;
        events.push_back(moved);
        // A drag produces two events for one motion, MouseMoved first and then Touch.
        if (mouse_down_) {
          WindowEvent touch = moved;
          touch.kind = Kind::Touch;
          touch.phase = TouchPhase::Moved;
          events.push_back(touch);
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
        WindowEvent wheel{Kind::Wheel};
        // SDL's wheel already counts up as positive, so unlike motion it isn't flipped.
        wheel.delta = {float(event.wheel.x), float(event.wheel.y)};
        events.push_back(wheel);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        WindowEvent touch{Kind::Touch};
        // Finger 0 is the mouse's; real fingers count from 1.
        touch.finger = int(event.tfinger.fingerId % 1000) + 1;
        touch.phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window: y = 0.25 in a height of 600
        // becomes 450.
        touch.position = {event.tfinger.x * float(width_), (1 - event.tfinger.y) * float(height_)};
        touch.delta = {event.tfinger.dx * float(width_), -event.tfinger.dy * float(height_)};
        events.push_back(touch);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Holding a key gives one press and one release; repeated characters still arrive through
        // SDL_TEXTINPUT.
        if (event.key.repeat) break;
        WindowEvent key{Kind::Key};
        key.key = KeyName(event.key.keysym.sym);
        key.down = event.type == SDL_KEYDOWN;
        events.push_back(key);
        break;
      }
      case SDL_TEXTINPUT: {
        WindowEvent text{Kind::Text};
        // UTF-8, so one character may take several bytes.
        text.text = event.text.text;
        events.push_back(text);
        break;
      }
      default:
        break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool headless_ = false;
  bool mouse_down_ = false;
  int width_ = 0, height_ = 0, drawable_width_ = 0, drawable_height_ = 0;
  std::unique_ptr<GpuDevice> gpu_;
  std::unique_ptr<GpuRenderTarget> frame_;
};

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  // Headless with drawing still gets an SdlWindow, hidden and on the offscreen driver, so it has a
  // GPU and a frame.
  if (options.headless && !options.draw) {
    // SDL isn't started on this path, so its own handling of these signals isn't there to turn
    // them into a Close.
    std::signal(SIGINT, &HeadlessWindow::OnSignal);
    std::signal(SIGTERM, &HeadlessWindow::OnSignal);
    return std::make_unique<HeadlessWindow>();
  }
  return std::make_unique<SdlWindow>(options);
}

}  // namespace ormo::engine
