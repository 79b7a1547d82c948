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
    type.Saved("eventMask", &PhysicsRaycaster::eventMask,
               Says("the layers it looks for, as content stores it"));
    type.Saved("maxHits", &PhysicsRaycaster::maxHits,
               Says("how many colliders one ray may report, as content stores it"));
    type.Field("eventMask", &PhysicsRaycaster::eventMask,
               Says("the layers it looks for, within the camera's culling mask, one bit per layer; -1 (all) "
                    "unless set"));
    type.Field(
        "maxHits", &PhysicsRaycaster::maxHits,
        Says("how many colliders one ray may report, nearest first, 8 unless set; 0 or less reports none"));
    type.Property("eventCamera", &PhysicsRaycaster::eventCamera, Says("the camera on this object, or nil"));
    type.Property("effectiveMask", &PhysicsRaycaster::effectiveMask,
                  Says("the layers the rays meet: the camera's culling mask and eventMask together"));
    type.Method("RaycastAt", &PhysicsRaycaster::RaycastAt,
                Says("screenPoint",
                     "the first collider's hit under the screen point, out to the camera's far plane; an "
                     "invalid result (isValid false) when nothing is there"));
  }
};

}  // namespace ormo::engine
