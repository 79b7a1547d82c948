/*
 * Before its camera draws, looks up the scene's SunShadow afresh and either renders the shadow map
 * for that view or turns shadows off.
 */
#include "engine/effects/sun_shadow.h"

#include "engine/render/shadow_map.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

namespace ormo::engine {

// A failed search still assigns sunLight, leaving it empty.
bool SunShadow::FindSunLight() {
  SceneObject* sun = SceneObject::FindWithTag("Sun");
  if (!sun) sun = SceneObject::Find("Sun");
  sunLight = sun;
  return sun != nullptr;
}

SunShadow* SunShadow::Find() { return FindComponentOfClass<SunShadow>(); }

void SunShadowCamera::OnPreRender(Camera& camera) {
  DrawContext* draw = Camera::drawContext();
  if (!draw) return;
  const SunShadow* sun = SunShadow::Find();
  if (sun && sun->isActiveAndEnabled() && sun->sunLight)
    ShadowMap::Draw(camera, *sun, *draw);
  else
    ShadowMap::Off(*draw);
}

// Needs a current draw context; without one it does nothing.
void SunShadowCamera::OnDisable() {
  if (DrawContext* draw = Camera::drawContext()) ShadowMap::Off(*draw);
}

}  // namespace ormo::engine
