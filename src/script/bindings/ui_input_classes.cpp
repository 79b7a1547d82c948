// The UI toolkit's input widgets and guide masks as scripts see them: globals under their own names.
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"
#include "ui/guide/guide_mask.h"
#include "ui/guide/ui_guide_mask.h"
#include "ui/input/accordion.h"
#include "ui/input/check_pointer_flag.h"
#include "ui/input/pinch_gesture_recognizer.h"
#include "ui/input/refresh_cd.h"
#include "ui/input/scroll_circle.h"
#include "ui/input/scroll_rect_extend.h"
#include "ui/input/ui_dropdown.h"

namespace ormo::script {
namespace {

using namespace ui;

const BindingList kUiInputClasses =
    Classes<ScrollCircle, ScrollRectExtend, GestureStateNames, PinchGestureInfo, PinchGestureRecognizer,
            UIDropdown, RefreshCD, Accordion, CheckPointerFlag, UIGuideMask, GuideMask>("");

}  // namespace
}  // namespace ormo::script
