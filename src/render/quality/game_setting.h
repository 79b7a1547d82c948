// GAME_SETTING: the process-wide graphics-quality state. At start-up it classifies the device into an
// automatic effect level (a short list of device models, else the GPU family and number read from the
// graphics device name); it maps the current level to the render quality of the scene's render settings;
// it equips the scene camera of each loaded scene with what rendering needs; and it keeps the scripts'
// saved culling masks of the main and UI cameras. All static, all script-facing, main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/math/math.h"
#include "engine/object/handle.h"

namespace ormo::engine {
// Only pointers and handles to Camera appear in this header, so the declaration is enough here;
// code that reads a camera's members must include engine/render/camera.h itself.
class Camera;
}

namespace ormo::render {

// Every data member is static, so an object of this class carries nothing and all objects share
// the same state. The inline definitions give the program one copy of each variable however many
// files include the header. No field is atomic or locked, which is why calls must stay on the main
// thread.
class GAME_SETTING {
 public:
  // The numbers rise with quality and are written out a second time in Describe, so the two lists
  // must change together.
  enum class EFFECT_LEVEL : int32_t { LOWER = 0, LOW = 1, MEDIUM = 2, HIGH = 3, HIGHER = 4 };
  enum class GRAPHIC_TYPE : int32_t { ADRENO = 0, MALI = 1, APPLE = 2, EMULATED = 3, OTHER = 4 };

  // What the device check reads of the GPU's name.
  struct GraphicInfo {
    // A fresh record reads as an unrecognised GPU: OTHER, number 0, no code. The three statics
    // below start with the same values.
    GRAPHIC_TYPE type = GRAPHIC_TYPE::OTHER;
    int number = 0;
    std::string otherCode;
  };

  // The GPU statics mirror GraphicInfo field by field. Describe does not register them, so it
  // gives scripts no access to them.
  static inline GRAPHIC_TYPE eGraphicType = GRAPHIC_TYPE::OTHER;
  static inline int iGraphicNum = 0;
  static inline std::string strGraphicOtherCode;
  // The choice of the device check is kept apart from the level in use, so changing the latter
  // does not lose the former. Both start at HIGH (3), which is what a reader gets before any check
  // has run.
  static inline EFFECT_LEVEL eAutoEffectLevel = EFFECT_LEVEL::HIGH;
  static inline EFFECT_LEVEL eEffectLevel = EFFECT_LEVEL::HIGH;
  static inline bool bRobotEnergyOptimize = true;
  // This starts false and is not registered in Describe, unlike bRobotEnergyOptimize, which
  // scripts can reach and which says whether the switch may act at all.
  static inline bool ms_bCurEnergyOpt = false;
  static inline EFFECT_LEVEL ms_eOrgEffectLevel = EFFECT_LEVEL::LOWER;
  static inline bool bBackgroundMusic = true;
  static inline bool bSoundSFX = true;
  // There is one slot for the main camera and one for the UI camera, not one for each camera
  // object. Because 0 marks an empty slot, writing 0 here discards the saved mask.
  static inline int mainCameraCullingMask = 0;  // 0: not captured yet
  static inline int uiCameraCullingMask = 0;
  // These statics outlive any scene, so they hold handles, which can be tested for a camera that
  // is gone, instead of raw pointers that would dangle.
  static inline engine::Handle<engine::Camera> ms_kMainCamera;
  static inline engine::Handle<engine::Camera> ms_kUICamera;

  // Puts every field back as at launch.
  static void ResetState();

  static void CheckDeviceAndAdjestSetting();
  static void OnGraphicSettingChange(EFFECT_LEVEL eNewLevel, engine::Camera* mainCamera,
                                     engine::Camera* uiCamera, bool bSetOrgEffectLevel,
                                     bool bNoReleaseShadow);
  static void UpdateRenderSettingQuality();
  static void EnableRobotEnergyOpimize(bool bEnable);
  using MainCameraRTChange = engine::Callback<void(int, int, Vector2)>;
  // C++ callers must pass both arguments, since the declaration has no default; the empty callback
  // used as a default exists only in Describe, for scripts.
  static void OnSceneCameraReady(engine::Camera* kSceneCamera, MainCameraRTChange fnMainCameraRTChange);
  static void SetScreenOptForUI(bool bEnable);
  static void SetScreenOptLevel(int level, float sceneOptScale, int maxWidth);
  static void SetSreenBrightness(bool bEnable, float sreenBrightness);
  static int GetMainCameraCullingMask(engine::Camera* camera);
  // Set captures before it writes, so Reset has something to give back. With a camera mask of 7
  // and nothing captured, setting 3 saves 7 and leaves the camera at 3; the reset then returns it
  // to 7.
  static void SetMainCameraCullingMask(engine::Camera* camera, int mask);
  static void ResetMainCameraCullingMask(engine::Camera* camera);
  static int GetUICameraCullingMask(engine::Camera* camera);
  static void SetUICameraCullingMask(engine::Camera* camera, int mask);
  static void ResetUICameraCullingMask(engine::Camera* camera);
  // The body is empty but the name stays registered in Describe, so a script's call still
  // resolves. Putting the fields back is the work of ResetState.
  static void Restart() {}
  // Describe registers this as the constructor; the value it returns is empty, as all state is
  // static.
  static GAME_SETTING Make() { return {}; }

  // The device-model rules: true when one set the automatic level.
  static bool AutoAdjustSettingSpecific();
  static void AutoAdjustSettingByRules();
  static void GetGraphicDeviceInfo();
  static void InitPostProcessBehavior(engine::Camera* kSceneCamera);

