// Application: the running program as the game sees it — where its files are, whether it has focus, how fast
// it should run, and the request to quit — and the events of its life: focus, pause, low memory, quitting,
// and every record of the engine's log.
//
// The frame driver feeds it: it sets the paths from the command line, passes on the window's events, asks
// how long to sleep between frames, and ends the loop once a quit was asked for. Main thread only, but for
// the paths, the version and the threaded log event, which any thread may use.
#pragma once

#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/device/reachability.h"

namespace ormo::engine {

class Window;
struct WindowEvent;

enum class Platform { Android = 1, IOS = 2, WindowsPlayer = 3, WindowsEditor = 4, LinuxPlayer = 5 };
// Priorities of the threads that load in the background; 3 lies between normal and high.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Application {
 public:
  // Called on the thread that wrote the record, while no other record is delivered.
  using LogHandler =
      Callback<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

  // The frame rate that -1 stands for: this platform's default.
  static constexpr int kDefaultFrameRate = 30;

  // Asks the frame loop to end after this frame, the process to exit with `exitCode`. The first request's
  // code stands.
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int exitCode();
  // Whether the game's scripts have begun running; a run that ends before they do exits with status 1.
  static bool scriptsStarted();
  static void MarkScriptsStarted();
  // Whether something the start needs (configuration, manifest, script archive, font) failed; such a run,
  // once it ends, exits with status 1 too. Any thread.
  static bool startFailed();
  static void MarkStartFailed();

  // True until the quitting event has been handled.
  static bool isPlaying();
  static bool isFocused();
  // In the background: the host paused the application.
  static bool isPaused();
  static bool runInBackground();
  static void SetRunInBackground(bool run);

  // Frames a second that the loop aims at; -1 means kDefaultFrameRate, 0 or less otherwise means as fast as
  // possible.
  static int targetFrameRate();
  static void SetTargetFrameRate(int rate);
  // Seconds to sleep before the next frame so that frames begin at the target rate, `now` being the
  // machine's monotonic clock in seconds. Frames that fall more than one interval behind start a new
  // schedule rather than hurry to catch up. Always 0 under a fixed step, which never sleeps.
  static double FrameWait(double now);
  // False while the application is in the background and may not run there: the loop then only polls.
  static bool ShouldRunFrames();

  static ThreadPriority backgroundLoadingPriority();
  static void SetBackgroundLoadingPriority(ThreadPriority priority);
  // Milliseconds a frame may spend uploading textures and meshes loaded in the background, 1 to 33.
  static int asyncUploadTimeSlice();
  static void SetAsyncUploadTimeSlice(int milliseconds);

  static Platform platform() { return Platform::Android; }
  static bool isMobilePlatform() { return true; }
  static bool isEditor() { return false; }
  // Whether this run is the development desktop program, on which content diagnostics run that a device
  // skips. The desktop program says so when it starts; false otherwise.
  static bool isDevelopmentDesktop();
  static void SetDevelopmentDesktop(bool on);

  // The writable folder (--data), the installed package (--package) and its streaming root inside it.
  // Empty until SetPaths; set once at start, before other threads run.
  static std::string persistentDataPath();
  static std::string dataPath();
  static std::string streamingAssetsPath();
  static void SetPaths(const std::string& package, const std::string& data);

  static std::string version();
  static std::string productName();

  // Whether the network can be reached, and how (see reachability.h).
  static NetworkReachability networkReachability() { return DeviceReachability(); }

  static Event<>& quitting();
  static Event<bool>& focusChanged();
  static Event<bool>& paused();
  static Event<>& lowMemory();

  // Every record of the engine's log; error records carry the stack trace, others an empty one. A handler
  // may run on any thread; once its removal returns, it is not running on another.
  static void AddLogListener(LogHandler handler);
  static void RemoveLogListener(const LogHandler& handler);

  // For the frame driver. Each state change tells the components' hooks first, then the event.
  static void SetFocused(bool focused);
  static void SetPaused(bool paused);
  static void NotifyLowMemory();
  // Once: the components' quit hooks, then the quitting event.
  static void NotifyQuitting();
  // Takes the screen's size and the graphics device's facts from the window just opened.
  static void AttachWindow(Window& window);
  // Routes one of the window's events: to the input, the screen, or the state above; a closed window quits
  // with code 0.
  static void HandleWindowEvent(const WindowEvent& event);

  static void Describe(auto& type) {
    type.Named("Application");
    type.Static("Quit", &Application::Quit, Defaults(0),
                Says("exitCode",
                     "ends the run after this frame, the process exiting with exitCode (left out: 0); the "
                     "first request's code stands"));
    type.StaticProperty("isPlaying", &Application::isPlaying,
                        Says("true until the quitting event has been handled"));
    type.StaticProperty("isFocused", &Application::isFocused, Says("whether the window has the input focus"));
    type.StaticProperty(
        "runInBackground", &Application::runInBackground, &Application::SetRunInBackground,
        Says("whether frames keep running while the application is in the background; false unless set"));
    type.StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::SetTargetFrameRate,
                        Says("the frames a second the loop aims at: -1 (the default) means 30, 0 or less "
                             "otherwise means as fast as it can"));
    type.StaticProperty("backgroundLoadingPriority", &Application::backgroundLoadingPriority,
                        &Application::SetBackgroundLoadingPriority,
                        Says("the priority of threads that load in the background, a ThreadPriority"));
    type.StaticProperty("asyncUploadTimeSlice", &Application::asyncUploadTimeSlice,
                        &Application::SetAsyncUploadTimeSlice,
                        Says("milliseconds a frame may spend uploading textures and meshes loaded in the "
                             "background, held within 1 to 33"));
    type.StaticProperty("platform", &Application::platform,
                        Says("the platform the game runs on: always Android (a Platform)"));
    type.StaticProperty("isMobilePlatform", &Application::isMobilePlatform,
                        Says("always true: the game runs as on a phone"));
    type.StaticProperty("isEditor", &Application::isEditor, Says("always false"));
    type.StaticProperty("persistentDataPath", &Application::persistentDataPath,
                        Says("the writable data folder (--data)"));
    type.StaticProperty("dataPath", &Application::dataPath,
                        Says("the installed package's folder (--package)"));
    type.StaticProperty("streamingAssetsPath", &Application::streamingAssetsPath,
                        Says("the package's streaming root, its assets folder"));
    type.StaticProperty("version", &Application::version, Says("the program's version, \"1.0.0\""));
    type.StaticProperty("productName", &Application::productName, Says("the program's name, \"Ormo\""));
    type.StaticProperty("networkReachability", &Application::networkReachability,
                        Says("whether the network can be reached, a NetworkReachability: NotReachable when "
                             "no network interface is up, LocalNetwork when one is"));
    type.Enum("Platform",
              {{"Android", 1}, {"IOS", 2}, {"WindowsPlayer", 3}, {"WindowsEditor", 4}, {"LinuxPlayer", 5}},
              Says("the platforms platform may answer"));
    type.Enum("NetworkReachability", {{"NotReachable", 0}, {"CarrierData", 1}, {"LocalNetwork", 2}},
              Says("how the network can be reached"));
    type.Enum("ThreadPriority", {{"Low", 0}, {"BelowNormal", 1}, {"Normal", 2}, {"High", 4}},
              Says("priorities of background loading threads"));
    type.Enum("LogType", {{"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3}, {"Exception", 4}},
              Says("the kinds of log records"));
  }
};

}  // namespace ormo::engine
