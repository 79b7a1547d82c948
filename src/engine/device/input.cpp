/*
 * Collects window events and injected changes in a queue and turns them, once a frame, into the
 * state that the queries read: held keys and their edges, mouse, touches, typed text and eased
 * axes. The Inject methods append to the queue; BeginFrame, hooked to the input phase by the
 * state's constructor, clears the last frame's edges and deltas, steps the touches on, applies the
 * queue in order and then eases the axes. Queries therefore answer the same throughout a frame,
 * however late an event arrives. Mouse buttons are key codes and share the key bitsets, and one
 * touch at a time may act as mouse button 0.
 */
#include "engine/device/input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

// Codes from 512 up are ignored by SetKey and read as not held.
constexpr size_t kKeySlots = 512;
// The eased axes move this many units a second towards a held key's direction, and back to 0 without one.
constexpr float kAxisSensitivity = 3;
constexpr float kAxisGravity = 3;
// Applies while no key pulls the axis: a remainder smaller than this becomes exactly 0.
constexpr float kAxisDead = 0.001f;
// "Mouse X" and "Mouse Y" per pixel moved.
constexpr float kMouseAxisScale = 0.1f;

struct KeyNameEntry {
  KeyCode key;
  std::string_view name;
};

constexpr KeyNameEntry kSpecialKeys[] = {
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Return, "return"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Delete, "delete"},
    {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::LeftArrow, "left"},
    {KeyCode::Home, "home"},
    {KeyCode::End, "end"},
    {KeyCode::PageUp, "pageup"},
    {KeyCode::PageDown, "pagedown"},
    {KeyCode::Insert, "insert"},
    {KeyCode::KeypadPlus, "keypad +"},
    {KeyCode::KeypadMinus, "keypad -"},
    {KeyCode::LeftShift, "left shift"},
    {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"},
    {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftAlt, "left alt"},
    {KeyCode::RightAlt, "right alt"},
    {KeyCode::MouseLeft, "mouse 0"},
    {KeyCode::MouseRight, "mouse 1"},
    {KeyCode::MouseMiddle, "mouse 2"},
};
// The position in this list is the offset from KeyCode::F1, so the order must match the key codes.
constexpr std::string_view kFunctionKeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                              "f7", "f8", "f9", "f10", "f11", "f12"};
// Printable keys are named by their character.
constexpr std::string_view kPrintable = "',-./0123456789;=[\\]`abcdefghijklmnopqrstuvwxyz";

size_t Slot(KeyCode key) { return static_cast<size_t>(key); }
// Relies on the mouse codes following MouseLeft in button order: button 2 is MouseLeft + 2.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::MouseLeft) + button); }
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

// A change that waits for the next input phase.
struct Change {
  // The kind decides which fields count: Key reads key and down, MousePosition position, MouseMove
  // position and delta, Scroll delta, Touch finger, phase and position, Text text.
  enum class Kind { Key, MousePosition, MouseMove, Scroll, Touch, Text } kind;
  KeyCode key = KeyCode::None;
  bool down = false;
  Vector2 position{0};
  Vector2 delta{0};
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  std::string text;
};

struct TouchSlot {
  Touch touch;
  // When the touch last began, moved or ended; deltaTime is measured from here.
  double last_change = 0;  // unscaled seconds
  // Began in the frame in which it ended: it reads as begun now and as `end_phase` in the next frame.
  bool ends_next_frame = false;
  TouchPhase end_phase = TouchPhase::Ended;
};

bool HasEnded(const Touch& touch) {
  return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
}

struct State {
  State() {
    World::AddPhaseHandler(Phase::kInput, [] { Input::BeginFrame(); });
  }

