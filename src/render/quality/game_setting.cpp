/*
 * Chooses a graphics effect level for the device and carries it, with the cameras' set-up, into
 * the render settings. CheckDeviceAndAdjestSetting tries a table of known models first and falls
 * back on rules over the parsed GPU name; the outcome reaches the renderer only through
 * UpdateRenderSettingQuality, which OnGraphicSettingChange calls. OnSceneCameraReady equips a
 * scene camera with its components and its post-processing profile. The state is static and shared
 * by all these steps: the levels, the GPU facts, handles to the last cameras given, and the
 * culling masks, where 0 stands for not captured.
 */
#include "render/quality/game_setting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "core/config/config_manager.h"
#include "core/device/device_info.h"
#include "core/logger.h"
#include "engine/audio/audio_listener.h"
#include "engine/base/global.h"
#include "engine/device/system_info.h"
#include "engine/effects/sun_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_object.h"
#include "platform/sdk/game_sdk_manager.h"
#include "render/hooks/qv_camera_render_hooker.h"
#include "render/post/qv_outline.h"
#include "render/post/qv_render_image_opt.h"
#include "render/scene/fog_effect.h"
#include "render/scene/post_process_changing_effect.h"
#include "render/settings/render_setting.h"
#include "resources/cache/resource_manager.h"
#include "resources/paths/path_util.h"

