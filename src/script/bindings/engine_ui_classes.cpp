// The engine's UI kit as scripts see it, under the table `Engine`.
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/effects/shadow.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/physics_raycaster.h"
#include "engine/ui/layout/fit_to_content.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/tween/tween.h"
#include "engine/ui/ui_image.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

using namespace engine;

const BindingList kEngineUiClasses =
    Classes<Rect, RectTransform, RectPoints, UIComponent, CanvasRenderer, Graphic, MeshEffect, Canvas,
            CanvasScaler, CanvasGroup, UIImage, RawImage, Text, Mask, RectClip, LayoutElement, LayoutSizes,
            LayoutRebuilder, RectOffset, LayoutGroup, HorizontalOrVerticalLayoutGroup, HorizontalLayoutGroup,
            VerticalLayoutGroup, GridLayout, FitToContent, EventSystem, UIRaycaster, PhysicsRaycaster,
            RaycastResult, PointerEventData, StateColors, StateSprites, Selectable, Button, Toggle,
            ToggleGroup, Slider, Scrollbar, ScrollRect, MovementTypeNames, ScrollbarVisibilityNames,
            OptionData, Dropdown, InputField, Shadow, Outline, UIEventRef<>, UIEventRef<bool>,
            UIEventRef<int>, UIEventRef<float>, UIEventRef<std::string>, UIEventRef<Vector2>, Tween,
            Sequence>("Engine");

}  // namespace
}  // namespace ormo::script
