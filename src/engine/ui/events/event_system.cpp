/*
 * Turns touches and the mouse into pointer events, and finds the graphics under a pointer. In the
 * input phase the current system's ProcessInput hands each pointer to ProcessPointer, which casts
 * rays, then runs Press, then Release or else the hover and drag steps, and scrolling last. What
 * must outlast a frame (press, drag, hover, click count) stays in the pointer's entry in
 * pointers_. Enabled systems and ray casters register themselves in one shared Events object.
 * Handlers run in the middle of these steps, so the order in which fields are set decides what a
 * handler sees.
 */
#include "engine/ui/events/event_system.h"

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/input.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {
namespace {

struct Events {
  // The current system reads the pointers in the frame's input phase, right after the input itself, so
  // that every Update of the frame (a script asking whether the pointer is over the UI) sees this frame's.
  Events() {
    (void)Input::touchCount();  // the input's own handler comes first
    // The current system is looked up on every run, so enabling or disabling systems needs no new
    // registration.
    World::AddPhaseHandler(Phase::kInput, [] {
      if (EventSystem* system = EventSystem::current())
        Guard("event system", [&] { system->ProcessInput(); });
    });
  }
  std::vector<EventSystem*> systems;  // enabled, the current one first
  // In the order they were enabled, which also settles ties between hits in RaycastAll.
  std::vector<UIRaycaster*> raycasters;
};

Global<Events> events;

constexpr double kDoubleClickSeconds = 0.3;

// The nearest object that is an ancestor of both, or is one of the two itself; null when either is
// null or they share no ancestor. Walking up from the first and stopping at the first match is
// what makes it the nearest.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* x = &a->transform(); x; x = x->parent())
    for (Transform* y = &b->transform(); y; y = y->parent())
      if (x == y) return &x->sceneObject();
  return nullptr;
}

}  // namespace

// EventSystem.

EventSystem* EventSystem::current() {
  auto& systems = events->systems;
  return systems.empty() ? nullptr : systems.front();
}

// Added at the back: a system enabled later becomes current only once those before it are
// disabled.
void EventSystem::OnEnable() { events->systems.push_back(this); }

