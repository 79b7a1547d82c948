// LineRenderEffect: a line from one object to another that shoots out, holds and pulls back. It chases from
// the start to the end over `reachTime`, stays connected for `connectTime` (for ever when that is 0 or
// less), then retracts over `backTime` and lets both ends go, the line left as last drawn. New ends do not
// restart the chase; enabling the component does. Only two-point line renderers are written, in world
// positions. Main thread only.
#pragma once

#include <vector>

#include "engine/effects/trail_renderer.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::entity {

enum class LineRenderEffectState { Chase = 0, Connect = 1, Back = 2 };

class LineRenderEffect final : public engine::Component {
 public:
  float reachTime = 0.25f;  // seconds
  float connectTime = 0;    // seconds; 0 or less holds until the ends are let go
  float backTime = 0;       // seconds
  engine::Handle<engine::Transform> startTransform;
  engine::Handle<engine::Transform> endTransform;
  float m_ReachUsedTime = 0;
  float m_ConnectUsedTime = 0;
  float m_BackUsedTime = 0;
  LineRenderEffectState m_CurrentState = LineRenderEffectState::Chase;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("LineRenderEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("reachTime", &LineRenderEffect::reachTime,
               engine::Says("seconds the line takes to reach its end"));
    type.Saved("connectTime", &LineRenderEffect::connectTime,
               engine::Says("seconds it stays connected; 0 or less until the ends are let go"));
    type.Saved("backTime", &LineRenderEffect::backTime, engine::Says("seconds it takes to draw back"));
    type.Field("reachTime", &LineRenderEffect::reachTime,
               engine::Says("seconds the line takes to reach its end"));
    type.Field("connectTime", &LineRenderEffect::connectTime,
               engine::Says("seconds it stays connected; 0 or less until the ends are let go"));
    type.Field("backTime", &LineRenderEffect::backTime, engine::Says("seconds it takes to draw back"));
    type.Field("startTransform", &LineRenderEffect::startTransform, engine::Says("where the line starts"));
    type.Field("endTransform", &LineRenderEffect::endTransform, engine::Says("where the line ends"));
  }

 private:
  void Draw(const Vector3& from, const Vector3& to);

  std::vector<engine::Handle<engine::LineRenderer>> m_LineRenderers;
};

}  // namespace ormo::entity
