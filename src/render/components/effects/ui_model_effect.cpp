/*
 * Open and Close work as a pair guarded by m_IsOpen. Open records the light's rotation and the
 * shadow colour, then overwrites them; Close writes them back through the two handles Open filled.
 * The layer masks are not recorded but edited bit by bit in both directions. OnEnable has to run
 * before Open, because the edits need the resolved masks.
 */
#include "render/components/effects/ui_model_effect.h"

#include "core/world/layer_mask.h"
#include "engine/effects/bone_physics.h"
#include "engine/effects/sun_shadow.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::render {
namespace {

constexpr float kOpenShadowBias = 0.08f;

}  // namespace

// Until this runs both masks are -1, and Open would compute (mask | -1) & ~-1 = 0, a light that
// reaches no layer.
void UIModelEffect::OnEnable() {
  m_UI3DMask = core::LayerMask::GetMask({"UI3D"});
  m_Scene3DMask = core::LayerMask::GetMask({"King", "Player", "Monster", "Boss", "Npc"});
}

engine::Light* UIModelEffect::MainLight() {
  engine::SunShadow* sun = engine::SunShadow::Find();
  if (!sun) return nullptr;
  if (!sun->sunLight) sun->FindSunLight();
  engine::SceneObject* object = sun->sunLight.get();
  return object ? object->GetComponent<engine::Light>() : nullptr;
}

void UIModelEffect::Open() {
  if (m_IsOpen) return;
  // Set before the light and settings are looked up, so isOpen() is true even when either is
  // missing; the handles then stay empty.
  m_IsOpen = true;
  engine::Light* light = MainLight();
  RenderSetting* setting = RenderSetting::Instance();
  if (!light || !setting) return;

  m_SceneLightRotation = light->transform().rotation();
  m_SceneShadowColor = setting->shadowColor;
  saved_light_ = light;
  saved_setting_ = setting;

  light->shadowBias = kOpenShadowBias;
  light->transform().SetRotation(Euler(mainLightRotation));
  // Layers in neither mask keep their bit: with UI bit 1000 and world bits 0110, 0111 becomes
  // 1001, and Close turns 1001 back into 0111.
  light->cullingMask = (light->cullingMask | m_UI3DMask) & ~m_Scene3DMask;
  setting->shadowColor = shadowColor;
  setting->UpdateAmbientAndShadow();

  if (engine::SunShadow* sun = engine::SunShadow::Find()) {
    if (!sceneObject().GetComponent<engine::SunShadowCamera>())
      sceneObject().AddComponent<engine::SunShadowCamera>();
    sun->occluderLayers = (sun->occluderLayers | m_UI3DMask) & ~m_Scene3DMask;
    if (!sun->enabled()) sun->SetEnabled(true);
    sun->SetNearShadowMode(true);
  }
  engine::BonePhysics::SetApplyPhysics(true);
}

void UIModelEffect::Close() {
  if (!m_IsOpen) return;
  m_IsOpen = false;
  if (!saved_light_ && !saved_setting_) return;
  if (engine::Light* light = saved_light_.get()) {
    light->transform().SetRotation(m_SceneLightRotation);
    light->cullingMask = (light->cullingMask & ~m_UI3DMask) | m_Scene3DMask;
  }
  if (RenderSetting* setting = saved_setting_.get()) {
    setting->shadowColor = m_SceneShadowColor;
    setting->UpdateAmbientAndShadow();
  }
  // Emptied so that a later Open that finds no light leaves Close nothing stale to restore.
  saved_light_ = nullptr;
  saved_setting_ = nullptr;

  if (engine::SunShadow* sun = engine::SunShadow::Find()) {
    if (auto* camera = sceneObject().GetComponent<engine::SunShadowCamera>())
      engine::DestroyImmediate(camera);
    sun->occluderLayers = (sun->occluderLayers & ~m_UI3DMask) | m_Scene3DMask;
    // Near-shadow mode goes first: the re-evaluation keeps the shadows on while it is set.
    sun->SetNearShadowMode(false);
    RenderSetting::UpdateSunShadow();
  }
  engine::BonePhysics::SetApplyPhysics(false);
}

}  // namespace ormo::render
