// ScriptParser: the stand-in, inside saved scenes and templates, for a component that base-module content
// cannot name directly. When the engine creates it, it adds the real component to its own object by class
// name, copies its own settings into the new component's saved fields of the same names, and calls the
// component's "ReflectInit" message. It runs once, even when a step fails, and then does nothing more.
//
// Targets: "Engine.Cutscene", "UIEventListener", "Engine.LinkImageText", "Engine.LoopHorizontalScrollRect",
// "Engine.LoopVerticalScrollRect", "Engine.CurveBehaviour"; names are resolved through the app driver's
// class lookup, so none of those is added before the boot has loaded the client's classes. The UI toolkit's
// "UIEventListener" needs no lookup. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/rect_transform.h"
#include "entity/cutscene/cutscene_story_info.h"
#include "ui/widgets/curve_data.h"

namespace ormo::app {

enum class ScriptType {
  None = 0,
  Cutscene = 1,
  UIBinding = 2,
  UIEventListener = 5,
  LinkImageText = 7,
  LoopHorizontalScrollRect = 9,
  LoopVerticalScrollRect = 10,
  CurveBehaviour = 11,
};

using entity::CUTSCENE_STORY_INFO;

// One handler of a saved scroll event: when the list moves, the message `method` goes to the object at
// `target`, with the list as its argument (the handler reads the position from it). A handler whose target
// is gone does nothing.
struct ScrollEventHandler {
  engine::Handle<engine::SceneObject> target;
  std::string method;

  static void Describe(auto& type) {
    type.Named("ScrollEventHandler");
    type.Saved("target", &ScrollEventHandler::target,
               engine::Says("the path of the object whose component handles the event"));
    type.Saved("method", &ScrollEventHandler::method, engine::Says("the name of the handling method"));
  }
};

class ScriptParser final : public engine::Component {
 public:
  using MovementType = engine::ScrollRect::MovementType;
  using ScrollbarVisibility = engine::ScrollRect::ScrollbarVisibility;

  bool m_Init = false;
  ScriptType st = ScriptType::None;
  // Cutscene
  bool needRebinding = false;
  std::vector<CUTSCENE_STORY_INFO> _SI;
  // UIEventListener
  engine::Handle<engine::ScrollRect> scrollRect;
  // Loop lists
  engine::Handle<engine::RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  engine::Handle<engine::RectTransform> viewport;
  engine::Handle<engine::Scrollbar> horizontalScrollbar;
  engine::Handle<engine::Scrollbar> verticalScrollbar;
  ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  float horizontalScrollbarSpacing = 0;
  float verticalScrollbarSpacing = 0;
  std::vector<ScrollEventHandler> onValueChanged;
  bool lineMaxCount = true;
  // CurveBehaviour
  std::vector<ui::CurveData> curveList;
  float totalTime = 1;
  bool needReversalX = false;
  Vector3 preOffset{0};
  // Kept with the content; nothing reads them.
  std::string btnClickSoundId;
  std::string loopScrollTemplateSource;
  int totalCount = 0;
  float threshold = 100;
  bool reverseDirection = false;
  float rubberScale = 1;

  void Awake() override { InitScript(); }
  void InitScript();

