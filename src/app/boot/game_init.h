// GameInit: the start-up component. The bootstrap adds it to the boot object; it runs the client's start-up
// one step a frame while the splash shows a progress bar, and watches the clock: a step that runs for more
// than three seconds, or scripts that fail to start, bring up the repair button "BtnFix", which deletes the
// downloaded code, scripts and manifest and restarts the client. Once the scripts run, the splash goes.
//
// The boot object carries "Splash" with "RawImage", "ProgressBar" and "BtnFix" below it; any may be
// missing. Main thread only.
#pragma once

#include "app/boot/stopwatch.h"
#include "engine/assets/texture.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace ormo::engine {
class CanvasScaler;
class RawImage;
class SceneObject;
class UIImage;
}  // namespace ormo::engine

namespace ormo::app {

class GameInit : public engine::Component {
 public:
  // A step that has run longer than this shows the repair button.
  static constexpr long long kSlowStepMilliseconds = 3000;
  static constexpr double kWatchInterval = 1;  // seconds of real time between the watchdog's looks
  static constexpr float kFillSeconds = 0.35f;
  static constexpr float kFillFrameSeconds = 0.03f;
  static constexpr double kScriptErrorButtonDelay = 3;  // seconds
  static constexpr int kFramesBeforeSplashGoes = 8;

  void Awake() override;
  void Start() override;

  void SetProgress(float value);
  // Fades the splash out and destroys it; nothing once it is gone.
  void DisposeSplash();
  // The repair button's action: deletes the code, script and manifest updates and restarts with clearing.
  void OnFixClient();
  // A restart whose scripts did not start: the boot splash comes back and offers the repair button after
  // the same delay as at the first start, so that the player is not left on the "Loading" picture.
  void OfferRepairAfterRestart();

  float progress() const { return m_ProgressVal; }
  bool fixButtonShown() const { return fixButtonShown_; }
  bool splashDestroyed() const { return splashDestroyed_; }
  engine::Texture* splashPicture() const { return splashPicture_.get(); }

  static void Describe(auto& type) {
    type.Named("GameInit");
    type.Base(engine::of<engine::Component>);
    type.Method("SetProgress", &GameInit::SetProgress,
                engine::Says("value", "fills the splash's progress bar to value (0 to 1)"));
    type.Method("DisposeSplash", &GameInit::DisposeSplash,
                engine::Says("", "fades the splash out and destroys it; nothing once it is gone"));
  }

 private:
  engine::Routine DelayedStart();
  engine::Routine InitSplash();
  engine::Routine StartStopWatch();
  engine::Routine StartShowFixButton(double delay);
  engine::Routine RepairAfterRestart();
  engine::Routine FillAmountCoroutine(float seconds);
  engine::Routine CloseSplash(float step);
  void DestorySplash();
  void InitPluginsScriptInfoFile();
  void LogElapsed(const char* text) const;
  void Tint(float alpha);

  engine::Handle<engine::RawImage> m_Splash;      // "Splash/RawImage"
  engine::Handle<engine::UIImage> m_ProgressBar;  // "Splash/ProgressBar", filled
  engine::Handle<engine::SceneObject> m_BtnFix;   // "Splash/BtnFix", a button
  engine::Handle<engine::Texture> splashPicture_;
  float m_ProgressVal = 0;
  Stopwatch stopwatch_;
  bool splashDestroyed_ = false;
  bool fixButtonShown_ = false;
  bool fixHandlerAdded_ = false;
};

}  // namespace ormo::app
