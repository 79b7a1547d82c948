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
class Camera;
}

namespace ormo::render {

class GAME_SETTING {
 public:
  enum class EFFECT_LEVEL : int32_t { LOWER = 0, LOW = 1, MEDIUM = 2, HIGH = 3, HIGHER = 4 };
  enum class GRAPHIC_TYPE : int32_t { ADRENO = 0, MALI = 1, APPLE = 2, EMULATED = 3, OTHER = 4 };

  // What the device check reads of the GPU's name.
  struct GraphicInfo {
    GRAPHIC_TYPE type = GRAPHIC_TYPE::OTHER;
    int number = 0;
    std::string otherCode;
  };

  static inline GRAPHIC_TYPE eGraphicType = GRAPHIC_TYPE::OTHER;
  static inline int iGraphicNum = 0;
  static inline std::string strGraphicOtherCode;
  static inline EFFECT_LEVEL eAutoEffectLevel = EFFECT_LEVEL::HIGH;
  static inline EFFECT_LEVEL eEffectLevel = EFFECT_LEVEL::HIGH;
  static inline bool bRobotEnergyOptimize = true;
  static inline bool ms_bCurEnergyOpt = false;
  static inline EFFECT_LEVEL ms_eOrgEffectLevel = EFFECT_LEVEL::LOWER;
  static inline bool bBackgroundMusic = true;
  static inline bool bSoundSFX = true;
  static inline int mainCameraCullingMask = 0;  // 0: not captured yet
  static inline int uiCameraCullingMask = 0;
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
  static void OnSceneCameraReady(engine::Camera* kSceneCamera, MainCameraRTChange fnMainCameraRTChange);
  static void SetScreenOptForUI(bool bEnable);
  static void SetScreenOptLevel(int level, float sceneOptScale, int maxWidth);
  static void SetSreenBrightness(bool bEnable, float sreenBrightness);
  static int GetMainCameraCullingMask(engine::Camera* camera);
  static void SetMainCameraCullingMask(engine::Camera* camera, int mask);
  static void ResetMainCameraCullingMask(engine::Camera* camera);
  static int GetUICameraCullingMask(engine::Camera* camera);
  static void SetUICameraCullingMask(engine::Camera* camera, int mask);
  static void ResetUICameraCullingMask(engine::Camera* camera);
  static void Restart() {}
  static GAME_SETTING Make() { return {}; }

  // The device-model rules: true when one set the automatic level.
  static bool AutoAdjustSettingSpecific();
  static void AutoAdjustSettingByRules();
  static void GetGraphicDeviceInfo();
  static void InitPostProcessBehavior(engine::Camera* kSceneCamera);

  // The pure rules, for the checks above and for tests.
  static GraphicInfo ParseGraphicDeviceName(const std::string& name, const GraphicInfo& previous);
  static EFFECT_LEVEL LevelForGraphic(const GraphicInfo& info);
  // The level of a listed device model (lower-cased inside); false when the list does not decide.
  static bool LevelForModel(const std::string& model, EFFECT_LEVEL& level);
  static const char* LevelName(EFFECT_LEVEL level);

  static void Describe(auto& type) {
    type.Named("GAME_SETTING");
    type.Constructor(&GAME_SETTING::Make);
    type.StaticField("eAutoEffectLevel", &GAME_SETTING::eAutoEffectLevel);
    type.StaticField("eEffectLevel", &GAME_SETTING::eEffectLevel);
    type.StaticField("bRobotEnergyOptimize", &GAME_SETTING::bRobotEnergyOptimize);
    type.StaticField("bBackgroundMusic", &GAME_SETTING::bBackgroundMusic);
    type.StaticField("bSoundSFX", &GAME_SETTING::bSoundSFX);
    type.StaticField("mainCameraCullingMask", &GAME_SETTING::mainCameraCullingMask);
    type.StaticField("uiCameraCullingMask", &GAME_SETTING::uiCameraCullingMask);
    type.Static("CheckDeviceAndAdjestSetting", &GAME_SETTING::CheckDeviceAndAdjestSetting);
    type.Static("OnGraphicSettingChange", &GAME_SETTING::OnGraphicSettingChange);
    type.Static("UpdateRenderSettingQuality", &GAME_SETTING::UpdateRenderSettingQuality);
    type.Static("EnableRobotEnergyOpimize", &GAME_SETTING::EnableRobotEnergyOpimize);
    type.Static("OnSceneCameraReady", &GAME_SETTING::OnSceneCameraReady,
                engine::Defaults(MainCameraRTChange{}));
    type.Static("SetScreenOptForUI", &GAME_SETTING::SetScreenOptForUI);
    type.Static("SetScreenOptLevel", &GAME_SETTING::SetScreenOptLevel);
    type.Static("SetSreenBrightness", &GAME_SETTING::SetSreenBrightness);
    type.Static("GetMainCameraCullingMask", &GAME_SETTING::GetMainCameraCullingMask);
    type.Static("SetMainCameraCullingMask", &GAME_SETTING::SetMainCameraCullingMask);
    type.Static("ResetMainCameraCullingMask", &GAME_SETTING::ResetMainCameraCullingMask);
    type.Static("GetUICameraCullingMask", &GAME_SETTING::GetUICameraCullingMask);
    type.Static("SetUICameraCullingMask", &GAME_SETTING::SetUICameraCullingMask);
    type.Static("ResetUICameraCullingMask", &GAME_SETTING::ResetUICameraCullingMask);
    type.Static("Restart", &GAME_SETTING::Restart);
    type.Enum("EFFECT_LEVEL", {{"LOWER", 0}, {"LOW", 1}, {"MEDIUM", 2}, {"HIGH", 3}, {"HIGHER", 4}});
    type.Enum("GRAPHIC_TYPE", {{"ADRENO", 0}, {"MALI", 1}, {"APPLE", 2}, {"EMULATED", 3}, {"OTHER", 4}});
  }
};

}  // namespace ormo::render
