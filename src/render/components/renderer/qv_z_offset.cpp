/*
 * Shifts the object just before a camera draws it and puts it back afterwards, with a depth count
 * so that only the outermost draw saves and restores the position.
 */
#include "render/components/renderer/qv_z_offset.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace ormo::render {

void QvZOffset::OnBeforeDraw(engine::Camera& camera) {
  if (_ZOffset == 0) return;
  // A render nested inside another one draws the object where the outer one put it.
  if (pushed_++ > 0) return;
  engine::Transform& self = transform();
  m_vec3OrgPos = self.position();
  const engine::Camera* eye = engine::Camera::main();
  if (!eye) eye = &camera;
  Vector3 direction = Normalize(m_vec3OrgPos - eye->transform().position());
  // With the object exactly at the eye there is no ray to follow, so a fixed axis stands in.
  if (direction == Vector3(0)) direction = kForward;
  self.SetPosition(m_vec3OrgPos + direction * _ZOffset);
}

void QvZOffset::OnRenderObject() {
  if (pushed_ == 0 || --pushed_ > 0) return;
  if (m_vec3OrgPos.x != kNotSaved) transform().SetPosition(m_vec3OrgPos);
}

void QvZOffset::OnDisable() {
  Leave(*this);
  if (pushed_ > 0) {
    // Dropping the count to one lets this single call restore the place, however deep the nesting.
    pushed_ = 1;
    OnRenderObject();
  }
}

}  // namespace ormo::render