  static void Describe(auto& type) {
    type.Named("ScriptParser");
    type.Base(engine::of<engine::Component>);
    type.Enum("ScriptType",
              {{"None", ScriptType::None},
               {"Cutscene", ScriptType::Cutscene},
               {"UIBinding", ScriptType::UIBinding},
               {"UIEventListener", ScriptType::UIEventListener},
               {"LinkImageText", ScriptType::LinkImageText},
               {"LoopHorizontalScrollRect", ScriptType::LoopHorizontalScrollRect},
               {"LoopVerticalScrollRect", ScriptType::LoopVerticalScrollRect},
               {"CurveBehaviour", ScriptType::CurveBehaviour}},
              engine::Says("what the placeholder becomes: None, Cutscene, UIBinding, UIEventListener, "
                           "LinkImageText, loop lists, CurveBehaviour"));
    type.Saved("m_Init", &ScriptParser::m_Init, engine::Says("true once the placeholder has run"));
    type.Saved("st", &ScriptParser::st, engine::Says("the component it becomes"));
    type.Saved("needRebinding", &ScriptParser::needRebinding, engine::Says("a cutscene's rebinding switch"));
    type.Saved("_SI", &ScriptParser::_SI, engine::Says("a cutscene's story records"));
    type.Saved("scrollRect", &ScriptParser::scrollRect, engine::Says("an event listener's scroll view"));
    type.Saved("content", &ScriptParser::content, engine::Says("a loop list's content node"));
    type.Saved("horizontal", &ScriptParser::horizontal, engine::Says("a loop list scrolls sideways"));
    type.Saved("vertical", &ScriptParser::vertical, engine::Says("a loop list scrolls up and down"));
    type.Saved("movementType", &ScriptParser::movementType,
               engine::Says("a loop list's edge behaviour: 0 free, 1 elastic, 2 clamped"));
    type.Saved("elasticity", &ScriptParser::elasticity, engine::Says("a loop list's spring at the edges"));
    type.Saved("inertia", &ScriptParser::inertia, engine::Says("a loop list keeps moving after a drag"));
    type.Saved("decelerationRate", &ScriptParser::decelerationRate,
               engine::Says("a loop list's slowing of that motion"));
    type.Saved("scrollSensitivity", &ScriptParser::scrollSensitivity,
               engine::Says("a loop list's wheel and drag factor"));
    type.Saved("viewport", &ScriptParser::viewport, engine::Says("a loop list's visible rectangle"));
    type.Saved("horizontalScrollbar", &ScriptParser::horizontalScrollbar,
               engine::Says("a loop list's sideways scroll bar"));
    type.Saved("verticalScrollbar", &ScriptParser::verticalScrollbar,
               engine::Says("a loop list's upright scroll bar"));
    type.Saved(
        "horizontalScrollbarVisibility", &ScriptParser::horizontalScrollbarVisibility,
        engine::Says(
            "when the sideways scroll bar shows: 0 always, 1 when needed, 2 when needed, widening the view"));
    type.Saved(
        "verticalScrollbarVisibility", &ScriptParser::verticalScrollbarVisibility,
        engine::Says(
            "when the upright scroll bar shows: 0 always, 1 when needed, 2 when needed, widening the view"));
    type.Saved("horizontalScrollbarSpacing", &ScriptParser::horizontalScrollbarSpacing,
               engine::Says("the gap before the sideways scroll bar"));
    type.Saved("verticalScrollbarSpacing", &ScriptParser::verticalScrollbarSpacing,
               engine::Says("the gap before the upright scroll bar"));
    type.Saved("onValueChanged", &ScriptParser::onValueChanged,
               engine::Says("a loop list's scroll handlers"));
    type.Saved("lineMaxCount", &ScriptParser::lineMaxCount, engine::Says("a loop list's line count switch"));
    type.Saved("curveList", &ScriptParser::curveList, engine::Says("a curve behaviour's curves"));
    type.Saved("totalTime", &ScriptParser::totalTime, engine::Says("a curve behaviour's length in seconds"));
    type.Saved("needReversalX", &ScriptParser::needReversalX, engine::Says("a curve behaviour mirrors x"));
    type.Saved("preOffset", &ScriptParser::preOffset, engine::Says("a curve behaviour's starting offset"));
    type.Saved("btnClickSoundId", &ScriptParser::btnClickSoundId,
               engine::Says("kept with the content; nothing reads it"));
    type.Saved("loopScrollTemplateSource", &ScriptParser::loopScrollTemplateSource,
               engine::Says("kept with the content; nothing reads it"));
    type.Saved("totalCount", &ScriptParser::totalCount,
               engine::Says("kept with the content; nothing reads it"));
    type.Saved("threshold", &ScriptParser::threshold,
               engine::Says("kept with the content; nothing reads it"));
    type.Saved("reverseDirection", &ScriptParser::reverseDirection,
               engine::Says("kept with the content; nothing reads it"));
    type.Saved("rubberScale", &ScriptParser::rubberScale,
               engine::Says("kept with the content; nothing reads it"));
    type.Method("InitScript", &ScriptParser::InitScript,
                engine::Says("", "turns the placeholder into its component with the saved settings; once"));
  }

 private:
  void AddCutscene();
  void AddUIEventListener();
  void AddLinkImageText();
  void AddLoopList(const char* name);
  void AddScrollHandlers(engine::ScrollRect& list) const;
  void AddCurveBehaviour();
};

}  // namespace ormo::app
