// CurveEffect: an object that glides toward a target transform, closing a fixed share of the distance each
// second of game time. Setting the target records the path's start, middle and end points. Effect
// templates carry it; main thread only.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::render {

class CurveEffect final : public engine::Component {
 public:
  std::vector<Vector3> controlPoints;  // start, middle, end
  engine::Handle<engine::Transform> target;

  void SetControlPoints(engine::Transform* goal);
  // Pooled instances call it when reused; the glide keeps nothing to reset.
  void ResetComponent() {}

  void Update() override;

  static void Describe(auto& type) {
    type.Named("CurveEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("target", &CurveEffect::target, engine::Says("where the curve ends"));
    type.Field("controlPoints", &CurveEffect::controlPoints,
               engine::Says("the curve's start, middle and end"));
    type.Field("target", &CurveEffect::target, engine::Says("where the curve ends"));
    type.Method("SetControlPoints", &CurveEffect::SetControlPoints,
                engine::Says("goal", "lays the curve from here to the goal"));
    type.Method("ResetComponent", &CurveEffect::ResetComponent, engine::Says("", "does nothing"));
  }
};

}  // namespace ormo::render
