// EventSystem: turns fingers and the mouse into pointer events on UI objects, and keeps the selection.
//
// Every frame (in its update) the current event system reads the engine's input: each touch is a pointer of
// its own, by finger id, and the mouse is pointer -1 while no finger is down, so several fingers can press,
// drag and release different objects at once. For each pointer it casts a ray through the graphic ray
// casters of the canvases and sends, in this order: exit and enter as the pointer crosses objects; down
// (and a potential drag) on press; begin drag once the pointer has moved dragThreshold pixels from the
// press, then drag while it moves; on release up, then click when it was released over what it pressed (a
// drag cancels the click), drop, end drag; and scroll. Each event goes to the nearest object, the hit one or
// an ancestor, that handles it. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "engine/ui/events/event_handlers.h"
#include "engine/ui/ui_component.h"

namespace ormo::engine {

class Canvas;

class EventSystem : public UIComponent {
 public:
  int dragThreshold = 10;
  bool navigationEvents = true;

  // The enabled event system that reads the input; null when there is none.
  static EventSystem* current();

  SceneObject* currentSelection() const { return selected_.get(); }
  void SetSelection(SceneObject* object);
  // Whether the pointer (a finger id, or -1 for the mouse) is over a UI object now.
  bool IsPointerOverUI(int pointer_id = -1) const;
  // Every hit of every ray caster, the one drawn on top first.
  std::vector<RaycastResult> RaycastAll(const PointerEventData& data) const;

  // One pointer's state this frame: where it is, whether it went down or up in this frame, and the wheel.
  // The update calls it for the input's touches and mouse; tests and scripts may call it themselves.
  void ProcessPointer(int pointer_id, const Vector2& position, bool pressed, bool released,
                      const Vector2& scroll = Vector2(0));
  // The state kept for a pointer; null when it is not down or hovering.
  const PointerEventData* pointer(int pointer_id) const;

  // The input's touches and mouse, handed to ProcessPointer; the frame's input phase calls it for the
  // current system.
  void ProcessInput();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("EventSystem");
    type.Base(of<UIComponent>);
    type.Saved("dragThreshold", &EventSystem::dragThreshold,
               Says("how far a pointer moves before a drag begins, as content stores it"));
    type.Saved("navigationEvents", &EventSystem::navigationEvents,
               Says("whether navigation events are sent, as content stores it"));
    type.StaticProperty("current", &EventSystem::current,
                        Says("the enabled event system that reads the input, or nil when there is none"));
    type.Field("dragThreshold", &EventSystem::dragThreshold,
               Says("how many pixels a pressed pointer moves before a drag begins (and the click is "
                    "cancelled), 10 unless set"));
    type.Field("navigationEvents", &EventSystem::navigationEvents,
               Says("kept for content: no navigation events are sent"));
    type.Property("currentSelection", &EventSystem::currentSelection, &EventSystem::SetSelection,
                  Says("the selected object, or nil; setting another tells the old one it was deselected and "
                       "the new one it was selected"));
    type.Method("SetSelection", &EventSystem::SetSelection,
                Says("object",
                     "selects the object (nil for none), telling the old one it was deselected and the new "
                     "one it was selected"));
    type.Method("IsPointerOverUI", &EventSystem::IsPointerOverUI, Defaults(-1),
                Says("pointerId",
                     "true when the pointer (a finger id, or -1, the default, for the mouse) is over a UI "
                     "object now"));
    type.Method("ProcessPointer", &EventSystem::ProcessPointer, Defaults(Vector2(0)),
                Says("pointerId, position, pressed, released, scroll",
                     "feeds one pointer's state for this frame, as the input does: where it is in screen "
                     "pixels, whether it went down or up, and the wheel's movement (left out: none); the "
                     "events go out at once"));
  }

 private:
  void Press(PointerEventData& data, SceneObject* current);
  void Release(PointerEventData& data, SceneObject* current, bool touch);
  void Drag(PointerEventData& data);
  void UpdateHover(PointerEventData& data, SceneObject* entered);

  Handle<SceneObject> selected_;
  std::map<int, PointerEventData> pointers_;
  bool mouse_seen_ = false;  // the mouse has moved, pressed or scrolled since the system was enabled
};

// Casts the event system's rays at the graphics of the canvas beside it (and of the canvases below it that
// have no ray caster of their own): each graphic that is a ray-cast target, drawn, under the point and let
// through by its filters.
class UIRaycaster : public UIComponent {
 public:
  bool ignoreBackFaces = true;

  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  Camera* eventCamera() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("UIRaycaster");
    type.Base(of<UIComponent>);
    type.Saved("ignoreBackFaces", &UIRaycaster::ignoreBackFaces,
               Says("whether graphics facing away are skipped, as content stores it"));
    type.Field("ignoreBackFaces", &UIRaycaster::ignoreBackFaces,
               Says("whether graphics turned away from the camera cannot be hit"));
    type.Property("eventCamera", &UIRaycaster::eventCamera,
                  Says("the camera whose pixels the pointer's screen points are in for this canvas; nil for "
                       "a canvas over the screen"));
  }
};

}  // namespace ormo::engine
