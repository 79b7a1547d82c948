/*
 * Keeps the press filter and the drawn frame as separate concerns: the filter reads arrow
 * directly, while the frame uses the center and size that DoUpdate last computed. The setters only
 * change the target and flags; the measuring waits for DoUpdate.
 */
#include "ui/guide/ui_guide_mask.h"

#include "ui/guide/guide_hole.h"

namespace ormo::ui {

void UIGuideMask::SetGuideRT(engine::RectTransform* rt) {
  arrow = rt;
  isDirty = true;
  isMask = true;
}

void UIGuideMask::SetGuideRTNoMask(engine::RectTransform* rt) {
  arrow = rt;
  // The old frame would stay on screen while input already follows the new target.
  if (isMask) SetAllDirty();
  isMask = false;
}

void UIGuideMask::DoUpdate() {
  if (!isDirty || !isMask) return;
  const engine::RectTransform* target = arrow.get();
  // isDirty stays set, so the measuring is tried again on the next update.
  if (!target) return;
  const Vector3 at = transform().WorldToLocalPoint(target->position());
  const Rect bounds = target->rect();
  // The margin counts once per side: a width of 100 becomes 106.
  const Vector2 grown(bounds.width + 2 * kHoleMargin, bounds.height + 2 * kHoleMargin);
  const Vector2 pivot = target->pivot();
  center = Vector2(at) + (Vector2(0.5f) - pivot) * grown;
  size = grown;
  SetAllDirty();
  isDirty = false;
}

bool UIGuideMask::IsRaycastLocationValid(const Vector2& screen_point, const engine::Camera* camera) {
  return guide::CatchesPress(arrow.get(), screen_point, camera);
}

void UIGuideMask::OnPopulateMesh(engine::MeshBuilder& mesh) {
  // Cleared before the isMask check, so switching the mask off removes the old frame.
  mesh.Clear();
  if (!isMask) return;
  const Rect outer = rectTransform().rect();
  const Vector2 low = center - size * 0.5f, high = center + size * 0.5f;
  // Even indices are outer corners and odd ones the hole's, both clockwise from the bottom left.
  guide::AddFrame(mesh,
                  {outer.min(), low, Vector2(outer.x, outer.max().y), Vector2(low.x, high.y), outer.max(),
                   high, Vector2(outer.max().x, outer.y), Vector2(high.x, low.y)},
                  ByteColor::From(maskColor),
                  {{{0, 2, 1}, {1, 2, 3}, {3, 2, 4}, {3, 4, 5}, {5, 4, 6}, {6, 7, 5}, {6, 0, 7}, {0, 1, 7}}});
}

}  // namespace ormo::ui