namespace ormo::render {
namespace {

using core::Logger;
using Level = GAME_SETTING::EFFECT_LEVEL;

// Write both strings in lower case: LevelForModel lowers only the reported model, so a capital
// letter here could never match.
struct ModelRule {
  std::string_view brand;  // contained in the lower-cased model
  std::string_view model;  // the model ends with it; empty: any model of the brand
  Level level;
};

// Brands in the order they are tried; the first brand the model contains decides alone.
constexpr std::array kModelRules = {
    ModelRule{"oppo", "pbem00", Level::HIGH},
    ModelRule{"xiaomi", "mi 6", Level::HIGHER},
    ModelRule{"vivo", "v1824a", Level::HIGHER},
    ModelRule{"vivo", "vivo y85", Level::LOW},
    ModelRule{"huawei", "col-al10", Level::HIGHER},
    ModelRule{"huawei", "knt-al20", Level::LOW},
    ModelRule{"huawei", "eml-al00", Level::HIGHER},
    ModelRule{"samsung", "sm-g9200", Level::MEDIUM},
    ModelRule{"tencent virtual machine", "", Level::HIGHER},
};

struct Band {
  int below;  // the rule holds for numbers below this
  Level level;
};

// Bands must stay in ascending order, since the first one whose bound exceeds the number wins. The
// levels themselves do not rise steadily: 540 falls under 600 and gives HIGHER, 605 falls under
// 611 and gives LOW, and 618 falls under 630 and gives HIGH.
constexpr std::array kAdrenoBands = {
    Band{512, Level::LOW}, Band{530, Level::MEDIUM}, Band{540, Level::HIGH}, Band{600, Level::HIGHER},
    Band{611, Level::LOW}, Band{618, Level::MEDIUM}, Band{630, Level::HIGH}};

const char* TypeName(GAME_SETTING::GRAPHIC_TYPE type) {
  switch (type) {
    case GAME_SETTING::GRAPHIC_TYPE::ADRENO:
      return "ADRENO";
    case GAME_SETTING::GRAPHIC_TYPE::MALI:
      return "MALI";
    case GAME_SETTING::GRAPHIC_TYPE::APPLE:
      return "APPLE";
    case GAME_SETTING::GRAPHIC_TYPE::EMULATED:
      return "EMULATED";
    case GAME_SETTING::GRAPHIC_TYPE::OTHER:
      return "OTHER";
  }
  return "OTHER";
}

// Five levels map onto four qualities: LOWER and LOW both end up as LOW, and HIGHER becomes
// PERFECT.
RenderQuality QualityOf(Level level) {
  switch (level) {
    case Level::MEDIUM:
      return RenderQuality::MEDIUM;
    case Level::HIGH:
      return RenderQuality::HIGH;
    case Level::HIGHER:
      return RenderQuality::PERFECT;
    default:
      return RenderQuality::LOW;
  }
}

// Safe to repeat on the same object, because a component that is already there is returned as it
// is, with its settings untouched.
template <class T>
T* AddMissing(engine::SceneObject& object) {
  if (T* found = object.GetComponent<T>()) return found;
  return object.AddComponent<T>();
}

// Gives the stack a fresh copy of `profile` and switches its effects by the render settings.
void InstallProfile(engine::PostProcessStack& stack, const engine::Asset* profile, RenderSetting* setting) {
  stack.SetEnabled(false);
  if (engine::PostProcessProfile* old = stack.profile()) {
    // Detached first, so the stack never points at a profile that has been unloaded. The stack
    // holds its own copy, which is why the old one can be unloaded here.
    stack.SetProfile(nullptr);
    engine::Asset::Unload(old);
  }
  // A copy is installed because effects write into the stack's profile while they play, and the
  // shared asset has to keep its original values.
  stack.SetProfile(engine::PostProcessProfile::CopyOf(profile));
  if (setting) {
    setting->UpdateBloom();
    setting->UpdateColorGrading();
  }
  // Both calls come last, when the new profile is in place and the render settings have been
  // applied to it.
  FogEffect::SaveBeginFogParams();
  PostProcessChangingEffect::SaveBeginPostProcessParams();
}

// Puts the class-wide fields back when the globals are reset, as for a new client in the same process.
struct ResetWithGlobals {
  ~ResetWithGlobals() { GAME_SETTING::ResetState(); }
};
Global<ResetWithGlobals> reset_with_globals;

// Dereferenced only for the effect of doing so; the object holds no data, and its work is done in
// its destructor.
void Arm() { (void)*reset_with_globals; }

}  // namespace

void GAME_SETTING::ResetState() {
  eGraphicType = GRAPHIC_TYPE::OTHER;
  iGraphicNum = 0;
  strGraphicOtherCode.clear();
  // Automatic and active level start out equal, as they are again after
  // CheckDeviceAndAdjestSetting.
  eAutoEffectLevel = eEffectLevel = EFFECT_LEVEL::HIGH;
  bRobotEnergyOptimize = true;
  ms_bCurEnergyOpt = false;
  ms_eOrgEffectLevel = EFFECT_LEVEL::LOWER;
  bBackgroundMusic = bSoundSFX = true;
  // With 0 the next Get or Set that is given a camera captures that camera's own mask afresh.
  mainCameraCullingMask = uiCameraCullingMask = 0;
  ms_kMainCamera = nullptr;
  ms_kUICamera = nullptr;
}

const char* GAME_SETTING::LevelName(EFFECT_LEVEL level) {
  switch (level) {
    case EFFECT_LEVEL::LOWER:
      return "LOWER";
    case EFFECT_LEVEL::LOW:
      return "LOW";
    case EFFECT_LEVEL::MEDIUM:
      return "MEDIUM";
    case EFFECT_LEVEL::HIGH:
      return "HIGH";
    case EFFECT_LEVEL::HIGHER:
      return "HIGHER";
  }
  return "LOW";
}

// Decides the level but does not apply it: the render settings stay as they are until
// UpdateRenderSettingQuality or OnGraphicSettingChange runs.
void GAME_SETTING::CheckDeviceAndAdjestSetting() {
  Arm();
  Logger::Log("[Log]deviceModel: " + engine::SystemInfo::deviceModel());
  Logger::Log("[Log]CPU: " + core::DeviceInfo::GetCpuName());
  Logger::Log("[Log]graphicsDeviceVendor: " + engine::SystemInfo::graphicsDeviceVendor());
  Logger::Log("[Log]graphicsDeviceName: " + engine::SystemInfo::graphicsDeviceName());
  Logger::Log("[Log]graphicsDeviceVersion: " + engine::SystemInfo::graphicsDeviceVersion());
  const int limit = core::ConfigManager::MasterTextureLimit();
  Logger::Log("[Log]MasterTextureLimit: " + std::to_string(limit));
  const bool matched = AutoAdjustSettingSpecific();
  if (engine::QualitySettings::masterTextureLimit() != limit) {
    engine::QualitySettings::SetMasterTextureLimit(limit);
    Logger::Log("[Log]Modify MasterTextureLimit: " + std::to_string(limit));
  }
  // The GPU rules are only a fallback; run after a model match they would overwrite its level.
  if (!matched) AutoAdjustSettingByRules();
  Logger::Log(std::string("[Log] Auto effect level: ") + LevelName(eAutoEffectLevel));
  eEffectLevel = eAutoEffectLevel;
}

// Leaves `level` untouched when it returns false. "HUAWEI KNT-AL20" is lowered, contains "huawei",
// fails on "col-al10", then ends with "knt-al20" and yields LOW. A huawei model that is not listed
// returns false without trying the later brands.
bool GAME_SETTING::LevelForModel(const std::string& model, EFFECT_LEVEL& level) {
  std::string lower = model;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const ModelRule& brand : kModelRules) {
    if (lower.find(brand.brand) == std::string::npos) continue;
    // This brand decides: one of its models, or no match at all.
    for (const ModelRule& rule : kModelRules) {
      if (rule.brand != brand.brand) continue;
      if (rule.model.empty() || lower.ends_with(rule.model)) {
        level = rule.level;
        return true;
      }
    }
    return false;
  }
  return false;
}

