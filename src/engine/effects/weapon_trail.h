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
    type.Saved("base", &WeaponTrail::base);
    type.Saved("tip", &WeaponTrail::tip);
    type.Saved("time", &WeaponTrail::time);
    type.Saved("active", &WeaponTrail::active);
    type.Field("time", &WeaponTrail::time);
    type.Method("Activate", &WeaponTrail::Activate);
    type.Method("Deactivate", &WeaponTrail::Deactivate);
    type.Method("Clear", &WeaponTrail::Clear);
  }

 private:
  std::vector<Segment> segments_;
};

}  // namespace ormo::engine
