#include "render/effects/light_map_change_effect.h"

#include "engine/base/global.h"
#include "engine/render/light.h"
#include "engine/scene/scene_object.h"
#include "render/settings/render_setting.h"

namespace ormo::render {
namespace {

struct Current {
  engine::Handle<LightMapChangeEffect> instance;
};

Global<Current> current;

}  // namespace

LightMapChangeEffect* LightMapChangeEffect::Instance() { return current->instance.get(); }

void LightMapChangeEffect::OnEnable() { current->instance = this; }

void LightMapChangeEffect::OnDisable() {
  // Only this component's own leaving clears it: a duplicate, or the old scene's, going away does not.
  if (current->instance.get() == this) current->instance = nullptr;
}

void LightMapChangeEffect::SwitchLightmap(int index) {
  activeIndex = index;
  if (index < 0 || index >= int(lightmapInfoList.size())) return;
  // A copy: switching objects runs their hooks, which may change the list.
  const std::vector<LightmapInfo> sets = lightmapInfoList;
  const LightmapInfo& info = sets[size_t(index)];
  if (engine::Light* light = castShadowLight.get()) {
    light->color = info.lightColor;
    light->intensity = info.lightIntensity;
  }
  engine::LightingSettings::SetAmbientLight(info.lightmapAmbientColor);
  if (RenderSetting* setting = RenderSetting::Instance()) {
    FogParams& fog = setting->fogParams;
    fog.fogColor = info.fogColor;
    fog.fogDensity = info.fogDensity;
    fog.fogStartDistance = info.fogStartDistance;
    fog.fogIncreaseRange = info.fogIncreaseRange;
    fog.fogStartHeight = info.fogStartHeight;
    fog.fogHeightDecreaseRange = info.fogHeightDecreaseRange;
    setting->UpdateFog();
    setting->ambientStrength = info.ambientStrength;
    setting->ambientColor = info.ambientColor;
    setting->shadowColor = info.shadowColor;
    setting->UpdateAmbientAndShadow();
  }
  engine::LightingSettings::SetLightmaps({engine::LightmapData{info.lightmapColor, info.shadowMask}});
  // An object listed in several sets ends with the verdict of the last set that lists it.
  for (size_t i = 0; i < sets.size(); ++i)
    for (const auto& handle : sets[i].sceneObjectList)
      if (engine::SceneObject* object = handle.get()) object->SetActive(int(i) == index);
}

}  // namespace ormo::render
