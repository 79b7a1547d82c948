// The sun-shadow system: SunShadow, one per scene, casts the sun's shadows of the occluder layers; each
// camera that shows them carries a SunShadowCamera. Near-shadow mode limits the shadows to the area round
// the camera. The render settings switch it by quality; drawing is the renderer's business.
//
// Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class SceneObject;

class SunShadow final : public Component {
 public:
  int occluderLayers = ~0;
  bool nearShadowMode = false;
  Handle<SceneObject> sunLight;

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

class SunShadowCamera final : public Component {
 public:
  static void Describe(auto& type) {
    type.Named("SunShadowCamera");
    type.Base(of<Component>);
  }
};

}  // namespace ormo::engine
