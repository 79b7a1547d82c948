// The rendering components that scenes and templates name by class: known to content, and so to the
// packer, without being shown to scripts.
#include "engine/describe/class_info.h"
#include "render/effects/camera_effects.h"
#include "render/effects/dark_effect.h"
#include "render/effects/light_map_change_effect.h"
#include "render/effects/point_light_effect.h"
#include "render/effects/scene_effect_culling.h"
#include "render/effects/thunder_effect.h"
#include "render/post/radial_blur_effect.h"
#include "render/post/screen_offset.h"
#include "render/post/water_wave_effect.h"
#include "render/scene/camera_params_effect.h"
#include "render/scene/fog_effect.h"
#include "render/scene/immediate_volumes.h"
#include "render/scene/post_process_changing_effect.h"
#include "render/settings/render_setting.h"
#include "render/settings/render_setting_ui3d.h"
#include "render/weather/weather_effect.h"
#include "render/weather/world_reflection.h"

namespace ormo::render {
namespace {

// Registers the listed classes from left to right, the order a comma fold guarantees. The bool it
// returns exists only so that a call can initialise a constant.
template <class... T>
bool Register() {
  (engine::ClassInfo::Register(engine::ClassOf<T>()), ...);
  return true;
}

// A namespace-scope constant with a run-time initialiser, so the registrations run as a side
// effect of start-up and need no caller. The name has internal linkage, so no other file can refer
// to it: if this object file goes into a static library, the linker has to be told to keep it, or
// these classes stay unregistered.
const bool kRegistered =
    Register<RenderSetting, RenderSettingUI3D, FogEffect, CameraParamsEffect, PostProcessChangingEffect,
             AudioParameterEffect, ActiveEffect, WeatherEffect, WorldReflection, LightMapChangeEffect,
             DarkEffect, PointLightEffect, ThunderEffect, ThirdCameraShadow, CameraDepthToggle,
             SceneEffectCulling, RadialBlurEffect, RadialBlurTimeline, WaterWaveEffect, ScreenOffset,
             ScreenOffsetEffect>();

}  // namespace
}  // namespace ormo::render
