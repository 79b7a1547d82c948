// ScrollCircle: the on-screen movement joystick. While a finger drags it, or while W, A, S or D is held, it
// reports a heading in degrees every frame through onBegin (0 along world +z, 90 along +x, turned by the
// main camera's orientation); letting go reports onEnd once. In follow mode the ring and the knob appear
// where the finger presses and hide on release; in fixed mode they stay where they are.
//
// The ring, knob, pressed look, indicators, canvas and canvas group are nodes of the screen's template; any
// that is missing is skipped. Main thread only: the pointer event system calls the handlers, scripts may
// too.
#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_component.h"

namespace ormo::ui {

class ScrollCircle : public engine::UIComponent,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler {
 public:
  enum class OperationMode { FixedPositionMode = 1, FollowPositionMode = 2 };
  using BeginAction = engine::Callback<void(float)>;
  using EndAction = engine::Callback<void()>;

  static constexpr float kPressedAlpha = 1;
  static constexpr float kReleasedAlpha = 0.6f;
  static constexpr float kEaseBlend = 0.2f;     // share of the way the knob moves back each frame
  static constexpr float kEaseDone = 0.01f;     // canvas units from its target at which easing stops
  static constexpr float kKeyThreshold = 0.1f;  // axis size from which held keys steer
  static constexpr float kInputScale = 100;     // full deflection, per second of frame time

  float radius = 0;  // (ring width + knob width) / 2, measured when it starts
  OperationMode operMode = OperationMode::FollowPositionMode;
  engine::Handle<engine::Canvas> canvas;
  engine::Handle<engine::RectTransform> contentPostion;
  engine::Handle<engine::RectTransform> joystickBg;
  engine::Handle<engine::RectTransform> dragModular;
  engine::Handle<engine::RectTransform> dragModularOn;
  // Direction indicators, driven only when there are exactly four: right, down, left, up.
  std::vector<engine::Handle<engine::SceneObject>> joystickDris;
  float v = 0, h = 0;  // the last input, vertical and horizontal, scaled by that frame's time
  engine::Handle<engine::CanvasGroup> canvasGroup;
  Vector2 currentPos{0};
  bool isAnimation = false, isDrag = false, isKeyboard = false;
  BeginAction onBegin;
  EndAction onEnd;
  Vector3 initPosition{0};
  Vector2 downPosition{0};

  void AddOnBeginListener(BeginAction action) { onBegin = std::move(action); }
  void AddOnEndListener(EndAction action) { onEnd = std::move(action); }
  void AddListener(BeginAction beginAction, EndAction endAction);
  void SetOperationMode(OperationMode mode);
  void ResetDefault();
  // The heading of the input (h sideways, v forward) seen from the main camera, in [0, 360).
  float InputToAngle(float v, float h) const;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;

  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    using S = ScrollCircle;
    type.Named("ScrollCircle");
    type.Base(engine::of<engine::UIComponent>);
    type.Saved(
        "operMode", &S::operMode,
        engine::Says("FixedPositionMode 1 stays put; FollowPositionMode 2 shows where the finger presses"));
    type.Saved("canvas", &S::canvas, engine::Says("the canvas whose camera maps screen points"));
    type.Saved("contentPostion", &S::contentPostion, engine::Says("kept for the scripts"));
    type.Saved("joystickBg", &S::joystickBg, engine::Says("the ring"));
    type.Saved("dragModular", &S::dragModular, engine::Says("the knob"));
    type.Saved("dragModularOn", &S::dragModularOn, engine::Says("the pressed look"));
    type.Saved("joystickDris", &S::joystickDris, engine::Says("four direction marks: right, down, left, up"));
    type.Saved("canvasGroup", &S::canvasGroup, engine::Says("the joystick's opacity"));
    type.Field("v", &S::v, engine::Says("the last input ahead, times that frame's time"));
    type.Field("h", &S::h, engine::Says("the last input sideways, times that frame's time"));
    type.Method("AddOnBeginListener", &S::AddOnBeginListener,
                engine::Says("action", "action(heading) while the joystick is dragged"));
    type.Method("AddOnEndListener", &S::AddOnEndListener,
                engine::Says("action", "action() when it is let go"));
    type.Method("AddListener", &S::AddListener, engine::Says("beginAction, endAction", "sets both"));
    type.Method("SetOperationMode", &S::SetOperationMode,
                engine::Says("mode", "fixed (1) or following the press (2)"));
    type.Method("ResetDefault", &S::ResetDefault,
                engine::Says("", "puts the knob back and the joystick at rest"));
    type.Method("InputToAngle", &S::InputToAngle,
                engine::Says("v, h", "the heading of the input seen from the main camera, in [0, 360)"));
    type.Method("OnPointerDown", &S::OnPointerDown, engine::Says("eventData", "the press"));
    type.Method("OnPointerUp", &S::OnPointerUp, engine::Says("eventData", "the release"));
    type.Method(
        "OnDrag", &S::OnDrag,
        engine::Says("eventData", "the drag: the knob follows the finger from the joystick's centre"));
    type.Enum("OperationMode",
              {{"FixedPositionMode", OperationMode::FixedPositionMode},
               {"FollowPositionMode", OperationMode::FollowPositionMode}},
              engine::Says("joystick modes: FixedPositionMode 1, FollowPositionMode 2"));
  }

 private:
  // A screen point in the canvas's rectangle, seen through the canvas's camera.
  Vector2 ToCanvas(const Vector2& screen_point) const;
  // A screen point on the joystick's plane, in world space and in the joystick's own space.
  Vector3 ToWorld(const Vector2& screen_point) const;
  Vector2 ToJoystick(const Vector2& screen_point) const;
  // The camera through which the canvas maps screen points; none for an overlay canvas.
  const engine::Camera* PointerCamera() const;
  void ShowRingAndKnob(bool shown);
  void ApplyReleasedLook();
  void ShowIndicators(const Vector3& knob);
  void ReportKeys();
};

}  // namespace ormo::ui