  std::vector<Change> queue;
  // held lasts across frames, while the two edge sets cover one frame. A key tapped within a frame
  // has both edges set and is not held.
  std::bitset<kKeySlots> held, went_down, went_up;
  Vector2 mouse{0};
  Vector2 mouse_delta{0};
  Vector2 scroll{0};
  // In the order the fingers went down. GetTouch indexes this list, so an index can shift between
  // frames once an earlier touch is erased; fingerId does not.
  std::vector<TouchSlot> touches;
  int mouse_finger = -1;  // the touch that acts as mouse button 0, or -1
  bool multi_touch = true;
  bool simulate_mouse = true;
  float horizontal = 0;
  float vertical = 0;
  std::string text;
};
Global<State> state;

void SetKey(State& s, KeyCode key, bool down) {
  const size_t slot = Slot(key);
  // A change to the state the key already has sets no edge, so repeated down events read as one
  // press. Unknown key names arrive here as None and are dropped.
  if (key == KeyCode::None || slot >= kKeySlots || s.held[slot] == down) return;
  s.held[slot] = down;
  (down ? s.went_down : s.went_up)[slot] = true;
}

void MoveMouse(State& s, Vector2 position) {
  // The delta adds up over the frame: from x 10 to 14 and then 17 gives 4 + 3 = 7.
  s.mouse_delta += position - s.mouse;
  s.mouse = position;
}

TouchSlot* FindTouch(State& s, int finger) {
  for (TouchSlot& slot : s.touches)
    if (slot.touch.fingerId == finger) return &slot;
  return nullptr;
}

// The touches of the last frame step on: ended ones go, the others stand still until told otherwise.
void AdvanceTouches(State& s, double now) {
  // An ended touch stays listed for the frame that reports its end and goes here, at the start of
  // the next.
  std::erase_if(s.touches, [](const TouchSlot& slot) { return HasEnded(slot.touch); });
  for (TouchSlot& slot : s.touches) {
    Touch& touch = slot.touch;
    touch.deltaPosition = Vector2(0);
    // A finger that goes down and up in frame 10 reads as Began in frame 10, as its end phase in
    // frame 11, and is gone in frame 12.
    if (slot.ends_next_frame) {
      slot.ends_next_frame = false;
      touch.phase = slot.end_phase;
      touch.deltaTime = static_cast<float>(now - slot.last_change);
      slot.last_change = now;
      // The button's release was held back together with the end phase, so a quick tap is seen as
      // held for one frame.
      if (touch.fingerId == s.mouse_finger) {
        SetKey(s, KeyCode::MouseLeft, false);
        s.mouse_finger = -1;
      }
    } else {
      touch.phase = TouchPhase::Stationary;
    }
  }
}

// Answers false when the change must wait for the next frame: its finger has already ended in this one.
bool ApplyTouch(State& s, const Change& change, double now) {
  TouchSlot* slot = FindTouch(s, change.finger);
  // The same finger id going down again must wait until AdvanceTouches has erased the old touch,
  // or one id would stand for two touches.
  if (slot && (slot->ends_next_frame || HasEnded(slot->touch))) return false;

  if (!slot) {
    if (change.phase != TouchPhase::Began) return true;  // a finger we never saw go down
    // The extra finger is dropped for good: its later moves find no slot and end at the test
    // above, even after the first finger lifts.
    if (!s.multi_touch && !s.touches.empty()) return true;
    TouchSlot added;
    added.touch.fingerId = change.finger;
    added.touch.position = change.position;
    added.last_change = now;
    s.touches.push_back(added);
    // While one finger acts as the mouse, others do not take over; the role is free again when
    // that finger ends.
    if (s.simulate_mouse && s.mouse_finger < 0) {
      s.mouse_finger = change.finger;
      MoveMouse(s, change.position);
      SetKey(s, KeyCode::MouseLeft, true);
    }
    return true;
  }

  Touch& touch = slot->touch;
  const Vector2 previous = touch.position;
  const bool ending = change.phase == TouchPhase::Ended || change.phase == TouchPhase::Cancelled;
  const bool moved = change.position != previous;
  if (!moved && !ending) return true;  // nothing changed
  // Summed rather than set, so several moves in one frame report their total.
  touch.deltaPosition += change.position - previous;
  touch.position = change.position;
  if (slot->last_change != now) {  // a second change in one frame keeps the first one's interval
    touch.deltaTime = static_cast<float>(now - slot->last_change);
    slot->last_change = now;
  }
  // A touch that begins and moves in the same frame keeps the Began phase, so that a game looking
  // for new touches does not miss it.
  const bool began_now = touch.phase == TouchPhase::Began;
  if (ending && began_now) {
    slot->ends_next_frame = true;
    slot->end_phase = change.phase;
  } else if (ending) {
    touch.phase = change.phase;
  } else if (!began_now) {
    touch.phase = TouchPhase::Moved;
  }
  if (touch.fingerId == s.mouse_finger) {
    MoveMouse(s, change.position);
    // When the end is put off to the next frame, AdvanceTouches releases the button instead, and
    // the press stays visible for this frame.
    if (ending && !slot->ends_next_frame) {
      SetKey(s, KeyCode::MouseLeft, false);
      s.mouse_finger = -1;
    }
  }
  return true;
}

