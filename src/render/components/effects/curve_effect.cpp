#include "render/components/effects/curve_effect.h"

#include "engine/time/time.h"

namespace ormo::render {
namespace {

constexpr float kGlidePerSecond = 7;  // share of the distance closed per second, as a lerp factor

}  // namespace

void CurveEffect::SetControlPoints(engine::Transform* goal) {
  target = goal;
  if (!goal) return;
  const Vector3 start = transform().position(), end = goal->position();
  controlPoints = {start, (start + end) * 0.5f, end};
}

void CurveEffect::Update() {
  const engine::Transform* goal = target.get();
  if (!goal) return;
  engine::Transform& self = transform();
  self.SetPosition(Lerp(self.position(), goal->position(), engine::Time::deltaTime() * kGlidePerSecond));
}

}  // namespace ormo::render
