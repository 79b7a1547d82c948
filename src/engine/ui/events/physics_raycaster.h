// PhysicsRaycaster: casts pointer rays from the camera on its object at the colliders that camera sees, for
// scene objects that react to the pointer (3D buttons under a UI camera). The event system's own pointers
// go through the graphic ray casters; this one answers those who ask it. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/events/pointer_event_data.h"

namespace ormo::engine {

class PhysicsRaycaster final : public Component {
 public:
  static constexpr int kDefaultMaxHits = 8;

  // Layers that it looks for, within the camera's culling mask.
  int eventMask = -1;
  // How many colliders one ray may report, nearest first; 0 or less reports none.
  int maxHits = kDefaultMaxHits;

  // The camera on this object, or null.
  Camera* eventCamera() const;
  // The layers the rays meet: the camera's culling mask and the event mask.
  int effectiveMask() const;
  // Appends a hit for each collider under the pointer, nearest first, out to the camera's far plane. Nothing
  // without a camera, or for a point outside the camera's part of the screen.
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // The first hit at a screen point; an invalid result when nothing is there.
  RaycastResult RaycastAt(const Vector2& screenPoint) const;

  static void Describe(auto& type) {
    type.Named("PhysicsRaycaster");
    type.Base(of<Component>);
    type.Saved("eventMask", &PhysicsRaycaster::eventMask);
    type.Saved("maxHits", &PhysicsRaycaster::maxHits);
    type.Field("eventMask", &PhysicsRaycaster::eventMask);
    type.Field("maxHits", &PhysicsRaycaster::maxHits);
    type.Property("eventCamera", &PhysicsRaycaster::eventCamera);
    type.Property("effectiveMask", &PhysicsRaycaster::effectiveMask);
    type.Method("RaycastAt", &PhysicsRaycaster::RaycastAt);
  }
};

}  // namespace ormo::engine