bool GAME_SETTING::AutoAdjustSettingSpecific() {
  EFFECT_LEVEL level;
  // `level` is uninitialised until a match fills it, so it may be read only after this test has
  // passed.
  if (!LevelForModel(engine::SystemInfo::deviceModel(), level)) return false;
  eAutoEffectLevel = level;
  return true;
}

// Starts from `previous`, so whatever the name does not supply keeps its earlier value; only the
// type is decided anew every time. An empty name resets type and number but keeps the other code.
// "Adreno (TM) 640" gives ADRENO and 640.
GAME_SETTING::GraphicInfo GAME_SETTING::ParseGraphicDeviceName(const std::string& name,
                                                               const GraphicInfo& previous) {
  GraphicInfo info = previous;
  if (name.empty()) {
    info.type = GRAPHIC_TYPE::OTHER;
    info.number = 0;
    return info;
  }
  const auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
  info.type = has("Adreno")     ? GRAPHIC_TYPE::ADRENO
              : has("Mali")     ? GRAPHIC_TYPE::MALI
              : has("Apple A")  ? GRAPHIC_TYPE::APPLE
              : has("Emulated") ? GRAPHIC_TYPE::EMULATED
                                : GRAPHIC_TYPE::OTHER;
  std::string text = name;
  if (info.type == GRAPHIC_TYPE::MALI) {
    // For "Mali-G78 MP14" the letter after the dash becomes the other code "G" and the rest is "78
    // MP14". For "Mali-400 MP" a digit follows the dash, so the rest is "400 MP" and the other
    // code is not touched.
    const size_t dash = name.find('-');
    // A name that ends in its first "-" has no series letter or number after it: the whole name serves.
    if (dash != std::string::npos && dash + 1 < name.size()) {
      std::string rest;
      const char next = name[dash + 1];
      if (std::isdigit(static_cast<unsigned char>(next))) {
        rest = name.substr(dash + 1);
      } else {
        info.otherCode = std::string(1, next);
        // The position is at most the name's length, because the outer test guarantees a character
        // after the dash; substr accepts that and returns an empty string.
        rest = name.substr(dash + 2);
      }
      const size_t space = rest.find(' ');
      // Cuts at the first space or, without one, at the next dash, and keeps everything if there
      // is neither. This holds the core count out of the number: "78 MP14" becomes "78", where the
      // uncut text would give 7814.
      rest = rest.substr(0, space != std::string::npos ? space : rest.find('-'));
      if (!rest.empty()) text = rest;
    }
  }
  // All digits of the text are joined, even when other characters stand between them.
  std::string digits;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  if (digits.empty()) return info;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for int is reported by from_chars instead of wrapping round; the previous
  // number is then kept, with the new type.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    Logger::LogError("[GameSetting] graphic number out of range: " + digits, true, false);
    return info;
  }
  info.number = value;
  return info;
}

// A number of 0, as when none was ever parsed, gives LOW for Adreno and Mali and HIGH for Apple.
GAME_SETTING::EFFECT_LEVEL GAME_SETTING::LevelForGraphic(const GraphicInfo& info) {
  const int n = info.number;
  switch (info.type) {
    case GRAPHIC_TYPE::ADRENO:
      for (const Band& band : kAdrenoBands)
        if (n < band.below) return band.level;
      // Reached by numbers from 630 upwards, beyond the last band.
      return EFFECT_LEVEL::HIGHER;
    case GRAPHIC_TYPE::MALI:
      // G78 and above, G710 included, give HIGHER, G77 gives HIGH, G57 to G76 give MEDIUM, and
      // smaller numbers LOW.
      if (info.otherCode == "G")
        return n >= 78   ? EFFECT_LEVEL::HIGHER
               : n == 77 ? EFFECT_LEVEL::HIGH
               : n >= 57 ? EFFECT_LEVEL::MEDIUM
                         : EFFECT_LEVEL::LOW;
      if (info.otherCode == "T") return n >= 880 ? EFFECT_LEVEL::MEDIUM : EFFECT_LEVEL::LOW;
      return EFFECT_LEVEL::LOW;
    case GRAPHIC_TYPE::APPLE:
      return n < 10 ? EFFECT_LEVEL::HIGH : EFFECT_LEVEL::HIGHER;
    case GRAPHIC_TYPE::EMULATED:
      return EFFECT_LEVEL::HIGHER;
    case GRAPHIC_TYPE::OTHER:
      return EFFECT_LEVEL::MEDIUM;
  }
  return EFFECT_LEVEL::MEDIUM;
}

