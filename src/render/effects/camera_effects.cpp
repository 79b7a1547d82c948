/*
 * Switches camera features from the enable and disable hooks alone, with no per-frame work.
 * Neither component remembers what it found: disabling looks the cameras and parts up again and
 * writes fixed values. A main camera that changed in between is therefore the one that gets its
 * shadows back.
 */
#include "render/effects/camera_effects.h"

#include "engine/effects/sun_shadow.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {
namespace {

// Null without a main camera, which the callers take as nothing to switch.
engine::SunShadowCamera* MainCameraShadowPart() {
  engine::Camera* main = engine::Camera::main();
  return main ? main->GetComponent<engine::SunShadowCamera>() : nullptr;
}

// After either hand-over the shadows cover the whole view again.
void NearShadowsOff() {
  if (engine::SunShadow* sun = engine::SunShadow::Find()) sun->SetNearShadowMode(false);
}

}  // namespace

void ThirdCameraShadow::OnEnable() {
  if (engine::SunShadowCamera* part = MainCameraShadowPart()) part->SetEnabled(false);
  if (GetComponent<engine::Camera>()) {
    auto* own = GetComponent<engine::SunShadowCamera>();
    // A part already on the object is reused, so it never gets a second one here.
    if (!own) own = sceneObject().AddComponent<engine::SunShadowCamera>();
    own->SetEnabled(true);
  }
  NearShadowsOff();
}

void ThirdCameraShadow::OnDisable() {
  if (engine::SunShadowCamera* part = MainCameraShadowPart()) part->SetEnabled(true);
  // The part goes whether OnEnable added it or found it there; the next OnEnable adds a new one.
  if (auto* own = GetComponent<engine::SunShadowCamera>(); own && GetComponent<engine::Camera>())
    engine::Destroy(own);
  NearShadowsOff();
}

void CameraDepthToggle::OnEnable() {
  if (auto* camera = GetComponent<engine::Camera>())
    camera->depthTextureMode = int(engine::DepthTextureMode::Depth);
}

void CameraDepthToggle::OnDisable() {
  if (auto* camera = GetComponent<engine::Camera>())
    camera->depthTextureMode = int(engine::DepthTextureMode::None);
}

}  // namespace ormo::render
