/*
 * OnEnable picks a path, notes the start time and resets the node; Update then evaluates the path
 * at the elapsed share of its duration.
 */
#include "app/dev/test_play_hurt_effect.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::app {

void TestPlayHurtEffect::OnEnable() {
  const ui::AnimationTextCurveList* list = m_CurveList.get();
  if (!list || m_curIndex < 0 || m_curIndex >= static_cast<int>(list->curves.size())) {
    m_Curve.reset();
    SetEnabled(false);
    return;
  }
  // A copy, so a new m_curIndex takes effect only when the component is enabled again.
  m_Curve = list->curves[static_cast<size_t>(m_curIndex)];
  m_StartTime = static_cast<float>(engine::Time::time());
  transform().SetLocalPosition(Vector3(0));
  transform().SetLocalScale(Vector3(1));
  m_textComp = GetComponent<engine::Text>();
}

void TestPlayHurtEffect::Update() {
  if (!m_Curve) {
    SetEnabled(false);
    return;
  }
  // A path of no length stands at its end.
  const float t =
      m_Curve->time > 0 ? (static_cast<float>(engine::Time::time()) - m_StartTime) / m_Curve->time : 1;
  // The share is not clamped: 3 seconds into a 2-second path, t is 1.5 and the curves decide what
  // that gives.
  transform().SetLocalPosition({m_Curve->posX.Evaluate(t), m_Curve->posY.Evaluate(t), 0});
  transform().SetLocalScale(Vector3(m_Curve->scale.Evaluate(t)));
  if (engine::Text* text = m_textComp.get()) {
    Color color = text->color();
    // Alpha is kept at 0.01 or more, so a curve value of 0 still leaves a trace.
    color.a = std::max(m_Curve->alpha.Evaluate(t), 0.01f);
    text->SetColor(color);
  }
}

}  // namespace ormo::app
