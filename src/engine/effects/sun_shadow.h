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
    type.Saved("occluderLayers", &SunShadow::occluderLayers);
    type.Saved("nearShadowMode", &SunShadow::nearShadowMode);
    type.Saved("sunLight", &SunShadow::sunLight);
    type.Field("occluderLayers", &SunShadow::occluderLayers);
    type.Field("nearShadowMode", &SunShadow::nearShadowMode);
    type.Method("FindSunLight", &SunShadow::FindSunLight);
    type.Method("SetNearShadowMode", &SunShadow::SetNearShadowMode);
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
