/*
 * Turns a pointer position into a ray from the camera on the same object and appends one result
 * per collider hit to the caller's list. RaycastAt takes the same path with a temporary record and
 * keeps the first result.
 */
#include "engine/ui/events/physics_raycaster.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace ormo::engine {

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

// A layer needs its bit in both masks: a culling mask of 0b0110 with an event mask of 0b0011
// leaves 0b0010.
int PhysicsRaycaster::effectiveMask() const {
  const Camera* camera = eventCamera();
  return camera ? camera->cullingMask & eventMask : 0;
}

void PhysicsRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  Camera* camera = eventCamera();
  if (!camera || maxHits <= 0 || !camera->pixelRect().Contains(data.position)) return;
  const Ray ray = camera->ScreenPointToRay(data.position);
  // The far plane is measured along the view; the ray is longer towards the corners of the view.
  const float along = glm::dot(ray.direction, camera->transform().forward());
  // With planes at 1 and 101 and along at 0.5, the reach is 200.
  const float reach = along > 0 ? (camera->farClipPlane - camera->nearClipPlane) / along : 0;
  std::vector<RaycastHit> hits;
  Physics::RaycastAll(ray, hits, reach, effectiveMask());
  // The limit applies before the null check below, so a hit without a collider still uses up a
  // place.
  const int count = std::min(static_cast<int>(hits.size()), maxHits);
  for (int i = 0; i < count; ++i) {
    const RaycastHit& hit = hits[static_cast<size_t>(i)];
    Collider* collider = hit.collider.get();
    if (!collider) continue;
    RaycastResult result;
    result.sceneObject = &collider->sceneObject();
    result.distance = hit.distance;
    result.depth = 0;
    result.screenPosition = data.position;
    result.worldPosition = hit.point;
    result.eventCamera = camera;
    results.push_back(result);
  }
}

RaycastResult PhysicsRaycaster::RaycastAt(const Vector2& screenPoint) const {
  PointerEventData data;
  data.position = screenPoint;
  std::vector<RaycastResult> results;
  Raycast(data, results);
  return results.empty() ? RaycastResult{} : results.front();
}

}  // namespace ormo::engine