void EventSystem::OnDisable() {
  // Removed first, so that handlers called below no longer find this system through current().
  std::erase(events->systems, this);
  // Pointers down on this system's objects are let go, so that no object is left pressed.
  for (auto& [id, data] : pointers_) {
    EventDelivery::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (data.dragging)
      EventDelivery::Execute<IEndDragHandler>(data.pointerDrag.get(),
                                              [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    UpdateHover(data, nullptr);
  }
  pointers_.clear();
}

// Selecting what is already selected sends nothing. The old object hears of it before selected_
// changes, so currentSelection still gives the old one inside OnDeselect and gives the new one
// inside OnSelect.
void EventSystem::SetSelection(SceneObject* object) {
  if (object == selected_.get()) return;
  if (SceneObject* old = selected_.get())
    EventDelivery::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  selected_ = object;
  if (object) EventDelivery::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverUI(int pointer_id) const {
  const PointerEventData* data = pointer(pointer_id);
  return data && data->pointerEnter;
}

const PointerEventData* EventSystem::pointer(int pointer_id) const {
  auto found = pointers_.find(pointer_id);
  return found == pointers_.end() ? nullptr : &found->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const PointerEventData& data) const {
  std::vector<RaycastResult> results;
  for (UIRaycaster* raycaster : events->raycasters)
    if (raycaster->IsActive()) raycaster->Raycast(data, results);
  // Render order outranks sorting order, which outranks depth: a hit with render order 1 and depth
  // 2 comes before one with render order 0 and depth 9. The sort is stable, so full ties keep the
  // order in which the casters reported them.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  return results;
}

void EventSystem::Update() {
  if (current() != this) return;
  if (SceneObject* object = selected_.get())
    EventDelivery::Execute<ISelectedStepHandler>(object, [](ISelectedStepHandler& h) { h.OnSelectedStep(); });
}

void EventSystem::ProcessInput() {
  const std::vector<Touch> touches = Input::touches();
  if (!touches.empty()) {
    // While there is any touch the mouse is not read at all.
    for (const Touch& touch : touches) {
      const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
      ProcessPointer(touch.fingerId, touch.position, touch.phase == TouchPhase::Began, released);
    }
    return;
  }
  const Vector2 mouse(Input::mousePosition());
  const bool pressed = Input::GetMouseButtonDown(0), released = Input::GetMouseButtonUp(0);
  const Vector2 scroll = Input::mouseScrollDelta();
  // The mouse takes part once it has done something: a run without one casts no rays.
  if (!mouse_seen_) {
    if (!pressed && !released && mouse == Vector2(0) && SquaredMagnitude(scroll) == 0) return;
    mouse_seen_ = true;
  }
  ProcessPointer(-1, mouse, pressed, released, scroll);
}

void EventSystem::ProcessPointer(int pointer_id, const Vector2& position, bool pressed, bool released,
                                 const Vector2& scroll) {
  // A handler may destroy this system. The weak handle shows that after each stage, so the later
  // ones can stop before using members.
  const Handle<EventSystem> self(this);
  // Must be asked before the next line, where operator[] creates the entry.
  const bool fresh = !pointers_.contains(pointer_id);
  PointerEventData& data = pointers_[pointer_id];
  data.pointerId = pointer_id;
  // A new pointer or a press starts from zero, so a finger landing far from the last position does
  // not count as movement. Otherwise going from (100, 50) to (104, 50) gives (4, 0).
  data.delta = fresh || pressed ? Vector2(0) : position - data.position;
  data.position = position;
  data.scrollDelta = scroll;
  data.button = PointerEventData::InputButton::Left;
  // The casters read data.position, so it has to be set by now.
  const std::vector<RaycastResult> hits = RaycastAll(data);
  data.currentHit = hits.empty() ? RaycastResult{} : hits.front();
  SceneObject* current = data.currentHit.sceneObject.get();

  // Press comes before release, so a tap that begins and ends within one frame still gets its
  // down, up and click.
  if (pressed) Press(data, current);
  if (!self) return;
  if (released) {
    Release(data, current, pointer_id >= 0);
    if (!self) return;
  } else {
    // A finger hovers only while it is down; the mouse hovers whenever it moves.
    if (pointer_id < 0 || data.pointerPress || data.pointerDrag) UpdateHover(data, current);
    Drag(data);
  }
  if (!self) return;
  if (data.IsScrolling()) {
    SceneObject* target = EventDelivery::FindHandler<IScrollHandler>(current);
    EventDelivery::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
  }
  // A finger that is up leaves nothing behind.
  if (released && pointer_id >= 0) pointers_.erase(pointer_id);
}

// Records what the pointer went down on, for Drag and Release to use later. The selection is
// dropped before the down event, so an object that selects itself in OnPointerDown stays selected.
void EventSystem::Press(PointerEventData& data, SceneObject* current) {
  data.mayClick = true;
  data.delta = Vector2(0);
  data.dragging = false;
  data.waitForDragThreshold = true;
  data.pressPosition = data.position;
  data.pressHit = data.currentHit;
  // Pressing elsewhere than the selection drops it.
  if (EventDelivery::FindHandler<ISelectHandler>(current) != selected_.get()) SetSelection(nullptr);
  UpdateHover(data, current);
  SceneObject* pressed = EventDelivery::SendUpwards<IPointerDownHandler>(
      current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object that only handles clicks still counts as pressed; Release could not match it for a
  // click otherwise.
  if (!pressed) pressed = EventDelivery::FindHandler<IPointerClickHandler>(current);
  const double now = Time::unscaledTime();
  // Time is measured from the previous press on the same object, not from the first: presses at
  // 1.0, 1.2 and 1.6 seconds count 1, 2 and 1, as the last gap is 0.4.
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressed;
  data.lastPress = pressed;
  data.pressedObject = current;
  // Looked up apart from the pressed object, as they may differ: a button inside a draggable list
  // is pressed while the list is dragged.
  data.pointerDrag = EventDelivery::FindHandler<IDragHandler>(current);
  // Sent after waitForDragThreshold was set, so a handler may clear it here to have the drag begin
  // with the first movement.
  EventDelivery::Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data, SceneObject* current, bool touch) {
  EventDelivery::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // A click needs the object under the pointer now to lead to the same handler that was pressed;
  // releasing elsewhere gives a drop if a drag was under way, or nothing.
  SceneObject* click_handler = EventDelivery::FindHandler<IPointerClickHandler>(current);
  if (data.pointerPress && data.pointerPress.get() == click_handler && data.mayClick)
    EventDelivery::Execute<IPointerClickHandler>(click_handler,
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  else if (data.pointerDrag && data.dragging)
    EventDelivery::SendUpwards<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(data); });
  data.mayClick = false;
  data.pointerPress = nullptr;
  data.pressedObject = nullptr;
  // pointerDrag is kept until here, so that drop handlers can still see what was dragged.
  if (data.pointerDrag && data.dragging)
    EventDelivery::Execute<IEndDragHandler>(data.pointerDrag.get(),
                                            [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
  // A finger lifted leaves whatever it was over; the mouse stays where it is.
  UpdateHover(data, touch ? nullptr : current);
}

void EventSystem::Drag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    // Squares are compared to spare the root. With a threshold of 10, a move of (6, 7) gives 85
    // and waits, while (6, 8) gives 100 and begins the drag.
    const float threshold = float(dragThreshold);
    if (data.waitForDragThreshold &&
        SquaredMagnitude(data.pressPosition - data.position) < threshold * threshold)
      return;
    EventDelivery::Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Set after OnBeginDrag, which therefore still sees false; the first OnDrag follows in this
    // same call.
    data.dragging = true;
  }
  // Dragging something else than what was pressed lets go of the press, and no click follows.
  if (data.pointerPress != data.pointerDrag) {
    EventDelivery::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.mayClick = false;
    data.pointerPress = nullptr;
    data.pressedObject = nullptr;
  }
  EventDelivery::Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Moves the pointer from one object to another, sending exits and enters only where the two chains
// of ancestors differ. A null object means the pointer is over nothing. data.hovered lists the
// objects entered and not yet left, whether or not they have a handler.
void EventSystem::UpdateHover(PointerEventData& data, SceneObject* entered) {
  SceneObject* left = data.pointerEnter.get();
  // With the old object gone there is no chain to walk, so the list itself tells who must still
  // get an exit.
  if (!entered || !left) {
    for (auto it = data.hovered.rbegin(); it != data.hovered.rend(); ++it)
      EventDelivery::Execute<IPointerExitHandler>(it->get(),
                                                  [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.hovered.clear();
    if (!entered) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (left == entered && left) return;
  // Shared ancestors hear nothing: going from button A to button B in one panel, A exits and B
  // enters while the panel stays hovered. Without a common root both walks run to the top.
  SceneObject* root = CommonRoot(left, entered);
  if (left) {
    for (Transform* at = &left->transform(); at && &at->sceneObject() != root; at = at->parent()) {
      SceneObject* object = &at->sceneObject();
      EventDelivery::Execute<IPointerExitHandler>(object,
                                                  [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
      std::erase(data.hovered, Handle<SceneObject>(object));
    }
  }
  // Changes between the exits and the enters, so exit handlers still see the old object and enter
  // handlers the new one.
  data.pointerEnter = entered;
  for (Transform* at = entered ? &entered->transform() : nullptr; at && &at->sceneObject() != root;
       at = at->parent()) {
    SceneObject* object = &at->sceneObject();
    EventDelivery::Execute<IPointerEnterHandler>(object,
                                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.emplace_back(object);
  }
}

// UIRaycaster.

void UIRaycaster::OnEnable() { events->raycasters.push_back(this); }
void UIRaycaster::OnDisable() { std::erase(events->raycasters, this); }

Camera* UIRaycaster::eventCamera() const {
  const auto* canvas = GetComponent<Canvas>();
  return canvas ? canvas->eventCamera() : nullptr;
}

namespace {

// The ray caster that answers for a graphic: the nearest one on a canvas above it.
const UIRaycaster* RaycasterOf(const Graphic& graphic) {
  // Starts at the graphic's own object. Inactive casters are passed over, which leaves their
  // graphics to the next active one above.
  for (const Transform* at = &graphic.transform(); at; at = at->parent())
    for (Component* component : at->sceneObject().components())
      if (auto* raycaster = dynamic_cast<UIRaycaster*>(component); raycaster && raycaster->IsActive())
        return raycaster;
  return nullptr;
}

}  // namespace

// Appends this caster's hits to the results without clearing or sorting them; RaycastAll puts them
// in order.
void UIRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  const auto* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsActive()) return;
  Camera* camera = canvas->eventCamera();
  if (camera && !camera->pixelRect().Contains(data.position)) return;
  Canvas* root = canvas->rootCanvas();
  const int render_order = root->renderOrder();
  // The root's list also holds graphics that belong to other casters. The RaycasterOf test leaves
  // each graphic to a single caster, so none is reported twice.
  for (Graphic* graphic : root->graphics()) {
    if (!graphic->pointerTarget() || graphic->depth() < 0 || !graphic->IsActive()) continue;
    if (auto* renderer = graphic->GetComponent<CanvasRenderer>(); renderer && renderer->cull()) continue;
    if (RaycasterOf(*graphic) != this) continue;
    const RectTransform& rect = graphic->rectTransform();
    if (!RectPoints::ContainsScreenPoint(rect, data.position, camera)) continue;
    if (ignoreBackFaces) {
      const Vector3 facing = rect.rotation() * kForward;
      const Vector3 view = camera ? camera->transform().forward() : kForward;
      // An unturned graphic without a camera gives 1 and passes; turned half round about its
      // vertical axis it gives -1. Exactly edge-on gives 0 and is skipped too.
      if (glm::dot(facing, view) <= 0) continue;
    }
    if (!graphic->Raycast(data.position, camera)) continue;
    RaycastResult hit;
    hit.sceneObject = &graphic->sceneObject();
    hit.graphic = graphic;
    hit.depth = graphic->depth();
    // Sorting order and render order are the same for all hits of one call, so depth alone ranks
    // them against each other.
    hit.sortingOrder = canvas->sortingOrder();
    hit.renderOrder = render_order;
    hit.screenPosition = data.position;
    // Fills in worldPosition, which the distance below is measured to.
    RectPoints::ScreenToWorldOnRect(rect, data.position, camera, hit.worldPosition);
    hit.distance = camera ? glm::distance(camera->transform().position(), hit.worldPosition) : 0;
    hit.eventCamera = camera;
    results.push_back(hit);
  }
}

}  // namespace ormo::engine
