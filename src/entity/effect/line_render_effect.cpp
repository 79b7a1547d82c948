/*
 * Stretches two-point lines from a start transform to an end transform, holds them there and draws
 * them back. Update runs these three states, each with its own elapsed time, and reads both ends
 * anew each frame so that the lines follow moving objects. Enabling rewinds the sequence; after
 * the way back both transforms are released, which leaves Update idle until they are set again.
 */
#include "entity/effect/line_render_effect.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::entity {

void LineRenderEffect::OnEnable() {
  reachTime = std::max(0.001f, reachTime);
  m_ReachUsedTime = m_ConnectUsedTime = m_BackUsedTime = 0;
  m_CurrentState = LineRenderEffectState::Chase;
}

void LineRenderEffect::Start() {
  for (auto* line : sceneObject().GetComponentsInChildren<engine::LineRenderer>(false))
    m_LineRenderers.emplace_back(line);
}

void LineRenderEffect::Draw(const Vector3& from, const Vector3& to) {
  for (const auto& handle : m_LineRenderers) {
    engine::LineRenderer* line = handle.get();
    // Lines with any other number of points are left untouched.
    if (!line || line->positionCount() != 2) continue;
    line->SetPosition(0, from);
    line->SetPosition(1, to);
  }
}

void LineRenderEffect::Update() {
  engine::Transform* start = startTransform.get();
  engine::Transform* end = endTransform.get();
  if (!start || !end || m_LineRenderers.empty()) return;
  const Vector3 from = start->position();
  const Vector3 to = end->position();
  // Moves the whole hierarchy this component belongs to; both ends were read before, so the move
  // does not change this frame's values.
  transform().root().SetPosition(from);
  const float dt = engine::Time::deltaTime();
  switch (m_CurrentState) {
    case LineRenderEffectState::Chase:
      m_ReachUsedTime += dt;
      if (m_ReachUsedTime >= reachTime)
        m_CurrentState = LineRenderEffectState::Connect;
      else
        Draw(from, Lerp(from, to, m_ReachUsedTime / reachTime));
      break;
    case LineRenderEffectState::Connect:
      // With a connectTime of zero or less the lines stay connected, as this state then does not
      // end by itself.
      if (connectTime > 0) {
        m_ConnectUsedTime += dt;
        if (m_ConnectUsedTime >= connectTime) {
          m_CurrentState = LineRenderEffectState::Back;
          break;
        }
      }
      Draw(from, to);
      break;
    case LineRenderEffectState::Back: {
      m_BackUsedTime += dt;
      // A retraction of no length is over at once.
      const float left = backTime > 0 ? 1 - m_BackUsedTime / backTime : 0;
      // With a backTime of 0.5 and 0.2 seconds used, left is 0.6 and the far point lies at 60
      // percent of the way.
      Draw(from, Lerp(from, to, left));
      if (m_BackUsedTime >= backTime) {
        startTransform = nullptr;
        endTransform = nullptr;
      }
      break;
    }
  }
}

void LineRenderEffect::OnDestroy() {
  m_LineRenderers.clear();
  startTransform = nullptr;
  endTransform = nullptr;
}

}  // namespace ormo::entity
