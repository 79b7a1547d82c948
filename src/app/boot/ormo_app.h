// OrmoApp: the app driver. One component on the persistent boot object ("App"), reached through
// Instance(). It creates the managers in their fixed order, drives them once a frame, restarts the game's
// scripts (with or without restarting the managers that hold resources), turns the application's events
// into codes for the scripts' one handler, and quits through the platform. It is also the host of the
// routines that other layers start (see core/host/app_host.h) and of the UI cameras.
//
// Its whole public surface is callable from the scripts. Main thread only.
#pragma once

#include <string>

#include "core/component_singleton.h"
#include "core/host/app_host.h"
#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"

namespace ormo::app {

class OrmoApp : public core::ComponentSingleton<OrmoApp>, public core::AppHost {
 public:
  // The codes that the scripts' handler receives.
  enum AppState {
    QUIT = 1,
    PAUSE_TRUE = 2,
    PAUSE_FALSE = 3,
    FOCUS_TRUE = 4,
    FOCUS_FALSE = 5,
    CONFIGURATION_CHANGE = 6,
  };
  using StateHandler = engine::Callback<void(int)>;

  // Seconds between the "Loading" scene's arrival and the restart proper.
  static constexpr double kRestartDelay = 0.05;
  static constexpr double kQuitDelay = 0.01;
  static constexpr const char* kMainChunk = "require 'Main'";

  void OnCreated() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // The start-up operations, which the start-up sequence calls in this order, one a frame.
  void InitStart();
  void Init();
  void InitGame();
  // Begins the clean-up of a new version's script and manifest updates, on this component.
  void CheckVerFile();
  void InitDebugInfo();
  // Loads the asset-bundle manifest; false when it cannot be loaded.
  bool StartLoadAB();
  // Runs "require 'Main'"; false, with the script's error logged, when it fails.
  bool StartScript();

  void RegistAppStateHandler(StateHandler handler) { stateHandler = std::move(handler); }
  void ReStartScript(bool clear) override;
  void FixReStartScript(bool clear);
  // The restart proper, carried out in the next frame so that a script calling it has returned first. It
  // loads no scene: the objects that stand stay, unlike after ReStartScript, which loads "Loading" first.
  void Restart();
  void QuitLua() override;
  // Starts loading the shaders of a registered shader bundle, as a routine on this component.
  void LoadShaderAssetsScript(const std::string& name);
  // Calls back once every shader is in: at once outside bundle mode.
  void CheckShaderLoaded(engine::Callback<void()> callback);
  void AdjustRestartAppTime(float seconds);
  void ConfigurationChanged(const std::string& text);

  engine::Camera* UICamera() override;
  engine::Camera* UICamera2() override;
  bool m_isInit() const { return isInit; }

  engine::Component& RoutineHost() override { return *this; }
  bool IsInitialised() const override { return isInit; }

  // The repair: forgets the scripts' handler and restarts with the manifest, font and banks reloaded.
  void FixRestart();

  // For tests and the profiler.
  bool isRestarting() const { return isRestart; }
  bool isClearing() const { return clearAllRes; }
  bool isFixRestarting() const { return isFixReStart; }
  double killDeadline() const { return killAppFromStart; }

