/*
 * Drives the managers through the client's life: creation, the frame pass, application events,
 * restart and destruction. GameInit calls InitStart, Init, InitGame and the later steps in that
 * order, and Update does nothing until Init has set isInit. A restart goes through BeginRestart or
 * Restart to RestartNow, which resets the managers by the lists of ManagerTable, and then to
 * WillRestart, which loads content and runs the scripts again. The flags isRestart, isFixReStart
 * and clearAllRes carry the kind of restart across those frames.
 */
#include "app/boot/ormo_app.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "app/boot/app_driver.h"
#include "app/boot/game_init.h"
#include "app/boot/manager_table.h"
#include "app/boot/optional_content.h"
#include "app/boot/splash.h"
#include "app/profile/profile_manager.h"
#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/logging/log_util.h"
#include "core/world/base_predefine.h"
#include "engine/assets/asset.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "net/http/http_manager.h"
#include "platform/audio/audio_manager.h"
#include "platform/sdk/game_sdk_manager.h"
#include "render/shader/shader_manager.h"
#include "resources/cache/resource_manager.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "resources/pool/object_manager.h"
#include "resources/registry/file_reflector_manager.h"
#include "resources/update/download_manager.h"
#include "script/host/lua_manager.h"
#include "ui/filter/keyword_filter.h"
#include "ui/ui_hooks.h"