// Eases an axis towards the keys' direction; reversing starts again from 0.
float Ease(float current, float raw, float dt) {
  if (raw != 0) {
    // With current 0.6, raw -1 and dt 0.1 the axis drops to 0, then takes a step of 0.3 and ends
    // at -0.3.
    if (current != 0 && (current > 0) != (raw > 0)) current = 0;
    const float step = kAxisSensitivity * dt;
    // Stopping at raw keeps the axis within -1 to 1; from 0 it gets there in a third of a second.
    return raw > 0 ? std::min(current + step, raw) : std::max(current - step, raw);
  }
  const float step = kAxisGravity * dt;
  // Stopping at 0 keeps a long frame from carrying the axis over to the other side.
  current = current > 0 ? std::max(current - step, 0.f) : std::min(current + step, 0.f);
  return std::abs(current) < kAxisDead ? 0 : current;
}

float Direction(const State& s, KeyCode positive, KeyCode positive2, KeyCode negative, KeyCode negative2) {
  const bool plus = s.held[Slot(positive)] || s.held[Slot(positive2)];
  const bool minus = s.held[Slot(negative)] || s.held[Slot(negative2)];
  // Opposite keys cancel out to 0, and two keys for the same direction still count as 1.
  return static_cast<float>(plus) - static_cast<float>(minus);
}
float RawHorizontal(const State& s) {
  return Direction(s, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
}
float RawVertical(const State& s) {
  return Direction(s, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
}

enum class Axis { Horizontal, Vertical, MouseX, MouseY };

Axis AxisNamed(std::string_view name) {
  if (name == "Horizontal") return Axis::Horizontal;
  if (name == "Vertical") return Axis::Vertical;
  if (name == "Mouse X") return Axis::MouseX;
  if (name == "Mouse Y") return Axis::MouseY;
  // The match is exact, case included, so "horizontal" throws too.
  throw Error("there is no input axis named '{}': use Horizontal, Vertical, Mouse X or Mouse Y", name);
}

KeyCode KeyNamedOrThrow(std::string_view name) {
  const KeyCode key = Input::KeyFromName(name);
  // A query by name throws on an unknown key, where Inject lets it pass without effect.
  if (key == KeyCode::None) throw Error("there is no key named '{}'", name);
  return key;
}

// Takes no lock, unlike HostMessages::Send, so callers must be on the thread that runs BeginFrame.
void Queue(Change change) { state->queue.push_back(std::move(change)); }

}  // namespace

// The range test has to come first: a bitset's operator[] does not check its index.
bool Input::GetKey(KeyCode key) { return Slot(key) < kKeySlots && state->held[Slot(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Slot(key) < kKeySlots && state->went_down[Slot(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Slot(key) < kKeySlots && state->went_up[Slot(key)]; }
bool Input::GetKeyNamed(std::string_view name) { return GetKey(KeyNamedOrThrow(name)); }
bool Input::GetKeyDownNamed(std::string_view name) { return GetKeyDown(KeyNamedOrThrow(name)); }
bool Input::GetKeyUpNamed(std::string_view name) { return GetKeyUp(KeyNamedOrThrow(name)); }
bool Input::anyKey() {
  const State& s = *state;
  // Held mouse buttons count as keys here, and a touch counts up to and including the frame in
  // which it ends.
  return s.held.any() || !s.touches.empty();
}
bool Input::anyKeyDown() { return state->went_down.any(); }

bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }
Vector3 Input::mousePosition() { return Vector3(state->mouse, 0); }
Vector2 Input::mouseScrollDelta() { return state->scroll; }

int Input::touchCount() { return static_cast<int>(state->touches.size()); }
Touch Input::GetTouch(int index) {
  const State& s = *state;
  if (index < 0 || index >= static_cast<int>(s.touches.size()))
    throw Error("there is no touch {}: {} touches are on the screen", index, s.touches.size());
  return s.touches[index].touch;
}
std::vector<Touch> Input::touches() {
  std::vector<Touch> all;
  for (const TouchSlot& slot : state->touches) all.push_back(slot.touch);
  return all;
}
bool Input::multiTouchEnabled() { return state->multi_touch; }
// Affects fingers that go down later; touches already listed carry on.
void Input::SetMultiTouchEnabled(bool enabled) { state->multi_touch = enabled; }
bool Input::mouseFromTouches() { return state->simulate_mouse; }
// Likewise looked at when a touch begins: a finger already acting as the mouse does so until it
// ends.
void Input::SetMouseFromTouches(bool simulate) { state->simulate_mouse = simulate; }

float Input::GetAxis(std::string_view axis) {
  const State& s = *state;
  switch (AxisNamed(axis)) {
    case Axis::Horizontal:
      return s.horizontal;
    case Axis::Vertical:
      return s.vertical;
    case Axis::MouseX:
      // Pixels moved this frame, neither eased nor held to -1 to 1: 25 pixels give 2.5.
      return s.mouse_delta.x * kMouseAxisScale;
    case Axis::MouseY:
      return s.mouse_delta.y * kMouseAxisScale;
  }
  return 0;
}

float Input::GetAxisUnsmoothed(std::string_view axis) {
  const State& s = *state;
  switch (AxisNamed(axis)) {
    case Axis::Horizontal:
      // Worked out from the held keys, so the answer is -1, 0 or 1.
      return RawHorizontal(s);
    case Axis::Vertical:
      return RawVertical(s);
    case Axis::MouseX:
    case Axis::MouseY:
      // The mouse axes are not eased in the first place, so both methods share one answer.
      return GetAxis(axis);
  }
  return 0;
}

void Input::ResetAxes() {
  State& s = *state;
  // The keys stay held, so an axis whose key is still down starts rising from 0 again in the next
  // input phase.
  s.horizontal = 0;
  s.vertical = 0;
}

std::string Input::typedText() { return state->text; }

void Input::Inject(const WindowEvent& event) {
  using Kind = WindowEvent::Kind;
  switch (event.kind) {
    case Kind::Key:
      // The name is resolved now, while the press itself takes effect in the next input phase.
      Queue({.kind = Change::Kind::Key, .key = KeyFromName(event.key), .down = event.down});
      break;
    case Kind::MouseMoved:
      Queue({.kind = Change::Kind::MouseMove, .position = event.position, .delta = event.delta});
      break;
    case Kind::Wheel:
      Queue({.kind = Change::Kind::Scroll, .delta = event.delta});
      break;
    case Kind::Touch:
      InjectTouch(event.finger, event.phase, event.position);
      break;
    case Kind::Text:
      Queue({.kind = Change::Kind::Text, .text = event.text});
      break;
    default:
      break;
  }
}

void Input::InjectKey(KeyCode key, bool down) {
  Queue({.kind = Change::Kind::Key, .key = key, .down = down});
}
void Input::InjectMouseButton(int button, bool down) {
  if (ValidButton(button)) InjectKey(MouseKey(button), down);
}
void Input::InjectMousePosition(Vector2 position) {
  // Carries no delta of its own: MoveMouse derives it from the previous position.
  Queue({.kind = Change::Kind::MousePosition, .position = position});
}
void Input::InjectTouch(int finger, TouchPhase phase, Vector2 position) {
  Queue({.kind = Change::Kind::Touch, .position = position, .finger = finger, .phase = phase});
}

void Input::BeginFrame() {
  State& s = *state;
  const double now = Time::unscaledTime();
  s.went_down.reset();
  s.went_up.reset();
  s.mouse_delta = Vector2(0);
  s.scroll = Vector2(0);
  s.text.clear();
  // Must come after the resets: it may release the simulated mouse button, and clearing went_up
  // afterwards would lose that edge.
  AdvanceTouches(s, now);

  std::vector<Change> waiting;
  for (Change& change : std::exchange(s.queue, {})) {
    switch (change.kind) {
      case Change::Kind::Key:
        SetKey(s, change.key, change.down);
        break;
      case Change::Kind::MousePosition:
        MoveMouse(s, change.position);
        break;
      case Change::Kind::MouseMove:
        // The event brings its own delta, so MoveMouse is not used here; it would count the
        // movement a second time.
        s.mouse = change.position;
        s.mouse_delta += change.delta;
        break;
      case Change::Kind::Scroll:
        s.scroll += change.delta;
        break;
      case Change::Kind::Touch:
        // Once one touch change waits, later ones wait as well, whatever their finger, to keep
        // their order. If finger 1 ends and goes down again and then finger 2 moves, the end
        // applies now and the other two next frame. Keys, mouse and text are not held back.
        if (!waiting.empty() || !ApplyTouch(s, change, now)) waiting.push_back(std::move(change));
        break;
      case Change::Kind::Text:
        s.text += change.text;
        break;
    }
  }
  // Changes that came in while this phase ran, and those held back, go in the next frame in their order.
  waiting.insert(waiting.end(), std::make_move_iterator(s.queue.begin()),
                 std::make_move_iterator(s.queue.end()));
  // The held-back changes stand first because they are older than what has arrived since.
  s.queue = std::move(waiting);

  const float dt = Time::unscaledDeltaTime();
  // Comes after the queue, so a key pressed in this frame already moves its axis.
  s.horizontal = Ease(s.horizontal, RawHorizontal(s), dt);
  s.vertical = Ease(s.vertical, RawVertical(s), dt);
}

KeyCode Input::KeyFromName(std::string_view name) {
  // Printable keys have their character's code as their value: "a" gives 97. Capitals are not in
  // the list, so "A" ends as None.
  if (name.size() == 1 && kPrintable.find(name[0]) != std::string_view::npos)
    return static_cast<KeyCode>(static_cast<unsigned char>(name[0]));
  for (const KeyNameEntry& entry : kSpecialKeys)
    if (entry.name == name) return entry.key;
  // "f3" stands at index 2 and gives F1 + 2.
  for (size_t i = 0; i < std::size(kFunctionKeys); ++i)
    if (kFunctionKeys[i] == name)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(i));
  return KeyCode::None;
}

// The reverse of KeyFromName. The view points into constant tables, so it stays valid; a key
// without a name gives an empty one.
std::string_view Input::KeyName(KeyCode key) {
  const int code = static_cast<int>(key);
  // Without the upper bound the cast to char could cut a larger code down to a printable one: 353
  // would become 97 and be named "a".
  if (code > 0 && code < 128) {
    const size_t at = kPrintable.find(static_cast<char>(code));
    if (at != std::string_view::npos) return kPrintable.substr(at, 1);
  }
  for (const KeyNameEntry& entry : kSpecialKeys)
    if (entry.key == key) return entry.name;
  const int function = code - static_cast<int>(KeyCode::F1);
  if (function >= 0 && function < static_cast<int>(std::size(kFunctionKeys))) return kFunctionKeys[function];
  return {};
}

}  // namespace ormo::engine