  static void Describe(auto& type) {
    type.Named("OrmoApp");
    type.Base(engine::of<engine::Component>);
    type.Enum("AppState",
              {{"QUIT", QUIT},
               {"PAUSE_TRUE", PAUSE_TRUE},
               {"PAUSE_FALSE", PAUSE_FALSE},
               {"FOCUS_TRUE", FOCUS_TRUE},
               {"FOCUS_FALSE", FOCUS_FALSE},
               {"CONFIGURATION_CHANGE", CONFIGURATION_CHANGE}},
              engine::Says("application event codes: QUIT 1, PAUSE_TRUE 2, PAUSE_FALSE 3, FOCUS_TRUE 4, "
                           "FOCUS_FALSE 5, CONFIGURATION_CHANGE 6"));
    type.StaticProperty("Instance", &OrmoApp::Instance,
                        engine::Says("the app driver on the persistent object \"App\""));
    type.Method("InitStart", &OrmoApp::InitStart,
                engine::Says("",
                             "start-up: makes the SDK bridge, the key registry and the configuration, and "
                             "sets the design size"));
    type.Method("Init", &OrmoApp::Init,
                engine::Says("", "start-up: makes every other manager in its fixed order"));
    type.Method(
        "InitGame", &OrmoApp::InitGame,
        engine::Says(
            "", "start-up: applies the frame rate, background running, screen sleep and landscape rotation"));
    type.Method(
        "CheckVerFile", &OrmoApp::CheckVerFile,
        engine::Says("",
                     "start-up: in a new version's first run, removes the old script and manifest updates"));
    type.Method("InitDebugInfo", &OrmoApp::InitDebugInfo,
                engine::Says("", "start-up: applies the log switches of the configuration"));
    type.Method("StartLoadAB", &OrmoApp::StartLoadAB,
                engine::Says("", "start-up: loads the bundle manifest; false when it cannot"));
    type.Method("StartScript", &OrmoApp::StartScript,
                engine::Says("", "runs \"require 'Main'\"; false, with the error logged, when it fails"));
    type.Method(
        "RegistAppStateHandler", &OrmoApp::RegistAppStateHandler,
        engine::Says("handler", "handler(code) for application events (see AppState); nil removes it"));
    type.Method(
        "ReStartScript", &OrmoApp::ReStartScript,
        engine::Says(
            "clear",
            "restarts the game's scripts through the \"Loading\" scene, clearing resources when clear"));
    type.Method("FixReStartScript", &OrmoApp::FixReStartScript,
                engine::Says("clear", "the same as a repair, which reloads the manifest, font and banks"));
    type.Method("Restart", &OrmoApp::Restart,
                engine::Says("", "restarts the managers and scripts in the next frame, keeping the scene"));
    type.Note(
        "`:Restart()` restarts the managers and the scripts where they stand: the scene and every "
        "object in it stay, and the new scripts find them. `:ReStartScript(clear)` first loads the "
        "\"Loading\" scene, which replaces every object outside the persistent ones, and then restarts.");
    type.Method("QuitLua", &OrmoApp::QuitLua,
                engine::Says("", "ends the application through the platform bridge"));
    type.Method("LoadShaderAssetsScript", &OrmoApp::LoadShaderAssetsScript,
                engine::Says("name", "loads the shaders of a registered shader bundle over frames"));
    type.Method("CheckShaderLoaded", &OrmoApp::CheckShaderLoaded,
                engine::Says("callback", "callback() once every shader is in (at once outside bundle mode)"));
    type.Method("AdjustRestartAppTime", &OrmoApp::AdjustRestartAppTime,
                engine::Says("seconds", "restarts the application that many seconds from now"));
    type.Method(
        "ConfigurationChanged", &OrmoApp::ConfigurationChanged,
        engine::Says("text", "the host's report of a changed device configuration: event 6 to the handler"));
    type.Method("UICamera", &OrmoApp::UICamera,
                engine::Says("", "the camera of the app object's child \"UICamera\", or nil"));
    type.Method("UICamera2", &OrmoApp::UICamera2,
                engine::Says("", "the camera of the app object's child \"UICamera2\", or nil"));
    type.Property("m_isInit", &OrmoApp::m_isInit, engine::Says("true once start-up has made the managers"));
  }

 private:
  void WillQuit();
  void Notify(AppState state);
  void RestartNow();
  void BeginRestart(bool clear, bool fix);
  engine::Routine CheckVerFileRoutine();
  engine::Routine ReturnLoadingScene();
  engine::Routine RestartAfterDelay();
  engine::Routine RestartNextFrame();
  engine::Routine WillRestart();
  engine::Camera* ChildCamera(engine::Handle<engine::Camera>& cache, const char* child);

  StateHandler stateHandler;
  bool isRestart = false;
  bool clearAllRes = false;
  bool isInit = false;
  bool isFixReStart = false;
  double killAppFromStart = 0;  // seconds of real time since launch; 0 = none
  engine::Handle<engine::Camera> uiCamera, uiCamera2;
};

}  // namespace ormo::app