namespace ormo::app {
namespace {

using core::Logger;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Scripts that do not start are said to have failed on standard error, whatever the log's switches say:
// one line with the place and the message; the log file's record holds the traceback.
void ReportNotStarted(std::string_view failure) {
  // Cuts the message at its first line break: "a.lua:3: bad\nstack" gives "a.lua:3: bad". Without
  // a break, find returns npos and substr keeps the whole text.
  const std::string line =
      fmt::format("error: the game's scripts did not start: {}\n", failure.substr(0, failure.find('\n')));
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Runs one manager operation; a failure is logged and the caller goes on with the next one.
void RunStep(const ManagerRow& row, void (*operation)(), const char* what) {
  // Catches what derives from std::exception; anything else thrown would leave the pass.
  try {
    operation();
  } catch (const std::exception& failure) {
    Logger::LogError(fmt::format("[OrmoApp]({}){} failed: {}", what, row.name, failure.what()));
  }
}

// A manager that was never made is skipped, since its restart entry would create it first.
void RestartRows(std::span<const ManagerRow* const> rows) {
  for (const ManagerRow* row : rows)
    if (row->exists()) RunStep(*row, row->restart, "Restart");
}

// Ends the application through the host; a host that cannot still lets the run end.
void QuitThroughPlatform() {
  try {
    platform::GameSdkManager::Instance().QuitkApp();
  } catch (const std::exception& failure) {
    Logger::LogError(std::string("[OrmoApp]the host could not quit: ") + failure.what(), false);
  }
  // Reached whether or not the host call failed.
  engine::Application::Quit(0);
}

}  // namespace

void OrmoApp::OnCreated() {
  ComponentSingleton<OrmoApp>::OnCreated();
  // A second OrmoApp stops here and leaves the routine host with the first one.
  if (Instance() != this) return;
  // The sources set below are functions that look the host up when called, so they follow a later
  // change of AppHost.
  core::AppHost::Set(this);
  // Requests and pool fillings run here, so that a restart stops them.
  net::HttpManager::SetHostSource(&core::AppHost::CurrentRoutineHost);
  resources::ObjectManager::SetHostSource(&core::AppHost::CurrentRoutineHost);
  platform::AudioManager::SetRoutineHost(&core::AppHost::CurrentRoutineHost);
}

// Start-up.

void OrmoApp::InitStart() {
  // The host bridge goes on this object first; it names the resource-name registry file and the package,
  // from which the base-module locator's path is made.
  platform::GameSdkManager& sdk = platform::GameSdkManager::Instance();
  resources::PathUtil::SetPackageNameSource(
      [] { return platform::GameSdkManager::Instance().GetPackageName(); });
  resources::FileReflectorManager::Instance().StartLoadReflectFile(sdk.GetFileInfo());
  // Made here because the creation list leaves it out, while Init and InitGame already read the
  // mark flag and the frame rate from it.
  core::ConfigManager::Instance();
  // Without a readable configuration the default design size stays.
  if (core::ConfigManager::DesignWidth() > 0 && core::ConfigManager::DesignHeight() > 0) {
    core::BASE_PREDEFINE::SetREF_DESIGN_WIDTH(core::ConfigManager::DesignWidth());
    core::BASE_PREDEFINE::SetREF_DESIGN_HEIGHT(core::ConfigManager::DesignHeight());
  }
}

// Sets isInit last, so that the frame pass cannot reach a manager before all of the creation list
// has run.
void OrmoApp::Init() {
  Logger::Log("[Log] init app");
  ui::InstallResourceHooks();
  for (const ManagerRow* row : ManagerTable::Creation()) row->create();
  stateHandler = nullptr;
  isRestart = false;
  isFixReStart = false;
  // Zero means that no quit time is set; OnApplicationPause tests for it.
  killAppFromStart = 0;
  resources::ResourceManager::Instance().RegDonwloadAB(&resources::DownloadManager::Instance());
  core::LogUtil::SetMarkFlag(core::ConfigManager::MarkFlag());
  // Looks the profile manager up when the event comes, so the handler holds no pointer to this
  // component.
  engine::Application::lowMemory().Add([] { ProfileManager::Instance().OnLowMemory(); });
  isInit = true;
}

void OrmoApp::InitGame() {
  Logger::Log("[Log] init game");
  engine::Application::SetRunInBackground(true);
  engine::Application::SetTargetFrameRate(core::ConfigManager::FrameRate());
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  // Both portrait positions are shut out and both landscape ones allowed, so following the device
  // turns the picture between the two landscape sides.
  engine::Screen::SetAllowPortrait(false);
  engine::Screen::SetAllowPortraitUpsideDown(false);
  engine::Screen::SetAllowLandscapeLeft(true);
  engine::Screen::SetAllowLandscapeRight(true);
  engine::Screen::SetOrientation(engine::ScreenOrientation::FollowDevice);
}

// GameInit calls this before StartLoadAB, so that a manifest update left by an earlier version can
// go before a manifest is loaded.
void OrmoApp::CheckVerFile() { StartRoutine(CheckVerFileRoutine()); }

engine::Routine OrmoApp::CheckVerFileRoutine() {
  // On a new version's first run the script and manifest updates of the previous version go too.
  if (AppDriver::IsDelOldFile()) {
    resources::FileUtil::DeleteFile(resources::PathUtil::GetLuaUpdatePath());
    resources::FileUtil::DeleteFile(resources::PathUtil::GetMainABUpdatePath());
  }
  co_await engine::NextFrame();
}

void OrmoApp::InitDebugInfo() {
  // Only the value 1 turns the log on; any other number leaves it off.
  Logger::SetShowLog(core::ConfigManager::ShowLog() == 1, core::ConfigManager::LuaTrace());
}

// The result decides how callers go on: on false GameInit ends its start-up and WillRestart offers
// the repair button.
bool OrmoApp::StartLoadAB() {
  Logger::Log("[Log] init ab");
  return resources::ResourceManager::Instance().StartLoadManifest(false);
}

// Failure comes back as false instead of an exception, so GameInit and WillRestart can offer the
// repair. The error goes to the log and, as one line, to standard error.
bool OrmoApp::StartScript() {
  Logger::Log("[Log]script do");
  try {
    script::LuaManager::Instance().DoString(kMainChunk);
    return true;
  } catch (const std::exception& failure) {
    Logger::LogError(failure.what(), true);
    ReportNotStarted(failure.what());
    return false;
  }
}

// The frame pass. A manager that fails ends this frame's pass; the next frame begins again at the first.

void OrmoApp::Update() {
  // Between BeginRestart and WillRestart no manager is driven, so none works on while it is about
  // to be reset.
  if (isRestart || !isInit) return;
  // Declared outside the try so that the handler can name the manager that failed.
  const ManagerRow* current = nullptr;
  try {
    for (const ManagerRow* row : ManagerTable::Update()) {
      current = row;
      row->update();
    }
  } catch (const std::exception& failure) {
    Logger::LogError(fmt::format("[OrmoApp](Update){}: {}", current->name, failure.what()));
  }
}

// Application events.

void OrmoApp::Notify(AppState state) {
  if (stateHandler) stateHandler(state);
}

// The state handler hears of the pause first; the quit time is checked afterwards, and only when
// pausing, not on return.
void OrmoApp::OnApplicationPause(bool paused) {
  Logger::Log(std::string("[Log]on app pause ") + TrueFalse(paused));
  Notify(paused ? PAUSE_TRUE : PAUSE_FALSE);
  if (!paused) return;
  const double now = engine::Time::realTimeSinceLaunch();
  Logger::Log(fmt::format("[Log]on app pause kill app time: {} current time: {}", killAppFromStart, now));
  if (killAppFromStart > 0 && killAppFromStart < now) QuitThroughPlatform();
}

void OrmoApp::OnApplicationFocus(bool focused) { Notify(focused ? FOCUS_TRUE : FOCUS_FALSE); }

void OrmoApp::OnApplicationQuit() {
  Logger::Log("[Log] begin app quit");
  Notify(QUIT);
  // The handler has had its QUIT notice by now, so it still ran with its assets loaded.
  // HasInstance keeps the quit from making a script machine just to collect its garbage.
  engine::Asset::UnloadUnused();
  // HasInstance keeps the quit from making a script machine just to collect its garbage.
  if (script::LuaManager::HasInstance()) script::LuaManager::Instance().FullGC();
  Logger::Log("[Log]end app quit");
}

// The text is ignored; the handler learns only that something changed.
void OrmoApp::ConfigurationChanged(const std::string& /*text*/) { Notify(CONFIGURATION_CHANGE); }

void OrmoApp::AdjustRestartAppTime(float seconds) {
  // Sets a moment on the clock that counts from launch. A call with 600 at second 100 gives 700: a
  // pause at 650 does nothing, a pause at 800 quits the application.
  killAppFromStart = engine::Time::realTimeSinceLaunch() + seconds;
}

// Quits after kQuitDelay instead of at once, so the calling script returns before the application
// ends.
void OrmoApp::QuitLua() { Invoke(engine::Callback<void()>::Method(this, &OrmoApp::WillQuit), kQuitDelay); }

void OrmoApp::WillQuit() {
  Logger::Log("[Log] begin app WillQuit");
  QuitThroughPlatform();
}

// Restart.

void OrmoApp::BeginRestart(bool clear, bool fix) {
  // Dropping the handler and setting isRestart come first: from here on neither application events
  // nor the frame pass reach the old scripts through this class.
  stateHandler = nullptr;
  isRestart = true;
  clearAllRes = clear;
  // Sets the flag but never clears it, so a repair that is already pending survives a later plain
  // request until WillRestart takes it up. The clear flag, in contrast, follows the latest call.
  if (fix) isFixReStart = true;
  StartRoutine(ReturnLoadingScene());
}

void OrmoApp::ReStartScript(bool clear) { BeginRestart(clear, false); }

void OrmoApp::FixReStartScript(bool clear) { BeginRestart(clear, true); }

// The repair button's restart: managers are cleared and the manifest is loaded again.
void OrmoApp::FixRestart() { BeginRestart(true, true); }

// Skips the loading scene and sets no flags of its own. The frame's wait lets the caller finish
// before the script machine is replaced.
void OrmoApp::Restart() { StartRoutine(RestartNextFrame()); }

engine::Routine OrmoApp::RestartNextFrame() {
  co_await engine::NextFrame();
  RestartNow();
}

engine::Routine OrmoApp::ReturnLoadingScene() {
  if (auto load = engine::SceneManager::LoadSceneAsync(kLoadingScene, engine::LoadSceneMode::Single)) {
    co_await engine::Until(load);
  } else {
    // A missing scene is logged and the restart goes on without it.
    Logger::LogError(std::string("[OrmoApp](ReturnLoadingScene)no scene ") + kLoadingScene, false);
  }
  Splash::ShowLoading();
  co_await engine::RealSeconds(kRestartDelay);
  RestartNow();
}

void OrmoApp::RestartNow() {
  // Requests, loads and pool fillings that other layers run here end now.
  StopAllRoutines();
  // StopAllRoutines also ends the routine that called this method, so nothing may be placed after
  // RestartNow in its callers, and WillRestart has to be started after the stop or it would be
  // ended too.
  RestartRows(ManagerTable::RestartFirst());
  if (clearAllRes) RestartRows(ManagerTable::RestartWhenClearing());
  RestartRows(ManagerTable::RestartAlways());
  StartRoutine(WillRestart());
}

engine::Routine OrmoApp::WillRestart() {
  // Lets the frame pass run again, so that managers are driven while the content below loads.
  isRestart = false;
  if (isFixReStart) {
    // Cleared before the load, so that a failure does not turn the next restart into a repair.
    isFixReStart = false;
    if (!StartLoadAB()) {
      Logger::LogError("[OrmoApp](Restart)the bundle manifest did not load; the repair button follows",
                       false);
      if (auto* startUp = GetComponent<GameInit>()) startUp->OfferRepairAfterRestart();
      co_return;
    }
    co_await engine::NextFrame();
    OptionalContent::LoadFontAndBanks();
  }
  co_await engine::NextFrame();
  // The script texts must be in place before StartScript runs the main chunk.
  co_await script::LuaManager::Instance().InitLuaTextDict();
  // Clearing has restarted the shader manager, so both bundles are loaded again; a plain restart
  // keeps its shaders.
  if (clearAllRes) {
    co_await OptionalContent::LoadPreloadShaders();
    StartRoutine(OptionalContent::RegisterOnDemandShaders());
  }
  co_await engine::NextFrame();
  if (!StartScript()) {
    Logger::LogError("[OrmoApp](Restart)the scripts did not start again; the repair button follows", false);
    if (auto* startUp = GetComponent<GameInit>()) startUp->OfferRepairAfterRestart();
    clearAllRes = false;
    co_return;
  }
  co_await engine::NextFrame();
  // Reaches GameInit::DisposeSplash by name on this same object, which removes a boot splash that
  // is still up.
  sceneObject().SendMessage("DisposeSplash");
  StartRoutine(Splash::FadeOutLoading(Splash::kFadeStep));
  // Reset at the end so that a later Restart, which sets no flag, runs as a plain one.
  clearAllRes = false;
}

// Cameras.

engine::Camera* OrmoApp::ChildCamera(engine::Handle<engine::Camera>& cache, const char* child) {
  // Searches again whenever the handle is empty, so a camera that appears later is still found and
  // a miss is not remembered.
  if (engine::Camera* camera = cache.get()) return camera;
  engine::Transform* node = transform().Find(child);
  cache = node ? node->sceneObject().GetComponent<engine::Camera>() : nullptr;
  return cache.get();
}

engine::Camera* OrmoApp::UICamera() { return ChildCamera(uiCamera, "UICamera"); }

engine::Camera* OrmoApp::UICamera2() { return ChildCamera(uiCamera2, "UICamera2"); }

// Destruction: every manager that exists, in the fixed order; one that fails does not stop the others.

void OrmoApp::OnDestroy() {
  // Runs before the singleton test and clears the host only if it is this component, so a
  // destroyed duplicate leaves the first one's host alone and then returns without touching the
  // managers.
  if (core::AppHost::Current() == this) core::AppHost::Set(nullptr);
  if (Instance() != this) return;
  Logger::Log("[Log] destroy app");
  ui::KeywordFilter::Clear();
  // The test keeps teardown from creating a manager merely to destroy it.
  for (const ManagerRow* row : ManagerTable::Destruction())
    if (row->exists()) RunStep(*row, row->destroy, "Destroy");
  Logger::Log("[Log] app destroy");
}

}  // namespace ormo::app

namespace ormo::app {

void OrmoApp::LoadShaderAssetsScript(const std::string& name) {
  core::Logger::Log("[Log]shader load:" + name);
  // The load runs as a routine of this component, so RestartNow stops it with the others.
  StartRoutine(render::ShaderManager::Instance().StartLoadShaderAssets(name));
}

// Outside the AB resource mode there is no bundle to wait for, so the callback runs at once,
// inside this call; an empty one is skipped. In AB mode the shader manager receives it and decides
// when to call.
void OrmoApp::CheckShaderLoaded(engine::Callback<void()> callback) {
  if (core::ConfigManager::ResType() == core::ResEnum::AB) {
    render::ShaderManager::Instance().CheckShaderLoaded(std::move(callback));
  } else if (callback) {
    callback();
  }
}

}  // namespace ormo::app
