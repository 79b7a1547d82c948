// What the pointer event system tells the handlers: the ray cast that found an object, and the state of one
// pointer (a finger, or the mouse) from its press to its release. Plain values that scripts can make, read
// and hand to the handlers themselves. Main thread only.
#pragma once

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace ormo::engine {

class Graphic;

struct RaycastResult {
  Handle<SceneObject> sceneObject;
  Handle<Graphic> graphic;
  float distance = 0;
  int depth = 0;         // the graphic's place in its canvas's drawing order
  int sortingOrder = 0;  // of its canvas
  int renderOrder = 0;   // of its root canvas among all canvases
  Vector2 screenPosition{0};
  Vector3 worldPosition{0};
  Handle<Camera> eventCamera;

  bool isValid() const { return static_cast<bool>(sceneObject); }
  SceneObject* object() const { return sceneObject.get(); }

  static void Describe(auto& type) {
    type.Named("RaycastResult");
    type.Property("sceneObject", &RaycastResult::object);
    type.Field("distance", &RaycastResult::distance);
    type.Field("depth", &RaycastResult::depth);
    type.Field("sortingOrder", &RaycastResult::sortingOrder);
    type.Field("screenPosition", &RaycastResult::screenPosition);
    type.Field("worldPosition", &RaycastResult::worldPosition);
    type.Property("isValid", &RaycastResult::isValid);
  }
};

class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = -1;  // the finger id, or -1 for the mouse
  Vector2 position{0};
  Vector2 delta{0};
  Vector2 pressPosition{0};
  Vector2 scrollDelta{0};
  InputButton button = InputButton::Left;
  int clickCount = 0;
  double clickTime = 0;
  bool mayClick = false;
  bool dragging = false;
  bool waitForDragThreshold = true;
  bool used = false;
  Handle<SceneObject> pointerEnter;
  Handle<SceneObject> pointerPress;
  Handle<SceneObject> lastPress;
  Handle<SceneObject> pressedObject;
  Handle<SceneObject> pointerDrag;
  RaycastResult currentHit;
  RaycastResult pressHit;
  std::vector<Handle<SceneObject>> hovered;

  static PointerEventData Make() { return {}; }
  bool IsPointerMoving() const { return SquaredMagnitude(delta) > 0; }
  bool IsScrolling() const { return SquaredMagnitude(scrollDelta) > 0; }
  // The camera of the canvas under the press, or of the canvas the pointer entered; null over the screen.
  Camera* pressCamera() const { return pressHit.eventCamera.get(); }
  Camera* enterCamera() const { return currentHit.eventCamera.get(); }
  void Use() { used = true; }
  void Reset() { used = false; }

  SceneObject* GetPointerEnter() const { return pointerEnter.get(); }
  void SetPointerEnter(SceneObject* object) { pointerEnter = object; }
  SceneObject* GetPointerPress() const { return pointerPress.get(); }
  void SetPointerPress(SceneObject* object) { pointerPress = object; }
  SceneObject* GetPointerDrag() const { return pointerDrag.get(); }
  void SetPointerDrag(SceneObject* object) { pointerDrag = object; }
  SceneObject* GetPressedObject() const { return pressedObject.get(); }
  SceneObject* GetLastPress() const { return lastPress.get(); }

  static void Describe(auto& type) {
    type.Named("PointerEventData");
    type.Constructor(&PointerEventData::Make);
    type.Field("pointerId", &PointerEventData::pointerId);
    type.Field("position", &PointerEventData::position);
    type.Field("delta", &PointerEventData::delta);
    type.Field("pressPosition", &PointerEventData::pressPosition);
    type.Field("scrollDelta", &PointerEventData::scrollDelta);
    type.Field("button", &PointerEventData::button);
    type.Field("clickCount", &PointerEventData::clickCount);
    type.Field("clickTime", &PointerEventData::clickTime);
    type.Field("mayClick", &PointerEventData::mayClick);
    type.Field("dragging", &PointerEventData::dragging);
    type.Field("waitForDragThreshold", &PointerEventData::waitForDragThreshold);
    type.Field("used", &PointerEventData::used);
    type.Field("currentHit", &PointerEventData::currentHit);
    type.Field("pressHit", &PointerEventData::pressHit);
    type.Property("pointerEnter", &PointerEventData::GetPointerEnter, &PointerEventData::SetPointerEnter);
    type.Property("pointerPress", &PointerEventData::GetPointerPress, &PointerEventData::SetPointerPress);
    type.Property("pointerDrag", &PointerEventData::GetPointerDrag, &PointerEventData::SetPointerDrag);
    type.Property("pressedObject", &PointerEventData::GetPressedObject);
    type.Property("lastPress", &PointerEventData::GetLastPress);
    type.Property("pressCamera", &PointerEventData::pressCamera);
    type.Property("enterCamera", &PointerEventData::enterCamera);
    type.Method("IsPointerMoving", &PointerEventData::IsPointerMoving);
    type.Method("IsScrolling", &PointerEventData::IsScrolling);
    type.Method("Use", &PointerEventData::Use);
    type.Enum("InputButton",
              {{"Left", InputButton::Left}, {"Right", InputButton::Right}, {"Middle", InputButton::Middle}});
  }
};

}  // namespace ormo::engine
