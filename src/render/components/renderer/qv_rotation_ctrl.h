// QvRotationCtrl: spins its object about an axis of its own, or makes it orbit a point (the origin when no
// point is set) about a world axis, at a steady rate of game time. Effect templates carry it; main thread
// only.
#pragma once

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::render {

class QvRotationCtrl final : public engine::Component {
 public:
  Vector3 _Axis{0, 1, 0};
  float _RotSpeed = 90;  // degrees per second
  bool _Revolution = false;
  engine::Handle<engine::Transform> _RevolutionPoint;
  engine::Handle<engine::Transform> _TRS;  // the own transform, taken at start

  void Start() override { _TRS = &transform(); }
  void Update() override;

  static void Describe(auto& type) {
    type.Named("QvRotationCtrl");
    type.Base(engine::of<engine::Component>);
    type.Saved("_Axis", &QvRotationCtrl::_Axis, engine::Says("the axis it turns about"));
    type.Saved("_RotSpeed", &QvRotationCtrl::_RotSpeed, engine::Says("degrees a second (90)"));
    type.Saved("_Revolution", &QvRotationCtrl::_Revolution,
               engine::Says("circle round a point instead of spinning"));
    type.Saved("_RevolutionPoint", &QvRotationCtrl::_RevolutionPoint,
               engine::Says("the point to circle round"));
  }
};

}  // namespace ormo::render
