/*
 * Turns changes of a mask into dirty materials on the graphics below it, and tests ray casts
 * against the mask's rectangle. Each Changed goes through MarkBelow and computes nothing itself.
 * CanvasRect works out the clip rectangle afresh at every call.
 */
#include "engine/ui/mask.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {
namespace {

void MarkBelow(SceneObject& object) {
  UIComponent::TellBelow(object, [](UIComponent& listener) {
    if (auto* graphic = dynamic_cast<Graphic*>(&listener)) graphic->SetMaterialDirty();
  });
}

}  // namespace

void Mask::Changed() { MarkBelow(sceneObject()); }

void Mask::SetDrawMask(bool show) {
  if (show == draw_mask_) return;
  draw_mask_ = show;
  Changed();
}

bool Mask::MaskEnabled() const {
  const Graphic* shape = graphic();
  return IsActive() && shape && shape->IsActive();
}

bool Mask::IsRaycastLocationValid(const Vector2& screen_point, const Camera* camera) {
  // A mask that is off filters nothing, so the point counts as valid; false here would block ray
  // casts.
  if (!MaskEnabled()) return true;
  return RectPoints::ContainsScreenPoint(rectTransform(), screen_point, camera);
}

void Mask::OnEnable() { Changed(); }
void Mask::OnDisable() { Changed(); }

Rect RectClip::CanvasRect(const Matrix4x4& world_to_canvas) const {
  // The limits start inverted, so the first corner replaces both. Taking all four corners gives
  // the upright box around a turned rectangle: a 100 by 100 square turned by 45 degrees gives
  // about 141 by 141.
  Vector2 low(1e30f), high(-1e30f);
  for (const Vector3& corner : rectTransform().GetWorldCorners()) {
    const Vector2 p(MultiplyPoint(world_to_canvas, corner));
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return Rect::MinMax(low, high);
}

bool RectClip::IsRaycastLocationValid(const Vector2& screen_point, const Camera* camera) {
  if (!IsActive()) return true;
  return RectPoints::ContainsScreenPoint(rectTransform(), screen_point, camera);
}

void RectClip::Changed() { MarkBelow(sceneObject()); }
void RectClip::OnEnable() { Changed(); }
void RectClip::OnDisable() { Changed(); }
void RectClip::OnRectSizeChanged() { Changed(); }
void RectClip::OnTransformMoved() { Changed(); }

}  // namespace ormo::engine
