// MOVE_GROUND: steered running on the ground. The local hero runs where the joystick points, through its
// navigation agent, until the stick is released; other entities run to the positions that the server's
// synchronisation messages give, a little slower or faster to absorb the network's jitter, and stop there.
//
// StateMoveGroundBaseNew keeps the run animation right: the guard run while fighting or shortly after a
// skill, back to the plain run through "off_battle_run" afterwards.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateMoveGroundBaseNew : public StateBase {
 public:
  static inline const std::string RUN_ANIM = "run";
  static inline const std::string STOP_FIGHT_ANIM = "off_battle_run";
  static inline const std::string GUARD_RUN_ANIM = "guard_run";

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;
  virtual const std::string& GetRunAnim() const { return RUN_ANIM; }

 protected:
  void GuardRunToRun();

 private:
  void OnStopFightKey(EntityBehavior* owner, std::string event);
};

class StateMoveGroundNew final : public StateMoveGroundBaseNew {
 public:
  enum EStateMoveGroundSyncType { EStateMoveGroundSyncTypeMove = 0, EStateMoveGroundSyncTYpeStop = 1 };
  struct SyncInfo {
    EStateMoveGroundSyncType syncType = EStateMoveGroundSyncTypeMove;
    Vector3 targetPos{0};
    float angle = 0;
  };

  static constexpr float SPEED_UP_TIME = 0.25f;  // seconds from standing to full speed
  static constexpr float SERVER_NETWORK_FLUCTUATION = 0.15f;
  static constexpr float SPEED_RATE_NORMAL = 1.0f;
  static constexpr float SPEED_RATE_SLOW = 0.9f;
  static constexpr float SPEED_RATE_FAST = 1.1f;

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;
  void OnJoystickMove(float angle) override;
  void OnJoystickRelease() override;
  const std::string& GetRunAnim() const override;

  void UpdateSyncInfo(EStateMoveGroundSyncType syncType, const Vector3& targetPos, float angle);
  float speedRate() const { return m_SpeedRate; }

 private:
  float Speed() const;
  void HeroStep();
  void SyncStep();

  float m_StartMoveTime = 0;
  float m_Acceleration = 0;
  float m_TargetAngle = 0;
  SyncInfo m_SyncInfo;
  float m_SpeedRate = SPEED_RATE_NORMAL;
};

}  // namespace ormo::entity
