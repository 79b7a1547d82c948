/*
 * Update turns the transform cached by Start, scaling the rate by frame time.
 */
#include "render/components/renderer/qv_rotation_ctrl.h"

#include "engine/time/time.h"

namespace ormo::render {

void QvRotationCtrl::Update() {
  engine::Transform* self = _TRS.get();
  if (!self) return;
  const float angle = _RotSpeed * engine::Time::deltaTime();
  if (!_Revolution) {
    // Multiplying on the right makes _Axis an axis of the object itself.
    self->SetLocalRotation(self->localRotation() * FromAxisAngle(angle, _Axis));
    return;
  }
  const engine::Transform* point = _RevolutionPoint.get();
  self->RotateAround(point ? point->position() : Vector3(0), _Axis, angle);
}

}  // namespace ormo::render
