#include "engine/effects/sun_shadow.h"

#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

namespace ormo::engine {

bool SunShadow::FindSunLight() {
  SceneObject* sun = SceneObject::FindWithTag("Sun");
  if (!sun) sun = SceneObject::Find("Sun");
  sunLight = sun;
  return sun != nullptr;
}

SunShadow* SunShadow::Find() { return FindComponentOfClass<SunShadow>(); }

}  // namespace ormo::engine
