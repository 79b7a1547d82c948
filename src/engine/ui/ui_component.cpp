/*
 * Asks for a RectTransform through RequiredTransform(), the condition on which rectTransform() can
 * cast without a check.
 */
#include "engine/ui/ui_component.h"

#include "engine/ui/rect_transform.h"

namespace ormo::engine {

RectTransform& UIComponent::rectTransform() const { return static_cast<RectTransform&>(transform()); }

const ClassInfo* UIComponent::RequiredTransform() const { return &ClassOf<RectTransform>(); }

}  // namespace ormo::engine
