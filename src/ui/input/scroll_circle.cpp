/*
 * Turns pointer drags or held movement keys into a heading for onBegin. The pointer handlers store
 * the knob's target in currentPos and the input in v and h; Update eases the knob and reports, so
 * a finger held still keeps reporting its last input. A drag takes precedence over the keys. Start
 * has to run before the first press, since it measures the radius that limits the knob and the
 * position that a release restores.
 */
#include "ui/input/scroll_circle.h"

#include <cmath>

#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

namespace ormo::ui {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Shortens the vector without turning it: (30, 40) limited to 25 becomes (15, 20).
Vector2 ClampLength(const Vector2& value, float length) {
  const float size = glm::length(value);
  return size > length && size > 0 ? value * (length / size) : value;
}

float Width(const engine::RectTransform* rect) { return rect ? rect->rect().width : 0; }

void SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->activeFlag() != shown) object->SetActive(shown);
}

}  // namespace

void ScrollCircle::AddListener(BeginAction beginAction, EndAction endAction) {
  onBegin = std::move(beginAction);
  onEnd = std::move(endAction);
}

void ScrollCircle::SetOperationMode(OperationMode mode) {
  operMode = mode;
  ShowRingAndKnob(mode != OperationMode::FollowPositionMode);
}

// The listener hears the end before the state is reset, even when no drag was under way. The knob
// then eases back over the next frames instead of jumping.
void ScrollCircle::ResetDefault() {
  onEnd();
  currentPos = Vector2(0);
  isAnimation = true;
  isDrag = false;
}

float ScrollCircle::InputToAngle(float v, float h) const {
  Vector3 direction = Normalize(Vector3(h, 0, v));
  if (engine::Camera* camera = engine::Camera::main())
    direction = camera->transform().TransformDirection(direction);
  // atan2 counts from +x towards +z, so the sign flip and the 90 make it a heading. With an
  // unturned camera, forward gives 0, right 90 and backward 180; left comes out as -90 and wraps
  // to 270.
  float angle = std::atan2(direction.z, direction.x) * -kDegreesPerRadian + 90;
  if (angle < 0) angle += 360;
  return angle;
}

const engine::Camera* ScrollCircle::PointerCamera() const {
  engine::Canvas* on = canvas.get();
  if (!on) on = sceneObject().GetComponentInParent<engine::Canvas>();
  if (!on || on->rootCanvas()->renderMode == engine::RenderMode::ScreenSpaceOverlay) return nullptr;
  return on->GetWorldCamera();
}

Vector2 ScrollCircle::ToCanvas(const Vector2& screen_point) const {
  engine::Canvas* on = canvas.get();
  if (!on) on = sceneObject().GetComponentInParent<engine::Canvas>();
  if (!on) return screen_point;
  Vector2 local(0);
  engine::RectPoints::ScreenToLocal(on->rectTransform(), screen_point, PointerCamera(), local);
  return local;
}

Vector3 ScrollCircle::ToWorld(const Vector2& screen_point) const {
  // Stays the result when the joystick's node has no rectangle to project onto.
  Vector3 world = transform().position();
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform()))
    engine::RectPoints::ScreenToWorldOnRect(*rect, screen_point, PointerCamera(), world);
  return world;
}

Vector2 ScrollCircle::ToJoystick(const Vector2& screen_point) const {
  return Vector2(transform().WorldToLocalPoint(ToWorld(screen_point)));
}

void ScrollCircle::ShowRingAndKnob(bool shown) {
  if (engine::RectTransform* ring = joystickBg.get()) SetShown(&ring->sceneObject(), shown);
  if (engine::RectTransform* knob = dragModular.get()) SetShown(&knob->sceneObject(), shown);
}

// dragModularOn acts purely as a switch here: without it the group's opacity is left alone.
void ScrollCircle::ApplyReleasedLook() {
  if (dragModularOn)
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(kReleasedAlpha);
  if (joystickDris.size() == 4)
    for (const auto& indicator : joystickDris) SetShown(indicator.get(), false);
}

void ScrollCircle::ShowIndicators(const Vector3& knob) {
  if (joystickDris.size() != 4) return;
  // The axes are tested separately, so a diagonal such as (5, 5) lights right and up, and a zero
  // component lights neither of its pair.
  SetShown(joystickDris[0].get(), knob.x > 0);
  SetShown(joystickDris[1].get(), knob.y < 0);
  SetShown(joystickDris[2].get(), knob.x < 0);
  SetShown(joystickDris[3].get(), knob.y > 0);
}

