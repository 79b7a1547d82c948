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

// One hit of a ray cast. A default-made result holds no object and so stands for a miss, which is
// what PhysicsRaycaster::RaycastAt returns when its list stays empty.
struct RaycastResult {
  Handle<SceneObject> sceneObject;
  // PhysicsRaycaster leaves this empty, since its hits are colliders; a reader must be ready for
  // null here even when isValid() is true.
  Handle<Graphic> graphic;
  float distance = 0;
  int depth = 0;         // the graphic's place in its canvas's drawing order
  int sortingOrder = 0;  // of its canvas
  int renderOrder = 0;   // of its root canvas among all canvases
  Vector2 screenPosition{0};
  Vector3 worldPosition{0};
  // The source of pressCamera() and enterCamera() below, which read it from the stored hits.
  Handle<Camera> eventCamera;

  // Looks at the object handle alone: distances and positions may be filled in and the result is
  // still invalid without an object.
  bool isValid() const { return static_cast<bool>(sceneObject); }
  SceneObject* object() const { return sceneObject.get(); }

  // graphic, renderOrder and eventCamera are not described here, so they stay on the C++ side.
  static void Describe(auto& type) {
    type.Named("RaycastResult");
    type.Property("sceneObject", &RaycastResult::object, Says("the object the ray hit, or nil"));
    type.Field("distance", &RaycastResult::distance, Says("how far along the ray the hit lies"));
    type.Field("depth", &RaycastResult::depth, Says("the hit graphic's place in its canvas's drawing order"));
    type.Field("sortingOrder", &RaycastResult::sortingOrder,
               Says("the sortingOrder of the hit graphic's canvas"));
    type.Field("screenPosition", &RaycastResult::screenPosition,
               Says("the screen point the ray was cast through, in pixels"));
    type.Field("worldPosition", &RaycastResult::worldPosition, Says("where the hit lies in the world"));
    type.Property("isValid", &RaycastResult::isValid, Says("true when the ray hit an object"));
  }
};

// Handlers receive this by reference, and EventTrigger passes the same record to each matching
// listener, so whatever one listener writes is seen by the next.
class PointerEventData {
 public:
  // The numbers are spelled out because the description of button below tells scripts 0, 1 and 2;
  // reordering the names must not change them.
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = -1;  // the finger id, or -1 for the mouse
  Vector2 position{0};
  Vector2 delta{0};
  // Stays put while position moves on, so their difference is the travel since the press: from
  // (100, 50) to (106, 58) is 10 pixels.
  Vector2 pressPosition{0};
  Vector2 scrollDelta{0};
  InputButton button = InputButton::Left;
  int clickCount = 0;
  double clickTime = 0;
  bool mayClick = false;
  bool dragging = false;
  bool waitForDragThreshold = true;
  // A mark only. Setting it stops nothing by itself: EventTrigger invokes its matching entries
  // without looking at it.
  bool used = false;
  // The objects are held by handle, not by plain pointer, because a record may outlive them; the
  // getters below can therefore answer null at any time.
  Handle<SceneObject> pointerEnter;
  Handle<SceneObject> pointerPress;
  Handle<SceneObject> lastPress;
  // May differ from pointerPress: when a label inside a button is hit and the button takes the
  // press, the label is here and the button is there.
  Handle<SceneObject> pressedObject;
  Handle<SceneObject> pointerDrag;
  RaycastResult currentHit;
  // Kept from the press while currentHit follows the pointer, so after a move onto another canvas
  // the two may name different cameras.
  RaycastResult pressHit;
  std::vector<Handle<SceneObject>> hovered;

  // Describe needs a function whose address it can take, which a C++ constructor does not offer.
  // The empty braces leave the members at their defaults: mouse id, left button, empty handles.
  static PointerEventData Make() { return {}; }
  // The squared length spares a square root and answers the same question: a delta of (3, -4)
  // gives 25, and (0, 0) gives 0. No drag threshold is applied here.
  bool IsPointerMoving() const { return SquaredMagnitude(delta) > 0; }
  // Squaring drops the sign, so backward and sideways wheel movement count as well.
  bool IsScrolling() const { return SquaredMagnitude(scrollDelta) > 0; }
  // The camera of the canvas under the press, or of the canvas the pointer entered; null over the screen.
  Camera* pressCamera() const { return pressHit.eventCamera.get(); }
  // Follows currentHit, not pointerEnter: calling SetPointerEnter leaves this camera as it was.
  Camera* enterCamera() const { return currentHit.eventCamera.get(); }
  void Use() { used = true; }
  // Clears the used mark and nothing else; positions, presses and hits stay, so this does not make
  // the record ready for another pointer.
  void Reset() { used = false; }