  // The pure rules, for the checks above and for tests.
  static GraphicInfo ParseGraphicDeviceName(const std::string& name, const GraphicInfo& previous);
  // The GPU record comes in as an argument, so a test can try a value such as type MALI with
  // number 76 without setting the statics.
  static EFFECT_LEVEL LevelForGraphic(const GraphicInfo& info);
  // The level of a listed device model (lower-cased inside); false when the list does not decide.
  static bool LevelForModel(const std::string& model, EFFECT_LEVEL& level);
  static const char* LevelName(EFFECT_LEVEL level);

  // The quoted names are what scripts look up, so their spelling must stay even if a C++ member is
  // renamed. The parameter is a template, so any type with the registration calls used below can
  // receive the description.
  static void Describe(auto& type) {
    type.Named("GAME_SETTING");
    type.Constructor(&GAME_SETTING::Make, engine::Says("", "the settings object; its members are static"));
    type.StaticField("eAutoEffectLevel", &GAME_SETTING::eAutoEffectLevel,
                     engine::Says("the quality the device check chose"));
    // The variable is registered by address, with no setter in between. Assigning a level here
    // therefore applies nothing by itself; UpdateRenderSettingQuality brings the scene's render
    // settings in line afterwards.
    type.StaticField("eEffectLevel", &GAME_SETTING::eEffectLevel, engine::Says("the quality in use"));
    type.StaticField("bRobotEnergyOptimize", &GAME_SETTING::bRobotEnergyOptimize,
                     engine::Says("whether the energy-saving switch may act"));
    type.StaticField("bBackgroundMusic", &GAME_SETTING::bBackgroundMusic,
                     engine::Says("the music switch, for the scripts"));
    type.StaticField("bSoundSFX", &GAME_SETTING::bSoundSFX,
                     engine::Says("the sound switch, for the scripts"));
    type.StaticField("mainCameraCullingMask", &GAME_SETTING::mainCameraCullingMask,
                     engine::Says("the main camera's saved culling mask (0: not captured)"));
    type.StaticField("uiCameraCullingMask", &GAME_SETTING::uiCameraCullingMask,
                     engine::Says("the UI camera's saved culling mask (0: not captured)"));
    type.Static("CheckDeviceAndAdjestSetting", &GAME_SETTING::CheckDeviceAndAdjestSetting,
                engine::Says("", "classifies the device and its GPU and picks a quality"));
    type.Static("OnGraphicSettingChange", &GAME_SETTING::OnGraphicSettingChange,
                engine::Says("eNewLevel, mainCamera, uiCamera, bSetOrgEffectLevel, bNoReleaseShadow",
                             "switches to a quality level and applies it to the cameras and the scene"));
    type.Static("UpdateRenderSettingQuality", &GAME_SETTING::UpdateRenderSettingQuality,
                engine::Says("", "applies the quality in use to the scene's render settings again"));
    type.Static("EnableRobotEnergyOpimize", &GAME_SETTING::EnableRobotEnergyOpimize,
                engine::Says("bEnable", "the energy-saving switch"));
    // The default fills the last parameter, so a script may pass the camera alone and the callback
    // is then empty.
    type.Static("OnSceneCameraReady", &GAME_SETTING::OnSceneCameraReady,
                engine::Defaults(MainCameraRTChange{}),
                engine::Says("kSceneCamera, fnMainCameraRTChange",
                             "sets a new scene camera up for the quality in use"));
    type.Static("SetScreenOptForUI", &GAME_SETTING::SetScreenOptForUI,
                engine::Says("bEnable",
                             "while a full-screen UI is open: the main camera draws the scene alone, bloom "
                             "off; false restores"));
    type.Static("SetScreenOptLevel", &GAME_SETTING::SetScreenOptLevel,
                engine::Says("level, sceneOptScale, maxWidth", "does nothing"));
    type.Static("SetSreenBrightness", &GAME_SETTING::SetSreenBrightness,
                engine::Says("bEnable, sreenBrightness",
                             "sets the screen's brightness, or gives it back to the system"));
    type.Static("GetMainCameraCullingMask", &GAME_SETTING::GetMainCameraCullingMask,
                engine::Says("camera", "the camera's mask, captured the first time"));
    type.Static("SetMainCameraCullingMask", &GAME_SETTING::SetMainCameraCullingMask,
                engine::Says("camera, mask", "sets the camera's mask, capturing the old one first"));
    type.Static("ResetMainCameraCullingMask", &GAME_SETTING::ResetMainCameraCullingMask,
                engine::Says("camera", "gives the camera its captured mask back"));
    type.Static("GetUICameraCullingMask", &GAME_SETTING::GetUICameraCullingMask,
                engine::Says("camera", "the UI camera's mask, captured the first time"));
    type.Static("SetUICameraCullingMask", &GAME_SETTING::SetUICameraCullingMask,
                engine::Says("camera, mask", "sets the UI camera's mask, capturing the old one first"));
    type.Static("ResetUICameraCullingMask", &GAME_SETTING::ResetUICameraCullingMask,
                engine::Says("camera", "gives the UI camera its captured mask back"));
    type.Static("Restart", &GAME_SETTING::Restart, engine::Says("", "does nothing"));
    // These literals are not checked against EFFECT_LEVEL. Inserting a level between LOW and
    // MEDIUM would make MEDIUM 3 in C++ while scripts still sent 2, so both lists need the same
    // edit.
    type.Enum("EFFECT_LEVEL", {{"LOWER", 0}, {"LOW", 1}, {"MEDIUM", 2}, {"HIGH", 3}, {"HIGHER", 4}},
              engine::Says("quality levels"));
    // The same holds for this table and GRAPHIC_TYPE.
    type.Enum("GRAPHIC_TYPE", {{"ADRENO", 0}, {"MALI", 1}, {"APPLE", 2}, {"EMULATED", 3}, {"OTHER", 4}},
              engine::Says("GPU families"));
  }
};

}  // namespace ormo::render
