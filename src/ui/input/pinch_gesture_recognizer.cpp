/*
 * Turns two-finger touches into scale reports. Each frame the recognizer collects the fingers that
 * are down and hands them to the current gesture, which measures the starting distance first and
 * afterwards reports the current distance as a ratio of it.
 */
#include "ui/input/pinch_gesture_recognizer.h"

#include <cmath>

namespace ormo::ui {

void PinchGestureInfo::UpdateTouches(const std::map<int, Vector2>& touches) {
  const bool pair = touches.contains(0) && touches.contains(1);
  if (m_touches.empty()) {
    // The first frame with both fingers only measures them.
    if (!pair) return;
    m_touches = touches;
    const Vector2 apart = touches.at(0) - touches.at(1);
    m_initDir = Normalize(apart);
    m_initDis = glm::length(apart);
    m_scale = 1;
    m_state = GestureState::NONE;
    return;
  }
  // A frame that lacks a recorded finger is ignored whole, which also makes the at() lookups below
  // succeed.
  for (const auto& [finger, at] : m_touches)
    if (!touches.contains(finger)) return;
  for (auto& [finger, at] : m_touches) at = touches.at(finger);
  if (!pair) return;
  const Vector2 p0 = touches.at(0), p1 = touches.at(1);
  m_centroid = (p0 + p1) * 0.5f;
  // Fingers that started on the same point give no distance to divide by.
  if (m_initDis <= 0) return;
  const float scale = glm::length(p0 - p1) / m_initDis;
  // A scale of exactly 1 is the value set when measuring; with a starting distance of 200, fingers
  // now 220 apart report Begin with 1.1.
  if (m_scale == 1) {
    m_state = GestureState::Begin;
  } else if (std::abs(scale - m_scale) > kScaleStep) {
    m_state = GestureState::Changed;
  } else {
    // Small changes are stored without a report, so the step is compared with the previous frame's
    // scale.
    m_scale = scale;
    return;
  }
  m_scale = scale;
  Report();
}

void PinchGestureInfo::Report() { gestureHandler(m_scale, m_rot, m_centroid, int(m_state)); }

void PinchGestureRecognizer::SetHandler(GestureHandler handler) {
  m_gestureHandler = handler;
  // A gesture already under way switches to the new handler too.
  if (m_curGesture) m_curGesture->gestureHandler = std::move(handler);
}

void PinchGestureRecognizer::Update() {
  using engine::TouchPhase;
  if (engine::Input::touchCount() == 0) return;
  std::map<int, Vector2> down;
  bool began = false;
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Moved &&
        touch.phase != TouchPhase::Stationary)
      continue;
    down[touch.fingerId] = touch.position;
    began = began || touch.phase == TouchPhase::Began;
  }
  if (down.size() != 2) return;
  // A newly landed finger starts a new pinch, so the kept gesture is ended first; lifting a finger
  // only returns above and keeps it.
  if (began && m_curGesture) {
    // Taken out first: the handler may set a new handler or read the recognizer.
    const std::shared_ptr<PinchGestureInfo> ended = std::move(m_curGesture);
    m_curGesture = nullptr;
    ended->m_state = GestureState::End;
    ended->gestureHandler(ended->m_scale, 0, ended->m_centroid, int(GestureState::End));
  }
  if (!m_curGesture) {
    m_curGesture = PinchGestureInfo::Make();
    m_curGesture->gestureHandler = m_gestureHandler;
  }
  // Held while it runs: the handler may replace the recognizer's gesture.
  const std::shared_ptr<PinchGestureInfo> gesture = m_curGesture;
  gesture->UpdateTouches(down);
}

}  // namespace ormo::ui