void ScrollCircle::Start() {
  if (operMode == OperationMode::FollowPositionMode) ShowRingAndKnob(false);
  initPosition = transform().localPosition();
  // Widths of 200 and 80 give 140: the knob's centre may travel until its inner edge meets the
  // ring's outer edge. A missing node counts as width 0.
  radius = (Width(joystickBg.get()) + Width(dragModular.get())) * 0.5f;
  ApplyReleasedLook();
}

void ScrollCircle::OnPointerDown(engine::PointerEventData& data) {
  downPosition = ToCanvas(data.position);
  if (operMode == OperationMode::FollowPositionMode) {
    // The joystick comes to the finger, wherever its node hangs in the canvas.
    ShowRingAndKnob(true);
    const Vector3 press = ToWorld(data.position);
    const engine::Transform* parent = transform().parent();
    // A local position is relative to the parent, so the world point is converted through it; a
    // node without a parent takes it as is.
    transform().SetLocalPosition(parent ? parent->WorldToLocalPoint(press) : press);
    isAnimation = false;
  } else {
    // The knob eases towards the finger, but a press alone does not set isDrag, so no heading is
    // reported yet.
    currentPos = ClampLength(ToJoystick(data.position), radius);
    isAnimation = true;
  }
  if (dragModularOn)
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(kPressedAlpha);
}

// The knob's offset is the finger's place seen from the joystick's own centre: in follow mode the joystick
// stands at the press, so this is the drag since the press; in fixed mode it is where the joystick was
// placed. Either way it does not depend on where the joystick sits in the canvas.
void ScrollCircle::OnDrag(engine::PointerEventData& data) {
  currentPos = ClampLength(ToJoystick(data.position), radius);
  // The knob is placed directly below; easing left running would pull at it as well.
  isAnimation = false;
  if (engine::RectTransform* knob = dragModular.get()) {
    knob->SetAnchoredPosition(currentPos);
    ShowIndicators(knob->localPosition());
  }
  isDrag = true;
  // The drag takes over from the keys without an onEnd in between; the release reports it.
  isKeyboard = false;
  // Half deflection in a 0.02 s frame gives 0.02 * 0.5 * 100 = 1. Both axes share the factor, so
  // it does not change the heading.
  const float dt = engine::Time::deltaTime();
  // A joystick without a measured size has no deflection.
  h = radius > 0 ? dt * (currentPos.x / radius * kInputScale) : 0;
  v = radius > 0 ? dt * (currentPos.y / radius * kInputScale) : 0;
}

void ScrollCircle::OnPointerUp(engine::PointerEventData&) {
  if (operMode == OperationMode::FollowPositionMode) {
    ShowRingAndKnob(false);
    transform().SetLocalPosition(initPosition);
  }
  currentPos = Vector2(0);
  isAnimation = true;
  isDrag = false;
  downPosition = Vector2(0);
  // Cleared before onEnd, so a listener that reads v and h finds the joystick at rest.
  v = h = 0;
  onEnd();
  ApplyReleasedLook();
}

void ScrollCircle::Update() {
  if (isAnimation) {
    if (engine::RectTransform* knob = dragModular.get()) {
      // Each frame covers a fifth of what remains, 100 to 80 to 64, so the distance threshold is
      // what ends the easing.
      const Vector2 at = glm::mix(knob->anchoredPosition(), currentPos, kEaseBlend);
      knob->SetAnchoredPosition(at);
      if (glm::distance(at, currentPos) < kEaseDone) isAnimation = false;
    } else {
      isAnimation = false;
    }
  }
  if (isDrag) {
    onBegin(InputToAngle(v, h));
    return;
  }
  ReportKeys();
}

void ScrollCircle::ReportKeys() {
  using engine::Input;
  using engine::KeyCode;
  const bool held = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::S) ||
                    Input::GetKey(KeyCode::D);
  if (held) {
    const float horizontal = Input::GetAxis("Horizontal"), vertical = Input::GetAxis("Vertical");
    // Axes still below the threshold report nothing, and isKeyboard keeps its value, so a steering
    // in progress is not ended while a key is held.
    if (std::abs(horizontal) < kKeyThreshold && std::abs(vertical) < kKeyThreshold) return;
    const float dt = engine::Time::deltaTime();
    h = horizontal * kInputScale * dt;
    v = vertical * kInputScale * dt;
    isKeyboard = true;
    onBegin(InputToAngle(v, h));
  } else if (isKeyboard) {
    // Dropping the flag makes onEnd fire once per key steering, not on every idle frame.
    isKeyboard = false;
    onEnd();
  }
}

}  // namespace ormo::ui
