/*
 * Runs the client's start-up as a chain of routines on the boot object, mostly one step a frame,
 * so that the splash can redraw between steps. DelayedStart adds the OrmoApp, calls its steps in a
 * fixed order and restarts the shared stopwatch around the slow ones, while StartStopWatch reads
 * that same stopwatch from a second routine. FillAmountCoroutine then fills the bar, starts the
 * scripts and removes the splash. If a step is slow or the scripts fail, StartShowFixButton offers
 * OnFixClient, which ends in OrmoApp's restart. That restart comes back through DisposeSplash or
 * OfferRepairAfterRestart.
 */
#include "app/boot/game_init.h"

#include <algorithm>

#include "app/boot/boot_scene.h"
#include "app/boot/optional_content.h"
#include "app/boot/ormo_app.h"
#include "app/boot/splash.h"
#include "core/logger.h"
#include "engine/assets/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/ui_image.h"
#include "platform/audio/audio_manager.h"
#include "render/quality/game_setting.h"
#include "resources/cache/resource_manager.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "script/host/lua_manager.h"

namespace ormo::app {
namespace {

using core::Logger;
using engine::NextFrame;
using resources::PathUtil;

// A null parent gives null, as does a name that is not found, so InitSplash can chain lookups
// below a missing "Splash" without testing each one.
engine::SceneObject* Child(engine::Transform* parent, const char* name) {
  engine::Transform* child = parent ? parent->Find(name) : nullptr;
  return child ? &child->sceneObject() : nullptr;
}

// Passes null through, so a lookup by Child can be handed straight in.
template <class T>
T* ComponentOf(engine::SceneObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// The OrmoApp is added to this same object, and its restart loads another scene in Single mode;
// the object has to outlive that load.
void GameInit::Awake() { engine::SurviveSceneLoads(&sceneObject()); }

void GameInit::Start() { StartRoutine(DelayedStart()); }

// The value is kept even when there is no bar, because FillAmountCoroutine takes its starting
// point from it. It is not clamped here; callers pass 0 to 1.
void GameInit::SetProgress(float value) {
  m_ProgressVal = value;
  if (engine::UIImage* bar = m_ProgressBar.get()) bar->SetFillAmount(value);
}

// The picture is set to white with the given alpha, while the bar keeps its own colour and changes
// in alpha alone.
void GameInit::Tint(float alpha) {
  if (engine::RawImage* picture = m_Splash.get()) picture->SetColor({1, 1, 1, alpha});
  if (engine::UIImage* bar = m_ProgressBar.get()) {
    Color color = bar->color();
    color.a = alpha;
    bar->SetColor(color);
  }
}

// Reads the stopwatch without stopping or resetting it, so the watchdog goes on measuring the same
// step.
void GameInit::LogElapsed(const char* text) const {
  Logger::Log(text + std::to_string(stopwatch_.ElapsedMilliseconds()));
}

engine::Routine GameInit::DelayedStart() {
  co_await NextFrame();
  // A second start-up component does nothing.
  if (GetComponent<OrmoApp>()) co_return;
  co_await NextFrame();

  // InitStart has to come before Init: it makes the configuration manager and the file registry,
  // which the creation list does not hold.
  const engine::Handle<OrmoApp> app(sceneObject().AddComponent<OrmoApp>());
  sceneObject().set_name("App");
  app->InitStart();
  co_await NextFrame();

  // Waited for, because the SetProgress calls below need the bar's handle that InitSplash fills
  // in.
  co_await InitSplash();

  // The stopwatch must be running before the watchdog starts, whose loop ends as soon as it finds
  // it stopped.
  stopwatch_.Restart();
  StartRoutine(StartStopWatch());
  render::GAME_SETTING::CheckDeviceAndAdjestSetting();
  LogElapsed("[Log] device check use time:");
  SetProgress(0.1f);
  co_await NextFrame();

  stopwatch_.Restart();
  app->Init();
  co_await NextFrame();

  LogElapsed("[Log]init app use time :");
  co_await NextFrame();

  InitPluginsScriptInfoFile();
  SetProgress(0.3f);
  co_await NextFrame();

  stopwatch_.Restart();
  app->InitGame();
  LogElapsed("[Log]init game use time:");
  SetProgress(0.35f);
  co_await NextFrame();

  // Comes before StartLoadAB, so that a manifest update left by an earlier version is deleted
  // before a manifest is loaded.
  app->CheckVerFile();
  co_await NextFrame();

  stopwatch_.Restart();
  app->InitDebugInfo();
  LogElapsed("[Log] init use time:");
  SetProgress(0.4f);
  co_await NextFrame();

  // Without a manifest start-up ends here; the running stopwatch brings up the repair button.
  stopwatch_.Restart();
  if (!app->StartLoadAB()) co_return;
  LogElapsed("[Log]init ab use time:");
  co_await NextFrame();

  OptionalContent::LoadFontAndBanks();
  co_await NextFrame();

  stopwatch_.Restart();
  SetProgress(0.45f);
  co_await engine::Running(StartRoutine(script::LuaManager::Instance().InitLuaTextDict()));

  LogElapsed("[Log]init scripts use time:");
  // Runs beside the rest of this routine: the bar fills while the word list, the emoji table and
  // the shaders load.
  StartRoutine(FillAmountCoroutine(kFillSeconds));
  stopwatch_.Restart();
  co_await NextFrame();

  OptionalContent::LoadWordList();
  co_await NextFrame();

  OptionalContent::LoadEmojiTable();
  co_await NextFrame();

  co_await OptionalContent::LoadPreloadShaders();

  stopwatch_.Restart();
  StartRoutine(OptionalContent::RegisterOnDemandShaders());
  LogElapsed("[Log]load all shader use time:");
  co_await NextFrame();

  stopwatch_.Stop();  // which ends the watchdog
}

engine::Routine GameInit::InitSplash() {
  engine::SceneObject* splash = Child(&transform(), "Splash");
  engine::Transform* under = splash ? &splash->transform() : nullptr;
  m_Splash = ComponentOf<engine::RawImage>(Child(under, "RawImage"));
  m_ProgressBar = ComponentOf<engine::UIImage>(Child(under, "ProgressBar"));
  m_BtnFix = Child(under, "BtnFix");
  // The button stays hidden until StartShowFixButton needs it.
  if (m_BtnFix) m_BtnFix->SetActive(false);
  if (m_ProgressBar) m_ProgressBar->sceneObject().SetActive(true);

  // Without a file at this path the RawImage keeps the texture it already has.
  if (const std::string path = PathUtil::GetSplashPath(); resources::FileUtil::Exists(path)) {
    splashPicture_ = Splash::LoadPicture(path);
    if (m_Splash && splashPicture_) m_Splash->SetTexture(splashPicture_.get());
    co_await NextFrame();
  }
  // The picture stays at the hidden alpha until the canvas has been fitted to the screen and a
  // frame has passed; it is made opaque only after that.
  if (engine::RawImage* picture = m_Splash.get()) picture->SetColor({1, 1, 1, Splash::kHiddenAlpha});
  if (splash) splash->SetActive(true);
  co_await NextFrame();

  if (auto* scaler = ComponentOf<engine::CanvasScaler>(splash)) Splash::FitToScreen(*scaler);
  co_await NextFrame();

  if (engine::RawImage* picture = m_Splash.get()) picture->SetColor({1, 1, 1, 1});
  SetProgress(0);
}

// Looks once a second of real time and compares the time since the last Restart of the stopwatch,
// so each restart in DelayedStart gives the next step a fresh allowance. A step at 2900 ms passes
// one look and, if still running, is caught at the next, near 3900 ms. The watchdog ends once it
// has asked for the button.
engine::Routine GameInit::StartStopWatch() {
  while (stopwatch_.running()) {
    co_await engine::RealSeconds(kWatchInterval);
    // Once the splash is gone the game runs: a slow load after that is no reason to repair.
    if (splashDestroyed_ || !stopwatch_.running()) co_return;
    if (stopwatch_.ElapsedMilliseconds() > kSlowStepMilliseconds) {
      StartRoutine(StartShowFixButton(0));
      co_return;
    }
  }
}

engine::Routine GameInit::StartShowFixButton(double delay) {
  if (delay > 0) co_await engine::RealSeconds(delay);
  // Tested after the wait, since the splash may have been destroyed during the delay.
  if (splashDestroyed_) co_return;
  // With no button to press, the repair starts by itself.
  if (!m_BtnFix) {
    OnFixClient();
    co_return;
  }
  m_BtnFix->SetActive(true);
  fixButtonShown_ = true;
  // The repair button is pressed before any script has made the game's own UI: the splash then brings the
  // ray caster and the event system that a real press needs to reach it.
  if (engine::Transform* splash = m_BtnFix->transform().parent()) {
    engine::SceneObject& canvas = splash->sceneObject();
    if (!canvas.GetComponent<engine::UIRaycaster>()) canvas.AddComponent<engine::UIRaycaster>();
    if (!engine::EventSystem::current()) canvas.AddComponent<engine::EventSystem>();
  }
  if (auto* button = m_BtnFix->GetComponent<engine::Button>()) {
    button->SetEnabled(true);
    button->SetInteractable(true);
    // A slow step and a script error may both show the button; one click must start one repair.
    if (!fixHandlerAdded_)
      button->onClick.AddListener(engine::Callback<void()>::Method(this, &GameInit::OnFixClient));
    fixHandlerAdded_ = true;
  }
}

void GameInit::OfferRepairAfterRestart() {
  if (!Child(&transform(), "Splash")) BootScene::AddSplash(sceneObject());
  // These flags describe the previous splash. Left set, splashDestroyed_ would end
  // StartShowFixButton early and fixHandlerAdded_ would leave a new button without its listener.
  splashDestroyed_ = false;
  fixButtonShown_ = false;
  fixHandlerAdded_ = false;
  StartRoutine(RepairAfterRestart());
}

engine::Routine GameInit::RepairAfterRestart() {
  co_await InitSplash();
  co_await StartShowFixButton(kScriptErrorButtonDelay);
}

void GameInit::OnFixClient() {
  // The files go before the restart, which loads the manifest and the scripts again and must not
  // find these updates. Without an OrmoApp the files are deleted and no restart follows.
  for (const std::string& update : {PathUtil::GetPluginsDllUpdatePath(), PathUtil::GetDLLUpdatePath(),
                                    PathUtil::GetLuaUpdatePath(), PathUtil::GetMainABUpdatePath()})
    resources::FileUtil::DeleteFile(update);
  if (OrmoApp* app = GetComponent<OrmoApp>()) app->FixRestart();
}

engine::Routine GameInit::FillAmountCoroutine(float seconds) {
  // 0.35 s at 0.03 s a frame gives 11 frames. From the 0.45 that DelayedStart has set, each adds
  // 0.55 / 11 = 0.05, and the last one sets exactly 1, whatever the rounding. The max keeps a very
  // short time from dividing by zero.
  const int frames = std::max(1, static_cast<int>(seconds / kFillFrameSeconds));
  const float start = m_ProgressVal;
  const float increment = (1 - start) / static_cast<float>(frames);
  for (int frame = 1; frame <= frames; ++frame) {
    SetProgress(frame == frames ? 1.f : std::min(start + increment * static_cast<float>(frame), 1.f));
    co_await NextFrame();
  }
  OrmoApp* app = GetComponent<OrmoApp>();
  if (!app || !app->StartScript()) {
    StartRoutine(StartShowFixButton(kScriptErrorButtonDelay));
    co_return;
  }
  // The splash covers the first eight frames after the scripts have started.
  for (int frame = 0; frame < kFramesBeforeSplashGoes; ++frame) co_await NextFrame();
  DestorySplash();
}

void GameInit::DestorySplash() {
  // The picture was made for the splash alone.
  if (engine::Texture* texture = splashPicture_.get()) engine::Asset::Unload(texture);
  engine::RawImage* picture = m_Splash.get();
  if (!picture) return;
  engine::Transform* splash = picture->transform().parent();
  // Destroys the parent, "Splash", and with it the bar and the button; a picture without a parent
  // goes alone.
  engine::Destroy(splash ? &splash->sceneObject() : &picture->sceneObject());
  m_Splash = nullptr;
  splashDestroyed_ = true;
}

void GameInit::DisposeSplash() { StartRoutine(CloseSplash(Splash::kFadeStep)); }

engine::Routine GameInit::CloseSplash(float step) {
  // Without a bar there is no fade. After the splash has gone this path ends in DestorySplash,
  // which finds no picture and returns.
  if (!m_ProgressBar) {
    DestorySplash();
    co_return;
  }
  // The max makes the last step land on 0, which ends the loop: a step of 0.4 gives 0.6, 0.2 and
  // 0.
  for (float alpha = 1; alpha > 0;) {
    alpha = std::max(alpha - step, 0.f);
    Tint(alpha);
    co_await NextFrame();
  }
  DestorySplash();
}

// Writes the plugin update's path, as bare characters without a terminator, into the info file. An
// empty file path means there is nothing to write, and a failed write is logged while start-up
// goes on.
void GameInit::InitPluginsScriptInfoFile() {
  const std::string file = PathUtil::GetPluginsDllInfoFilePath();
  if (file.empty()) return;
  const std::string text = PathUtil::GetPluginsDllUpdatePath();
  try {
    resources::FileUtil::CreatFilePath(file);
    resources::FileUtil::WriteAllBytes(
        file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const std::exception& failure) {
    Logger::LogError(std::string("[GameInit](InitPluginsScriptInfoFile)") + failure.what(), false);
  }
}

}  // namespace ormo::app
