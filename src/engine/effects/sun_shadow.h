// The sun-shadow system: SunShadow, one per scene, casts the sun's shadows of the occluder layers; each
// camera that shows them carries a SunShadowCamera, which draws the one shadow map (ShadowMap) over the
// part of its view that the shadows cover, before the camera draws: up to shadowDistance metres, or
// nearShadowDistance in near-shadow mode. The render settings switch it and pick the map's resolution by
// quality; shaders darken what the map hides from the sun.
//
// Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class SceneObject;

class SunShadow final : public Component {
 public:
  int occluderLayers = ~0;
  bool nearShadowMode = false;
  Handle<SceneObject> sunLight;
  float shadowDistance = 30;      // metres of the view that the shadows cover
  float nearShadowDistance = 12;  // the same, in near-shadow mode
  int resolution = 1024;          // texels on each side of the shadow map; the game sets it by quality

  // The metres of the view covered now, by the mode.
  float coveredDistance() const { return nearShadowMode ? nearShadowDistance : shadowDistance; }

  // Looks for the scene's sun: an object tagged "Sun", else one named "Sun".
  // Answers whether one was found.
  bool FindSunLight();
  void SetNearShadowMode(bool on) { nearShadowMode = on; }
  // The first one on an active object of the loaded scenes, or null.
  static SunShadow* Find();

  static void Describe(auto& type) {
    type.Named("SunShadow");
    type.Base(of<Component>);
    type.Saved("occluderLayers", &SunShadow::occluderLayers,
               Says("the layers whose objects cast the sun's shadows, as content stores it"));
    type.Saved("nearShadowMode", &SunShadow::nearShadowMode,
               Says("whether shadows are limited to the area round the camera, as content stores it"));
    type.Saved("sunLight", &SunShadow::sunLight,
               Says("the object that stands for the sun, as content gives it"));
    type.Saved("shadowDistance", &SunShadow::shadowDistance,
               Says("how far from the camera the sun's shadows reach, in metres"));
    type.Saved("nearShadowDistance", &SunShadow::nearShadowDistance,
               Says("how far they reach in near-shadow mode, in metres"));
    type.Field("occluderLayers", &SunShadow::occluderLayers,
               Says("the layers whose objects cast the sun's shadows, one bit per layer; all unless set"));
    type.Field("nearShadowMode", &SunShadow::nearShadowMode,
               Says("whether shadows are limited to the area round the camera"));
    type.Method("FindSunLight", &SunShadow::FindSunLight,
                Says("",
                     "looks for the scene's sun (an object tagged \"Sun\", else one named \"Sun\") and "
                     "answers whether one was found"));
    type.Method("SetNearShadowMode", &SunShadow::SetNearShadowMode,
                Says("on", "limits shadows to the area round the camera, or lifts the limit"));
  }
};

// Draws the shadow map in its camera's pre-render stage while the scene's SunShadow is on and has a sun;
// otherwise, and when it is switched off, the shaders sample no shadows.
class SunShadowCamera final : public Component, public CameraStageListener {
 public:
  void OnPreRender(Camera& camera) override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("SunShadowCamera");
    type.Base(of<Component>);
  }
};

}  // namespace ormo::engine
