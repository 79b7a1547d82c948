/*
 * Measures how a list's content lays out its lines and checks that its grid suits the axis.
 * Measure fills the spacing, the items per line and the grid handle; LineSize reads the spacing
 * and the grid, so Measure has to run first.
 */
#include "ui/list/list_axis.h"

#include <cmath>

#include "core/logger.h"
#include "engine/ui/layout/layout_element.h"

namespace ormo::ui {

void LineMeasure::Measure(engine::RectTransform* content, ListAxis axis, bool negateHorizontal,
                          const char* warning) {
  if (spacing >= 0 && constraintCount > 0) return;
  // Written before the content check, so a null content also counts as measured, with no spacing
  // and one item per line.
  spacing = 0;
  constraintCount = 1;
  if (!content) return;
  if (auto* group = content->sceneObject().GetComponent<engine::HorizontalOrVerticalLayoutGroup>())
    spacing = group->GetSpacing();
  if (auto* found = content->sceneObject().GetComponent<engine::GridLayout>()) {
    grid = found;
    float along = AxisOf(found->spacing(), axis);
    if (axis == ListAxis::Horizontal && negateHorizontal) along = -along;
    // A negative spacing would read as not yet measured, so the magnitude is stored.
    spacing = std::abs(along);
    if (found->constraint() == engine::GridLayout::Constraint::Flexible) core::Logger::LogWarn(warning);
    constraintCount = found->constraintCount();
  }
}

float LineMeasure::LineSize(engine::RectTransform* content, ListAxis axis, bool,
                            engine::SceneObject* item) const {
  float size = std::max(spacing, 0.f);
  // Spacing 10 and a cell of 90 give 100. With neither grid nor item, the spacing alone is
  // returned.
  if (engine::GridLayout* layout = grid.get()) return size + AxisOf(layout->cellSize(), axis);
  if (content && item) {
    auto& rect = static_cast<engine::RectTransform&>(item->transform());
    size += axis == ListAxis::Vertical ? engine::LayoutSizes::GetPreferredHeight(rect)
                                       : engine::LayoutSizes::GetPreferredWidth(rect);
  }
  return size;
}

void CheckGridConstraint(engine::RectTransform* content, ListAxis axis, const char* error) {
  if (!content) return;
  auto* grid = content->sceneObject().GetComponent<engine::GridLayout>();
  // Content without a grid passes silently.
  if (!grid) return;
  const auto wanted = axis == ListAxis::Vertical ? engine::GridLayout::Constraint::FixedColumnCount
                                                 : engine::GridLayout::Constraint::FixedRowCount;
  if (grid->constraint() != wanted) core::Logger::LogError(error, true);
}

}  // namespace ormo::ui
