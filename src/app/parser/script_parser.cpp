/*
 * Replaces a placeholder by the component its st value selects. InitScript picks one Add method,
 * which, except for the event listener, asks AppDriver for the class, puts the component on the
 * placeholder's own scene object and copies settings through PropertyWriter where there are some.
 * Fields are written before ReflectInit is sent, so that message finds the settings in place. A
 * failed class lookup ends the method quietly, and m_Init, already set by then, stops a later call
 * from trying again.
 */
#include "app/parser/script_parser.h"

#include "app/boot/app_driver.h"
#include "app/parser/property_writer.h"
#include "engine/base/error.h"
#include "engine/describe/describe.h"
#include "engine/scene/scene_object.h"
#include "ui/binding/ui_event_listener.h"

namespace ormo::app {
namespace {

// The comma expression runs Register while statics are initialised and leaves true as the value;
// InitScript mentions the constant only to use it.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<ScriptParser>()), true);

// When this throws, the component has already been added and its fields written, and neither is
// undone.
void ReflectInit(engine::Component& target) {
  const engine::MessageInfo* init = target.type().FindMessage("ReflectInit");
  if (!init) throw Error("{} has no ReflectInit", target.type().name());
  init->invoke(target, {});
}

}  // namespace

void ScriptParser::InitScript() {
  (void)kRegistered;
  if (m_Init) return;
  // Set before the switch, so a nested call made while a component is being added returns at once.
  // The flag is a saved field too: content stored with true adds nothing.
  m_Init = true;
  switch (st) {
    case ScriptType::Cutscene:
      AddCutscene();
      break;
    case ScriptType::UIEventListener:
      AddUIEventListener();
      break;
    case ScriptType::LinkImageText:
      AddLinkImageText();
      break;
    case ScriptType::LoopHorizontalScrollRect:
      AddLoopList("Engine.LoopHorizontalScrollRect");
      break;
    case ScriptType::LoopVerticalScrollRect:
      AddLoopList("Engine.LoopVerticalScrollRect");
      break;
    case ScriptType::CurveBehaviour:
      AddCurveBehaviour();
      break;
    // These two add no component, yet the placeholder still counts as run.
    case ScriptType::None:
    case ScriptType::UIBinding:
      break;
  }
}

// Always a new one: two placeholders make two cutscenes.
void ScriptParser::AddCutscene() {
  const engine::ClassInfo* type = AppDriver::GetScript("Engine.Cutscene");
  if (!type) return;
  engine::Component* cutscene = sceneObject().AddComponentOf(*type);
  PropertyWriter(*cutscene).Set("needRebinding", needRebinding).Set("_SI", _SI).Write();
  ReflectInit(*cutscene);
}

// A component of the UI toolkit, used as it is: it needs no class lookup, so it is added before the boot too.
void ScriptParser::AddUIEventListener() {
  // A listener that is already there keeps its own parentSR.
  if (sceneObject().GetComponent<ui::UIEventListener>()) return;
  auto* listener = sceneObject().AddComponent<ui::UIEventListener>();
  PropertyWriter(*listener).Set("parentSR", scrollRect).Write();
}

void ScriptParser::AddLinkImageText() {
  const engine::ClassInfo* type = AppDriver::GetScript("Engine.LinkImageText");
  if (!type || sceneObject().GetComponentOf(*type)) return;
  sceneObject().AddComponentOf(*type);
}

// An object that already has the list keeps it as it is, settings included.
void ScriptParser::AddLoopList(const char* name) {
  const engine::ClassInfo* type = AppDriver::GetScript(name);
  if (!type || sceneObject().GetComponentOf(*type)) return;
  engine::Component* list = sceneObject().AddComponentOf(*type);
  PropertyWriter(*list)
      .Set("content", content)
      .Set("horizontal", horizontal)
      .Set("vertical", vertical)
      .Set("movementType", movementType)
      .Set("elasticity", elasticity)
      .Set("inertia", inertia)
      .Set("decelerationRate", decelerationRate)
      .Set("scrollSensitivity", scrollSensitivity)
      .Set("viewport", viewport)
      .Set("horizontalScrollbar", horizontalScrollbar)
      .Set("verticalScrollbar", verticalScrollbar)
      .Set("horizontalScrollbarVisibility", horizontalScrollbarVisibility)
      .Set("verticalScrollbarVisibility", verticalScrollbarVisibility)
      .Set("horizontalScrollbarSpacing", horizontalScrollbarSpacing)
      .Set("verticalScrollbarSpacing", verticalScrollbarSpacing)
      .Write();
  // The class was found by name, so only a run-time cast shows whether it has the scroll event
  // that the handlers need. The saved handlers are attached as listeners here, not copied as a
  // field.
  auto* scroll = dynamic_cast<engine::ScrollRect*>(list);
  if (!scroll) throw Error("{} is no scroll view", list->type().name());
  AddScrollHandlers(*scroll);
  PropertyWriter(*list).Set("lineMaxCount", lineMaxCount).Write();
  ReflectInit(*list);
}

void ScriptParser::AddScrollHandlers(engine::ScrollRect& list) const {
  for (const ScrollEventHandler& handler : onValueChanged) {
    engine::SceneObject* target = handler.target.get();
    // Handlers whose target is already gone, or that name no method, get no listener.
    if (!target || handler.method.empty()) continue;
    list.onValueChanged.AddListener(engine::Callback<void(Vector2)>::Owned(
        target, [target = handler.target, method = handler.method,
                 from = engine::Handle<engine::ScrollRect>(&list)](Vector2) {
          // Both handles are checked again at each scroll event, since either object may have been
          // destroyed after the listener was added. The position argument is dropped; the receiver
          // gets the list itself.
          if (target && from) target->SendMessage(method, static_cast<engine::Object*>(from.get()));
        }));
  }
}

void ScriptParser::AddCurveBehaviour() {
  const engine::ClassInfo* type = AppDriver::GetScript("Engine.CurveBehaviour");
  if (!type) return;
  // Unlike a loop list, an existing curve component is reused and overwritten with this
  // placeholder's settings, then initialised again.
  engine::Component* curve = sceneObject().GetComponentOf(*type);
  if (!curve) curve = sceneObject().AddComponentOf(*type);
  PropertyWriter(*curve)
      .Set("curveList", curveList)
      .Set("totalTime", totalTime)
      .Set("needReversalX", needReversalX)
      .Set("preOffset", preOffset)
      .Write();
  ReflectInit(*curve);
}

}  // namespace ormo::app
