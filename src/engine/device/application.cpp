#include "engine/device/application.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/device/stack_trace.h"
#include "engine/device/system_info.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

constexpr int kMinUploadSlice = 1;
constexpr int kMaxUploadSlice = 33;

struct State {
  bool quit_requested = false;
  int exit_code = 0;
  bool scripts_started = false;
  std::atomic<bool> start_failed = false;
  bool playing = true;
  bool focused = true;
  bool paused = false;
  bool quit_notified = false;
  bool run_in_background = false;
  bool development_desktop = false;
  int target_frame_rate = -1;
  std::optional<double> next_frame_at;  // machine seconds
  int paced_rate = 0;
  ThreadPriority loading_priority = ThreadPriority::BelowNormal;
  int upload_slice = 2;
  Event<> quitting;
  Event<bool> focus_changed;
  Event<bool> paused_changed;
  Event<> low_memory;
};
Global<State> state;

// Read from any thread, written once at start.
struct Facts {
  std::mutex mutex;
  std::string persistent;
  std::string data;
  std::string streaming;
  std::string version = "1.0.0";
};
Global<Facts> facts;

LogType TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return LogType::Error;
    case LogLevel::Warning:
      return LogType::Warning;
    case LogLevel::Info:
      break;
  }
  return LogType::Log;
}

// Hands the engine log's records to the threaded handlers. Listens from the first handler on. Delivery holds
// the lock, so that a removal from another thread waits until the handler has returned.
//
// Lock order: the log's lock, then this one. So the log is never called under this lock, nor while the Global
// is being made (its creation lock is taken under the log's lock wherever a listener makes a Global).
class LogFeed {
 public:
  LogFeed() = default;
  ~LogFeed() {
    if (listener_ != 0) Log::RemoveListener(listener_);
  }
  LogFeed(const LogFeed&) = delete;
  LogFeed& operator=(const LogFeed&) = delete;

  void Add(Application::LogHandler handler) {
    {
      const std::lock_guard lock(mutex_);
      if (!handler.target()) return;
      handlers_.push_back(std::move(handler));
    }
    std::call_once(listening_, [this] {
      StackTrace::hasScriptSource();  // made now, so that delivery never has to make it
      listener_ = Log::AddListener([this](const LogRecord& record) { Deliver(record); });
    });
  }

  void Remove(const Application::LogHandler& handler) {
    const std::lock_guard lock(mutex_);
    const auto found = std::find(handlers_.begin(), handlers_.end(), handler);
    if (found != handlers_.end()) handlers_.erase(found);
  }

 private:
  void Deliver(const LogRecord& record) {
    const std::lock_guard lock(mutex_);
    if (handlers_.empty()) return;
    const std::string condition(record.text);
    const std::string stack = record.level == LogLevel::Error ? StackTrace::Current(2) : std::string();
    const LogType type = TypeOf(record.level);
    // A handler may add or remove handlers: the ones it removes are not called afterwards.
    const std::vector<Application::LogHandler> snapshot = handlers_;
    for (const Application::LogHandler& handler : snapshot) {
      if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) continue;
      try {
        handler(condition, stack, type);
      } catch (...) {
        LogCurrentError("a log message handler");
      }
    }
  }

  std::recursive_mutex mutex_;
  std::vector<Application::LogHandler> handlers_;
  std::once_flag listening_;
  std::atomic<int> listener_ = 0;
};
Global<LogFeed> log_feed;

}  // namespace

void Application::Quit(int exitCode) {
  State& s = *state;
  if (s.quit_requested) return;
  s.quit_requested = true;
  s.exit_code = exitCode;
}
bool Application::quitRequested() { return state->quit_requested; }

bool Application::isDevelopmentDesktop() { return state->development_desktop; }
void Application::SetDevelopmentDesktop(bool on) { state->development_desktop = on; }
int Application::exitCode() { return state->exit_code; }
bool Application::scriptsStarted() { return state->scripts_started; }
void Application::MarkScriptsStarted() { state->scripts_started = true; }
bool Application::startFailed() { return state->start_failed; }
void Application::MarkStartFailed() { state->start_failed = true; }

bool Application::isPlaying() { return state->playing; }
bool Application::isFocused() { return state->focused; }
bool Application::isPaused() { return state->paused; }
bool Application::runInBackground() { return state->run_in_background; }
void Application::SetRunInBackground(bool run) { state->run_in_background = run; }

int Application::targetFrameRate() { return state->target_frame_rate; }
void Application::SetTargetFrameRate(int rate) { state->target_frame_rate = rate; }

