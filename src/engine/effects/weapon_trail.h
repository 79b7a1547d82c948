// WeaponTrail: the swept band behind a blade. While active it records, each frame, the segment from its
// base node to its tip node, and forgets each segment after its time; the renderers draw the band.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class Transform;

class WeaponTrail final : public Component {
 public:
  struct Segment {
    Vector3 base;
    Vector3 tip;
    double born;  // game time
  };

  Handle<Transform> base;
  Handle<Transform> tip;
  float time = 0.3f;  // seconds a segment lasts
  bool active = false;

  void Activate() { active = true; }
  // Stops recording; the band fades as its segments age.
  void Deactivate() { active = false; }
  void Clear() { segments_.clear(); }
  const std::vector<Segment>& segments() const { return segments_; }

  void LateUpdate() override;

  static void Describe(auto& type) {
    type.Named("WeaponTrail");
    type.Base(of<Component>);
    type.Saved("base", &WeaponTrail::base, Says("the node at the blade's base, as content gives it"));
    type.Saved("tip", &WeaponTrail::tip, Says("the node at the blade's tip, as content gives it"));
    type.Saved("time", &WeaponTrail::time, Says("seconds a segment of the band lasts, as content stores it"));
    type.Saved("active", &WeaponTrail::active,
               Says("whether the trail records from the start, as content stores it"));
    type.Field("time", &WeaponTrail::time, Says("seconds a segment of the band lasts, 0.3 unless set"));
    type.Method("Activate", &WeaponTrail::Activate,
                Says("", "starts recording, each frame, the segment from the base node to the tip node"));
    type.Method("Deactivate", &WeaponTrail::Deactivate,
                Says("", "stops recording; the band fades as its segments age"));
    type.Method("Clear", &WeaponTrail::Clear, Says("", "forgets every segment at once"));
  }

 private:
  std::vector<Segment> segments_;
};

}  // namespace ormo::engine
