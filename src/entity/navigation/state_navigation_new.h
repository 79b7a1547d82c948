// NAVIGATION: the entity runs to a target point along the navigation mesh, jumping across off-mesh links.
// The local hero is driven by its navigation agent, which plans the path and reports the links; other
// entities follow a path of at most five corners worked out once, and jump only when the scripts announce
// a jump. While the entity is in the air the facade refuses the states that would hold it.
#pragma once

#include <array>
#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateNavigationNew final : public StateBase {
 public:
  enum EMoveType { EMoveTypeStay = 0, EMoveTypeRun = 1, EMoveTypeJump = 2, EMoveTypeJumpEnd = 3 };
  static constexpr int kMaxCorners = 5;
  static constexpr float kLandDistance = 0.1f;      // how near the landing point a jump ends
  static constexpr float kNextLinkDistance = 0.5f;  // how near the landing point a following link starts

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;
  void OnJoystickMove(float angle) override;
  void OnMoveToPoint(const Vector3& targetPos) override;

  bool IsNavigationJumping() const { return m_MoveType == EMoveTypeJump || m_MoveType == EMoveTypeJumpEnd; }
  void SetJumpParams(float jumpHigh, float jumpTime) { m_JumpH = jumpHigh, m_JumpTime = jumpTime; }
  void UpdateNavmeshJump3rd(const Vector3& endPos);
  EMoveType moveType() const { return m_MoveType; }

 private:
  const std::string& GetRunAnim() const;
  void UpdateAnim();
  void GuardRunToRun();
  void OnStopFightKey(EntityBehavior* owner, std::string event);
  bool PlanPath();
  void ComputeTurnSpeed();
  void HeroMoveStep();
  void HeroJumpStep();
  void UpdateHeading();
  void PathStep();
  void FollowerJumpStep();
  Vector3 JumpPosition() const;
  bool JumpOnStillInAir();
  void BeginRun(float angle);

  Vector3 m_EndPos{0};
  EMoveType m_MoveType = EMoveTypeStay;
  float m_TargetAngle = 0;
  Vector3 m_SteeringTarget{0}, m_LastSteeringTarget{0};
  float m_JumpBeginTime = 0;
  Vector3 m_JumpBeginPos{0}, m_JumpStopPos{0};
  float m_JumpTime = 0;  // seconds
  float m_JumpH = 0;     // arc height factor
  std::array<Vector3, kMaxCorners> m_Path{};
  int m_CurIndex = 0;
  int m_MaxIndex = 0;
  bool m_IsJumping = false;
  float m_TurnSpeed = 0;  // degrees per second
};

}  // namespace ormo::entity
