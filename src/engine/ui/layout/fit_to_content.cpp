/*
 * Marks its rectangle for a layout rebuild when a mode changes, and during layout sets the width
 * or height from what LayoutSizes reads.
 */
#include "engine/ui/layout/fit_to_content.h"

#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {

void FitToContent::SetDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void FitToContent::SetHorizontalFit(FitMode mode) {
  if (mode == horizontal_fit_) return;
  horizontal_fit_ = mode;
  SetDirty();
}

void FitToContent::SetVerticalFit(FitMode mode) {
  if (mode == vertical_fit_) return;
  vertical_fit_ = mode;
  SetDirty();
}

// Called with 0 for the width and 1 for the height. The modes are independent, so one axis may be
// fitted while the other is left alone.
void FitToContent::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontal_fit_ : vertical_fit_;
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = rectTransform();
  const float size = mode == FitMode::MinSize ? LayoutSizes::GetMinSize(rect, axis)
                                              : LayoutSizes::GetPreferredSize(rect, axis);
  rect.SetSizeAlong(RectTransform::Axis(axis), size);
}

}  // namespace ormo::engine