  // The accessors from here on turn handles into plain pointers and back for the properties in
  // Describe.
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
    type.Constructor(
        &PointerEventData::Make,
        Says("", "makes a pointer record for the mouse (pointerId -1), for handing to the handlers by hand"));
    type.Field("pointerId", &PointerEventData::pointerId, Says("the finger id, or -1 for the mouse"));
    type.Field("position", &PointerEventData::position,
               Says("where the pointer is, in screen pixels from the lower left"));
    type.Field("delta", &PointerEventData::delta,
               Says("how far the pointer moved since the last frame, in pixels"));
    type.Field("pressPosition", &PointerEventData::pressPosition, Says("where the pointer went down"));
    type.Field("scrollDelta", &PointerEventData::scrollDelta, Says("the wheel's movement this frame"));
    type.Field("button", &PointerEventData::button,
               Says("the button that pressed: 0 left, 1 right, 2 middle (InputButton)"));
    type.Field("clickCount", &PointerEventData::clickCount,
               Says("how many clicks in a row, quick enough after each other"));
    type.Field("clickTime", &PointerEventData::clickTime, Says("the game time of the last click"));
    type.Field("mayClick", &PointerEventData::mayClick,
               Says("true while a release would still be a click (no drag has begun)"));
    type.Field("dragging", &PointerEventData::dragging, Says("true while the pointer drags"));
    type.Field("waitForDragThreshold", &PointerEventData::waitForDragThreshold,
               Says("whether the drag waits for the event system's dragThreshold; controls that drag at once "
                    "switch it off"));
    type.Field("used", &PointerEventData::used,
               Says("set by a handler that took the event, so that others may leave it"));
    type.Field("currentHit", &PointerEventData::currentHit, Says("the ray cast hit under the pointer now"));
    type.Field("pressHit", &PointerEventData::pressHit,
               Says("the ray cast hit under the pointer when it went down"));
    type.Property("pointerEnter", &PointerEventData::GetPointerEnter, &PointerEventData::SetPointerEnter,
                  Says("the object the pointer is over, or nil"));
    type.Property("pointerPress", &PointerEventData::GetPointerPress, &PointerEventData::SetPointerPress,
                  Says("the object that took the press, or nil"));
    type.Property("pointerDrag", &PointerEventData::GetPointerDrag, &PointerEventData::SetPointerDrag,
                  Says("the object being dragged, or nil"));
    // This property and lastPress are given a getter alone, so scripts can read them but not
    // assign them.
    type.Property("pressedObject", &PointerEventData::GetPressedObject,
                  Says("the object hit by the press, whether or not it took it"));
    type.Property("lastPress", &PointerEventData::GetLastPress, Says("the object that took the last press"));
    type.Property("pressCamera", &PointerEventData::pressCamera,
                  Says("the camera of the canvas under the press; nil over the screen"));
    type.Property("enterCamera", &PointerEventData::enterCamera,
                  Says("the camera of the canvas the pointer is over; nil over the screen"));
    type.Method("IsPointerMoving", &PointerEventData::IsPointerMoving,
                Says("", "true when the pointer moved this frame"));
    type.Method("IsScrolling", &PointerEventData::IsScrolling,
                Says("", "true when the wheel moved this frame"));
    type.Method("Use", &PointerEventData::Use, Says("", "marks the event as taken"));
    // A new button needs its name added here too, or scripts have no name for the value.
    type.Enum("InputButton",
              {{"Left", InputButton::Left}, {"Right", InputButton::Right}, {"Middle", InputButton::Middle}},
              Says("the values button takes"));
  }
};

}  // namespace ormo::engine