void GAME_SETTING::GetGraphicDeviceInfo() {
  // The stored facts are passed in as the previous ones, so repeated calls build on the last
  // result.
  const GraphicInfo info = ParseGraphicDeviceName(engine::SystemInfo::graphicsDeviceName(),
                                                  {eGraphicType, iGraphicNum, strGraphicOtherCode});
  eGraphicType = info.type;
  iGraphicNum = info.number;
  strGraphicOtherCode = info.otherCode;
}

void GAME_SETTING::AutoAdjustSettingByRules() {
  GetGraphicDeviceInfo();
  Logger::Log(std::string("[Log]Graphic Type: ") + TypeName(eGraphicType));
  Logger::Log("[Log]Graphic Other Code: " + strGraphicOtherCode);
  Logger::Log("[Log]Graphic Num: " + std::to_string(iGraphicNum));
  eAutoEffectLevel = LevelForGraphic({eGraphicType, iGraphicNum, strGraphicOtherCode});
}

void GAME_SETTING::UpdateRenderSettingQuality() {
  // Without a render settings object nothing is applied; eEffectLevel keeps the choice for a later
  // call.
  if (RenderSetting* setting = RenderSetting::Instance())
    setting->UpdateRenderQuality(QualityOf(eEffectLevel));
}

void GAME_SETTING::OnGraphicSettingChange(EFFECT_LEVEL eNewLevel, engine::Camera* mainCamera,
                                          engine::Camera* uiCamera, bool bSetOrgEffectLevel, bool) {
  Arm();
  // Must precede UpdateRenderSettingQuality, which reads the level from this field and not from a
  // parameter.
  eEffectLevel = eNewLevel;
  UpdateRenderSettingQuality();
  // Kept so that EnableRobotEnergyOpimize can repeat this call later without being given the
  // cameras.
  ms_kMainCamera = mainCamera;
  ms_kUICamera = uiCamera;
  if (bSetOrgEffectLevel) ms_eOrgEffectLevel = eNewLevel;
  if (uiCamera) AddMissing<QvCameraRenderHooker>(uiCamera->sceneObject());
}

void GAME_SETTING::EnableRobotEnergyOpimize(bool bEnable) {
  // A repeated enable has to stop here: it would otherwise store the lowered level as the one to
  // return to.
  if (!bRobotEnergyOptimize || bEnable == ms_bCurEnergyOpt) return;
  ms_bCurEnergyOpt = bEnable;
  EFFECT_LEVEL level = ms_eOrgEffectLevel;
  if (bEnable) {
    // With HIGH active, enabling stores HIGH and switches to LOW; disabling then passes HIGH back.
    // The call below gives false for bSetOrgEffectLevel so that LOW does not overwrite the stored
    // level.
    ms_eOrgEffectLevel = eEffectLevel;
    level = EFFECT_LEVEL::LOW;
  }
  OnGraphicSettingChange(level, ms_kMainCamera.get(), ms_kUICamera.get(), false, false);
}

// The camera must not be null; OnSceneCameraReady checks that before calling. A profile held by
// the render settings is installed at once, otherwise one is loaded and installed in the callback.
void GAME_SETTING::InitPostProcessBehavior(engine::Camera* kSceneCamera) {
  engine::PostProcessStack* stack = AddMissing<engine::PostProcessStack>(kSceneCamera->sceneObject());
  RenderSetting* setting = RenderSetting::Instance();
  if (setting && setting->postProcessProfile.get()) {
    InstallProfile(*stack, setting->postProcessProfile.get(), setting);
    return;
  }
  // The callback may run after this function has returned, so it holds handles it can test, not
  // raw pointers that might dangle.
  const engine::Handle<engine::PostProcessStack> target(stack);
  const engine::Handle<RenderSetting> captured(setting);
  const bool had_setting = setting != nullptr;
  resources::ResourceManager::Instance().LoadAssetAsync(
      resources::PathUtil::GetPostProcessProfilePath(),
      [target, captured, had_setting](engine::Object* loaded) {
        auto* asset = dynamic_cast<engine::Asset*>(loaded);
        // The camera may have gone while the profile loaded; so may the render settings.
        engine::PostProcessStack* stack = target.get();
        // Also covers a failed load, since dynamic_cast of a null pointer gives null. The stack
        // then keeps the profile it has.
        if (!asset || !stack) return;
        InstallProfile(*stack, asset, had_setting ? captured.get() : nullptr);
      },
      false);
}

