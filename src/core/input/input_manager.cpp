/*
 * Polls the engine once a frame and calls the set handlers directly, in a fixed order, from the
 * key list that scripts edit between polls.
 */
#include "core/input/input_manager.h"

#include <algorithm>

namespace ormo::core {

using engine::Input;

void InputManager::NewUpdate() {
  if (listener && Input::anyKeyDown()) {
    // By index: the listener may change the list while it is walked.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const engine::KeyCode key = keys[i];
      if (Input::GetKeyDown(key)) listener(key, kPressed);
    }
  }
  if (mouseListener) {
    // Only the first touch counts, and joining it with the button gives one press call when both
    // begin in the same frame.
    const bool touched = Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began;
    if (Input::GetMouseButtonDown(0) || touched) mouseListener(kPressed);
    if (Input::GetMouseButtonUp(0)) mouseListener(kReleased);
  }
  if (anyHandle && (Input::anyKey() || Input::touchCount() > 0)) anyHandle();
}

void InputManager::ListenKey(engine::KeyCode keyCode) {
  // A key listed twice would be reported twice for one press.
  if (std::find(keys.begin(), keys.end(), keyCode) == keys.end()) keys.push_back(keyCode);
}

void InputManager::RemoveKey(engine::KeyCode keyCode) {
  const auto found = std::find(keys.begin(), keys.end(), keyCode);
  if (found != keys.end()) keys.erase(found);
}

void InputManager::Clear() {
  keys.clear();
  listener = nullptr;
  mouseListener = nullptr;
  anyHandle = nullptr;
}

}  // namespace ormo::core
