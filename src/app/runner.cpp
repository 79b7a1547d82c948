/*
 * Prepares the data folder, the devices and the window, puts the boot component into the scene,
 * then steps frames one at a time and turns the outcome into an exit status. Run chains Start,
 * Step and Finish, and Finish is reached even when Start fails, so the status comes from one
 * place. The sound device, voice service and camera window sit in engine-wide slots; Finish
 * empties the first two and the destructor clears the last.
 */
#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "app/boot/app_driver.h"
#include "app/boot/boot_scene.h"
#include "app/boot/game_config_source.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/openal_device.h"
#include "engine/audio/sound_system.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/url_opener.h"
#include "engine/device/voice_service.h"
#include "engine/device/window.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_split.h"
#include "engine/time/time.h"
#include "net/error/crash_report.h"

namespace ormo::app {
namespace {

using engine::Log;

// The name of the boot scene's one object.
constexpr const char* kBootObject = "AppDriver";

// Whether a file can be made in `folder`. A client whose data folder is read-only still runs, but keeps
// nothing: no log file, no updates, no version marker.
bool Writable(const std::filesystem::path& folder) {
  // Making a real file also catches a read-only mount, which permission bits do not show. If the
  // removal fails, the error is dropped and the folder still counts as writable.
  const std::filesystem::path probe = folder / ".write-probe";
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (!file) return false;
  std::fclose(file);
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
  return true;
}

// The devices of this machine beside the window: sound and a URL opener when there is a display, a voice
// service whose uploads stay in the data folder, and the crash reporter behind the network engine's reports.
void InstallDevices(const CommandLine& line) {
  if (!line.headless) {
    // When no default device opens, the pointer is null and the current audio device stays as it
    // was.
    if (std::shared_ptr<engine::OpenAlAudioDevice> sound = engine::OpenAlAudioDevice::OpenDefault())
      engine::AudioDevice::SetCurrent(std::move(sound));
    engine::UrlOpener::SetCurrent(std::make_shared<engine::DesktopUrlOpener>());
  }
  engine::VoiceService::SetCurrent(
      std::make_shared<engine::DesktopVoiceService>(std::filesystem::path(line.data) / "voice_uploads"));
  net::CrashReport::SetReporter([](std::string_view where, std::string_view text) {
    // Current is looked up at each report, not captured here, so a reporter installed later
    // receives the reports that follow.
    engine::CrashReporter::Current()->Report(where, text);
  });
}

// Why the run exits 1, in the log and on standard error whatever the log's switches say.
void Loud(std::string_view text) {
  Log::Error("{}", text);
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  if (!Log::enabled()) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
}

// Seconds on a clock that does not go backwards, so setting the system time cannot make a frame's
// delta negative. The zero point is arbitrary; only differences mean something.
double Monotonic() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Runner::Runner(CommandLine line) : line_(std::move(line)) {}

// The body runs before the members are destroyed, so the camera lets go of the window while
// window_ still owns it.
Runner::~Runner() { engine::Camera::SetWindow(nullptr); }

// The early returns leave started_ false, which makes Finish skip the teardown.
bool Runner::Start() {
  std::error_code error;
  std::filesystem::create_directories(line_.data, error);
  if (error || !std::filesystem::is_directory(line_.data)) {
    Log::Error("the data folder {} cannot be made: {}", line_.data, error ? error.message() : "not a folder");
    return false;
  }
  if (!Writable(line_.data))
    Log::Error("the data folder {} cannot be written: the client runs, but keeps no log, update or marker",
               line_.data);
  // The paths are set first because the Android host below is built from streamingAssetsPath.
  engine::Application::SetPaths(line_.package, line_.data);
  engine::Application::SetDevelopmentDesktop(true);
  engine::AndroidHost::SetCurrent(
      std::make_shared<engine::DesktopAndroidHost>(engine::Application::streamingAssetsPath()));
  engine::Time::SetFixedStep(line_.fixed_step);
  InstallDevices(line_);

  engine::WindowOptions options;
  options.headless = line_.headless;
  // A headless run draws only when a screenshot is wanted: headless without a screenshot path
  // gives false, headless with one gives true, and a windowed run gives true either way.
  options.draw = !line_.headless || !line_.screenshot.empty();
  try {
    window_ = engine::Window::Open(options);
  } catch (const std::exception& failure) {
    Log::Error("{}", failure.what());
    return false;
  }
  engine::Camera::SetWindow(window_.get());
  engine::Application::AttachWindow(*window_);

  PackagedGameConfig::Install();
  BootScene::RegisterLoadingScene();
  engine::SceneObject* object = engine::SceneObject::Create(kBootObject);
  BootScene::AddSplash(*object);
  BootScene::AddUi(*object);
  object->AddComponent<AppDriver>();
  // Taken after the boot object is built, so the first frame's delta leaves out the time spent
  // starting up.
  last_frame_ = Monotonic();
  started_ = true;
  return true;
}

bool Runner::Step() {
  std::vector<engine::WindowEvent> events;
  window_->Poll(events);
  for (const engine::WindowEvent& event : events) engine::Application::HandleWindowEvent(event);
  // Checked after the events are handled, so a quit they request ends the loop without another
  // frame.
  if (engine::Application::quitRequested()) return false;
  if (!engine::Application::ShouldRunFrames()) {
    // The short sleep keeps a paused loop from spinning while it still polls events. Such a pass
    // does not count towards the frame limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
  }
  const double now = Monotonic();
  engine::World::RunFrame(now - last_frame_);
  last_frame_ = now;
  {
    // The braces end the mark right after Present, so the wait further down is not counted as
    // drawing.
    const engine::FrameSplit::Mark drawing(engine::FrameSplit::Part::kDrawing);
    window_->Present();
  }
  ++frames_run_;
  // The count is raised first: with a limit of 3, the third frame is run and presented before the
  // answer is false. A limit of 0 still runs one frame.
  if (line_.frames && frames_run_ >= *line_.frames) return false;
  if (engine::Application::quitRequested()) return false;
  // The clock is read afresh because the frame itself has used up time since now.
  if (const double wait = engine::Application::FrameWait(Monotonic()); wait > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  return true;
}

int Runner::Finish() {
  if (started_) {
    engine::Application::NotifyQuitting();
    // The screenshot is taken while the world and the window still exist. A failure is only logged
    // and does not change the exit status.
    if (!line_.screenshot.empty()) {
      try {
        engine::Camera::SaveScreenshot(line_.screenshot);
        Log::Info("the last frame is in {}", line_.screenshot);
      } catch (const std::exception& failure) {
        Log::Error("no screenshot: {}", failure.what());
      }
    }
    // The world goes before the devices, so its objects are torn down with the current devices
    // still in place.
    engine::World::Clear();
    // The sound device is closed before the process ends, so that it finishes what it writes.
    engine::SoundSystem::Close();
    engine::VoiceService::SetCurrent(nullptr);
    engine::AudioDevice::SetCurrent(nullptr);
  }
  if (!engine::Application::scriptsStarted()) {
    Loud("the run ended before the scripts started");
    return 1;
  }
  if (engine::Application::startFailed()) {
    Loud("the run ended after a start that failed; the log file says what failed");
    return 1;
  }
  // A requested quit passes on its own code, while a run ended by the frame limit answers 0. The
  // two checks above take precedence over both.
  return engine::Application::quitRequested() ? engine::Application::exitCode() : 0;
}

int Runner::Run() {
  if (Start())
    while (Step()) {
    }
  return Finish();
}

}  // namespace ormo::app
