// FabaoEffect: a companion object that trails an entity at an offset, easing toward it and facing where it
// goes. When the target is too far it jumps there and hides its trails for a moment, so that no streak is
// drawn across the jump. Main thread only.
#pragma once

#include <vector>

#include "engine/effects/trail_renderer.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::entity {

class FabaoEffect final : public engine::Component {
 public:
  static constexpr float kJumpDistance = 10;  // farther than this, it jumps
  static constexpr float kTurnDistance = 0.5f;
  static constexpr float kTrailHold = 0.1f;  // seconds the trails stay off after a jump

  engine::Handle<engine::Transform> m_targetTR;
  engine::Handle<engine::Transform> m_highTarget;  // whose height is followed instead, if set
  Vector3 m_lastPos{0};
  Vector3 m_offset{1, 2, 1};
  float m_radiu = 2;
  float m_speed = 0.9f;  // lerp factor per second
  bool m_isStop = false;
  float m_lastClearTrail = 0;                                   // game time until which the trails stay off
  std::vector<engine::Handle<engine::TrailRenderer>> m_trails;  // the active ones below it, found at start

  void OnFllow();
  void SetStop(bool isStop0);
  void RecoverTrail();
  void ClearTrail();
  void ResetComponent() {}

  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("FabaoEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("m_offset", &FabaoEffect::m_offset,
               engine::Says("where the companion floats relative to its target"));
    type.Saved("m_speed", &FabaoEffect::m_speed, engine::Says("how fast it follows, per second"));
    type.Field("m_targetTR", &FabaoEffect::m_targetTR, engine::Says("the transform it follows"));
    type.Field("m_highTarget", &FabaoEffect::m_highTarget,
               engine::Says("a transform whose height it follows instead, when set"));
    type.Field("m_lastPos", &FabaoEffect::m_lastPos, engine::Says("unused"));
    type.Field("m_offset", &FabaoEffect::m_offset,
               engine::Says("where the companion floats relative to its target"));
    type.Field("m_radiu", &FabaoEffect::m_radiu, engine::Says("the radius it keeps"));
    type.Field("m_speed", &FabaoEffect::m_speed, engine::Says("how fast it follows, per second"));
    type.Field("m_isStop", &FabaoEffect::m_isStop, engine::Says("true while it does not follow"));
    type.Field("m_lastClearTrail", &FabaoEffect::m_lastClearTrail,
               engine::Says("game time until which the trails stay off"));
    type.Field("m_trails", &FabaoEffect::m_trails, engine::Says("its trail renderers"));
    type.Method("OnFllow", &FabaoEffect::OnFllow, engine::Says("", "one follow step"));
    type.Method("SetStop", &FabaoEffect::SetStop,
                engine::Says("isStop0", "stops following (trails back on) or follows again"));
    type.Method("RecoverTrail", &FabaoEffect::RecoverTrail, engine::Says("", "switches its trails on again"));
    type.Method("ClearTrail", &FabaoEffect::ClearTrail,
                engine::Says("", "clears and hides its trails for a moment"));
    type.Method("ResetComponent", &FabaoEffect::ResetComponent, engine::Says("", "does nothing"));
  }
};

}  // namespace ormo::entity