void GAME_SETTING::OnSceneCameraReady(engine::Camera* kSceneCamera, MainCameraRTChange fnMainCameraRTChange) {
  if (!kSceneCamera) {
    Logger::LogWarn("[GameSetting](OnSceneCameraReady), null camera");
    return;
  }
  Logger::Log("[GameSetting](OnSceneCameraReady), camera: " + kSceneCamera->sceneObject().name());
  engine::SceneObject& object = kSceneCamera->sceneObject();
  // Added switched off; an outline that already exists keeps its enabled state.
  if (!object.GetComponent<QvOutline>()) object.AddComponent<QvOutline>()->SetEnabled(false);
  AddMissing<QvCameraRenderHooker>(object);
  InitPostProcessBehavior(kSceneCamera);
  AddMissing<engine::SunShadowCamera>(object);
  if (engine::SunShadow* sun = engine::SunShadow::Find()) {
    const bool found = sun->FindSunLight();
    sun->SetNearShadowMode(false);
    // The sun shadow runs only when a light was found for it, and is switched off otherwise.
    sun->SetEnabled(found);
  }
  AddMissing<engine::AudioListener>(object);
  kSceneCamera->allowHDR = RenderSetting::IsSupportHDR();
  if (fnMainCameraRTChange) {
    // Without a QvRenderImageOpt the callback still runs, with a scale of 1 in both directions.
    const QvRenderImageOpt* opt = QvRenderImageOpt::Instance();
    fnMainCameraRTChange(0, 0, opt ? opt->currentWHScale() : Vector2(1, 1));
  }
}

void GAME_SETTING::SetScreenOptForUI(bool bEnable) {
  if (RenderSetting* setting = RenderSetting::Instance()) setting->UpdateMainCameraWhenMask(bEnable);
}

void GAME_SETTING::SetScreenOptLevel(int, float, int) {}

void GAME_SETTING::SetSreenBrightness(bool bEnable, float sreenBrightness) {
  platform::GameSdkManager::Instance().SetSreenBrightness(bEnable ? sreenBrightness : -1.f);
}

namespace {

// Stores the camera's mask on first use and afterwards returns the stored one, whatever the camera
// shows by then. With no camera and nothing stored the answer is 0.
int Captured(int& stored, engine::Camera* camera) {
  if (stored == 0 && camera) stored = camera->cullingMask;
  return stored;
}

void SetMask(int& stored, engine::Camera* camera, int mask) {
  // Has to be read before `stored` is overwritten, because the comparison below needs the old
  // mask.
  const int previous = Captured(stored, camera);
  stored = mask;
  // A camera whose mask was changed elsewhere is left alone. With 5 stored and 5 on the camera,
  // setting 7 changes both; with 1 on the camera only the stored mask becomes 7, and a later Reset
  // brings the camera to it.
  if (camera && camera->cullingMask == previous) camera->cullingMask = mask;
}

}  // namespace

int GAME_SETTING::GetMainCameraCullingMask(engine::Camera* camera) {
  return Captured(mainCameraCullingMask, camera);
}
void GAME_SETTING::SetMainCameraCullingMask(engine::Camera* camera, int mask) {
  SetMask(mainCameraCullingMask, camera, mask);
}
// With nothing captured there is nothing to go back to: the camera keeps the mask it has.
void GAME_SETTING::ResetMainCameraCullingMask(engine::Camera* camera) {
  if (camera && mainCameraCullingMask != 0) camera->cullingMask = mainCameraCullingMask;
}
int GAME_SETTING::GetUICameraCullingMask(engine::Camera* camera) {
  return Captured(uiCameraCullingMask, camera);
}
void GAME_SETTING::SetUICameraCullingMask(engine::Camera* camera, int mask) {
  SetMask(uiCameraCullingMask, camera, mask);
}
void GAME_SETTING::ResetUICameraCullingMask(engine::Camera* camera) {
  // A stored 0 means no mask was captured, and applying it would make the camera draw no layer at
  // all.
  if (camera && uiCameraCullingMask != 0) camera->cullingMask = uiCameraCullingMask;
}

}  // namespace ormo::render
