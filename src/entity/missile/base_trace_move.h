// Trace moves: the flights of missiles, one component on the missile's root, launched by StartMove and
// reporting to one script callback with a result code.
//
// BaseTraceMove flies straight to a point, speeding up by `acSpeed`, and reports 0 on arrival (its last
// step may pass the point). TraceTargetMove homes on a transform and reports 1 and then 0 on arrival, and
// 0 on every frame while the target is missing. TraceTargetCurveMove flies a two-stage arc over a point:
// it rises to an apex, may stay there, falls onto the point (reporting 0) and then keeps flying straight
// ahead one unit a frame for `keepMoveTime` before it reports 1.
//
// A callback may stop, relaunch or destroy the missile; the move's state is settled before each report.
// Main thread only.
#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::entity {

using TraceMoveCallback = engine::Callback<void(int)>;

class BaseTraceMove : public engine::Component {
 public:
  static constexpr int RET_CODE_ARRIVED = 0;
  static constexpr int RET_CODE_DESTROY = 1;

  Vector3 targetPoint{0};
  float targetRadius = 0;  // arrival distance
  float baseSpeed = 1;     // units a second at launch
  float acSpeed = 0;       // units a second, each second
  bool m_IsStart = false;
  float m_StartTime = 0;  // game time of the launch, or of the arc's current stage
  TraceMoveCallback m_Callback;

  virtual bool BeforeOnMove() { return true; }
  virtual void StartMove();
  virtual void OnArrived() {}
  virtual void OnMove();

  void Update() override;
  void OnDestroy() override { m_Callback = nullptr; }

  static void Describe(auto& type) {
    type.Named("BaseTraceMove");
    type.Base(engine::of<engine::Component>);
  }

 protected:
  void Report(int code) const;
};

class TraceTargetMove final : public BaseTraceMove {
 public:
  static constexpr float kLostDistance = 1000;  // farther than this, the target counts as missing

  engine::Handle<engine::Transform> target;

  bool BeforeOnMove() override;
  void OnArrived() override { Report(RET_CODE_DESTROY); }

  static void Describe(auto& type) {
    type.Named("TraceTargetMove");
    type.Base(engine::of<BaseTraceMove>);
  }
};

enum class EMoveStage { None = 0, Rise = 1, Stay = 2, Fall = 3, KeepMove = 4 };

class TraceTargetCurveMove final : public BaseTraceMove {
 public:
  float curveHeight = 0;
  float slopeAngle = 0;  // degrees
  float risePercent = 0;
  float riseTime = 0;  // seconds
  float fallTime = 0;  // seconds
  float stayTime = 0;  // seconds
  float fallTimeAc = 0;
  float delay = 0;         // seconds unseen after the launch
  float keepMoveTime = 0;  // seconds of straight flight after the fall
  EMoveStage m_CurrentStage = EMoveStage::None;
  Vector3 m_RiseStartPoint{0};
  Vector3 m_RiseEndPoint{0};
  Vector3 m_FallStartPoint{0};
  Vector3 m_FallEndPoint{0};
  Vector3 m_CrossVector = kUp;
  float m_CurveDirect = 1;

  // The arc from `from` to `to` bulging by `height` x (t - t^2) across the flight line.
  Vector3 CurvePoint(float t, const Vector3& from, const Vector3& to, float height) const;

  bool BeforeOnMove() override;
  void StartMove() override;
  void OnMove() override;

  void OnEnable() override { m_CurrentStage = EMoveStage::None; }

  static void Describe(auto& type) {
    type.Named("TraceTargetCurveMove");
    type.Base(engine::of<BaseTraceMove>);
  }

 private:
  void SetChildrenActive(bool active);
  void MoveTo(const Vector3& point);

  std::vector<engine::Handle<engine::Transform>> m_ChildTransforms;
  bool children_found_ = false;
  bool children_hidden_ = false;  // a delay hid them and has not shown them again
};

}  // namespace ormo::entity
