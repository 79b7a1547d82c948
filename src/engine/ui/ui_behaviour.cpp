/*
 * Ties UI behaviours to a RectTransform: rectTransform() casts unchecked, relying on the type
 * RequiredTransform() asks for.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/ui/rect_transform.h"

namespace ormo::engine {

RectTransform& UIBehaviour::rectTransform() const { return static_cast<RectTransform&>(transform()); }

const ClassInfo* UIBehaviour::RequiredTransform() const { return &ClassOf<RectTransform>(); }

}  // namespace ormo::engine
