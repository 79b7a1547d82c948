/*
 * Resizes the component's own rectangle to its minimum or preferred size; a changed mode asks for
 * a layout rebuild, and only while the component is active.
 */
#include "engine/ui/layout/content_size_fitter.h"

#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {

void ContentSizeFitter::SetDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (mode == horizontal_fit_) return;
  horizontal_fit_ = mode;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (mode == vertical_fit_) return;
  vertical_fit_ = mode;
  SetDirty();
}

// Axis 0 is the width, any other value takes the height's mode. An unconstrained axis returns
// before the rectangle is touched.
void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontal_fit_ : vertical_fit_;
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = rectTransform();
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                              : LayoutUtility::GetPreferredSize(rect, axis);
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis(axis), size);
}

}  // namespace ormo::engine