double Application::FrameWait(double now) {
  State& s = *state;
  const int rate = s.target_frame_rate == -1 ? kDefaultFrameRate : s.target_frame_rate;
  if (Time::fixedStep() > 0 || rate <= 0) {
    s.next_frame_at.reset();
    return 0;
  }
  const double interval = 1.0 / rate;
  if (!s.next_frame_at || rate != s.paced_rate) {
    s.next_frame_at = now + interval;
  } else {
    *s.next_frame_at += interval;
    if (now - *s.next_frame_at > interval) s.next_frame_at = now;  // too late to catch up
  }
  s.paced_rate = rate;
  return std::max(0.0, *s.next_frame_at - now);
}

bool Application::ShouldRunFrames() {
  const State& s = *state;
  return !s.paused || s.run_in_background;
}

ThreadPriority Application::backgroundLoadingPriority() { return state->loading_priority; }
void Application::SetBackgroundLoadingPriority(ThreadPriority priority) {
  state->loading_priority = static_cast<ThreadPriority>(std::clamp(static_cast<int>(priority),
                                                                   static_cast<int>(ThreadPriority::Low),
                                                                   static_cast<int>(ThreadPriority::High)));
}
int Application::asyncUploadTimeSlice() { return state->upload_slice; }
void Application::SetAsyncUploadTimeSlice(int milliseconds) {
  state->upload_slice = std::clamp(milliseconds, kMinUploadSlice, kMaxUploadSlice);
}

std::string Application::persistentDataPath() {
  Facts& f = *facts;
  const std::lock_guard lock(f.mutex);
  return f.persistent;
}
std::string Application::dataPath() {
  Facts& f = *facts;
  const std::lock_guard lock(f.mutex);
  return f.data;
}
std::string Application::streamingAssetsPath() {
  Facts& f = *facts;
  const std::lock_guard lock(f.mutex);
  return f.streaming;
}
void Application::SetPaths(const std::string& package, const std::string& data) {
  // Paths are joined by appending "/" + name, so no root keeps a trailing separator.
  auto trimmed = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  };
  Facts& f = *facts;
  const std::lock_guard lock(f.mutex);
  f.data = trimmed(package);
  f.streaming = f.data.empty() ? std::string() : f.data + "/assets";
  f.persistent = trimmed(data);
}

std::string Application::version() {
  Facts& f = *facts;
  const std::lock_guard lock(f.mutex);
  return f.version;
}
std::string Application::productName() { return "Ormo"; }

Event<>& Application::quitting() { return state->quitting; }
Event<bool>& Application::focusChanged() { return state->focus_changed; }
Event<bool>& Application::paused() { return state->paused_changed; }
Event<>& Application::lowMemory() { return state->low_memory; }

void Application::AddLogListener(LogHandler handler) { log_feed->Add(std::move(handler)); }
void Application::RemoveLogListener(const LogHandler& handler) { log_feed->Remove(handler); }

void Application::SetFocused(bool focused) {
  State& s = *state;
  if (s.focused == focused) return;
  s.focused = focused;
  World::SendApplicationFocus(focused);
  s.focus_changed.Invoke(focused);
}

void Application::SetPaused(bool paused) {
  State& s = *state;
  if (s.paused == paused) return;
  s.paused = paused;
  World::SendApplicationPause(paused);
  s.paused_changed.Invoke(paused);
}

void Application::NotifyLowMemory() { state->low_memory.Invoke(); }

void Application::NotifyQuitting() {
  State& s = *state;
  if (s.quit_notified) return;
  s.quit_notified = true;
  World::SendApplicationQuit();
  s.quitting.Invoke();
  s.playing = false;
}

void Application::AttachWindow(Window& window) {
  Screen::SetSize(window.width(), window.height());
  if (GpuDevice* gpu = window.gpu()) SystemInfo::SetGraphicsDevice(gpu->facts());
}

void Application::HandleWindowEvent(const WindowEvent& event) {
  using Kind = WindowEvent::Kind;
  switch (event.kind) {
    case Kind::Close:
      Quit(0);
      break;
    case Kind::FocusGained:
    case Kind::FocusLost:
      SetFocused(event.kind == Kind::FocusGained);
      break;
    case Kind::Paused:
    case Kind::Resumed:
      SetPaused(event.kind == Kind::Paused);
      break;
    case Kind::LowMemory:
      NotifyLowMemory();
      break;
    case Kind::Resized:
      Screen::SetSize(static_cast<int>(event.size.x), static_cast<int>(event.size.y));
      break;
    case Kind::Touch:
    case Kind::MouseMoved:
    case Kind::Wheel:
    case Kind::Key:
    case Kind::Text:
      Input::Inject(event);
      break;
  }
}

}  // namespace ormo::engine
