// MissileBehavior: the root of a missile that the scripts launch toward a point or a moving target. It
// fast-forwards its particles, shows and hides its renderers and animators, and sets up the one trace move
// on its object that flies it: one Init call, then SetMoveParams and StartMove. A missile used again keeps
// its move component and launches it again. Child components are looked up once, inactive ones included.
// It rests out of the frame's passes while there is nothing to fast-forward, since its trace move flies it.
// Main thread only.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/object/handle.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "entity/missile/base_trace_move.h"

namespace ormo::entity {

class MissileBehavior final : public engine::Component {
 public:
  float m_SimulateTime = 0;  // seconds to fast-forward on the next frame

  void SetPosition(Vector3 pos);
  void Simulate(float t);
  void SetRendererEnabled(bool enable);
  void InitBaseTraceMove(Vector3 targetPos);
  void InitTraceTargetMove(engine::Transform* target, float radius);
  void InitTraceTargetCurveMove(Vector3 targetPos, float curveHeight, float slopeAngle, float risePercent,
                                float riseTime, float fallTime, float stayTime, float fallTimeAc, float delay,
                                float keepMoveTime);
  void SetMoveParams(float baseSpeed, float acSpeed, TraceMoveCallback cb);
  void StartMove();

  BaseTraceMove* moveComponent();

  void OnEnable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("MissileBehavior");
    type.Base(engine::of<engine::Component>);
    type.Method("SetPosition", &MissileBehavior::SetPosition, engine::Says("pos", "sets the world position"));
    type.Method("Simulate", &MissileBehavior::Simulate,
                engine::Says("t", "fast-forwards the particles by t seconds next frame"));
    type.Method("SetRendererEnabled", &MissileBehavior::SetRendererEnabled,
                engine::Says("enable", "switches every renderer and animator below the missile"));
    type.Method("InitBaseTraceMove", &MissileBehavior::InitBaseTraceMove,
                engine::Says("targetPos", "flies straight to a point"));
    type.Method("InitTraceTargetMove", &MissileBehavior::InitTraceTargetMove,
                engine::Says("target, radius", "homes in on a transform until within radius"));
    type.Method("InitTraceTargetCurveMove", &MissileBehavior::InitTraceTargetCurveMove,
                engine::Says("targetPos, curveHeight, slopeAngle, risePercent, riseTime, fallTime, stayTime, "
                             "fallTimeAc, delay, keepMoveTime",
                             "flies a curve to a point: rises, stays, then falls"));
    type.Method("SetMoveParams", &MissileBehavior::SetMoveParams,
                engine::Says("baseSpeed, acSpeed, cb",
                             "the move's speed and acceleration; cb(result) when it arrives"));
    type.Method("StartMove", &MissileBehavior::StartMove, engine::Says("", "launches the move"));
  }

 private:
  template <class Move>
  Move* MoveOfKind(const char* caller);
  void FindChildren();

  std::vector<engine::Handle<engine::ParticleSystem>> m_ParticleSystemArray;
  std::vector<engine::Handle<engine::Renderer>> m_Renderers;
  std::vector<engine::Handle<engine::Animator>> m_Animators;
  bool children_found_ = false;
  engine::Handle<BaseTraceMove> m_MoveComponent;
};

}  // namespace ormo::entity
