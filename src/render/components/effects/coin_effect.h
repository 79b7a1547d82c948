// CoinEffect: a coin that flies from where it was spawned to a target and reports its arrival once. Kind 1
// is launched upward at a random tilt and then homes in, a fixed step each frame (so its flight follows the
// frame count, not the clock); any other kind glides toward the target at its height, slowly for two
// seconds and then fast. A coin farther than 20 units from its target, or nearer than 0.5, has arrived.
//
// Scripts launch it and are called back; main thread only.
#pragma once

#include "engine/base/callback.h"
#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::render {

class CoinEffect final : public engine::Component {
 public:
  static inline const Vector3 INIT_POS{10000, -777778, 0};  // where a reset coin is parked

  engine::Handle<engine::Transform> m_targetTR;
  float m_speed = 6;
  bool m_isStop = true;
  Vector3 m_moveDir{0, 0, 0};
  float m_keepFlyTs = 0;           // length of the launch phase, in step units
  float m_fIntervalTime = 0.044f;  // fixed step a frame
  float m_fSinTime = 0;            // steps taken, in step units
  float m_fRefMoveDist = 0;        // horizontal distance at launch
  float m_realFactor = 0.05f;      // homing strength, rising toward 0.8
  int32_t m_followType = 1;        // 1: steered flight; any other: glide
  bool m_isDebug = false;          // keeps the coin shown and its glide speed fixed
  float m_beginTs = 0;             // game time of a glide's launch
  engine::Callback<void()> m_hitCB;

  // Launches toward `target`, reporting through `hitCB`; nothing without a target.
  void Play(int followType, engine::Transform* target, engine::Callback<void()> hitCB);
  // Stops the coin, forgets its report and parks it.
  void Reset();
  // Arrival: reports once, stops, and hides the coin unless debugging.
  void OnEnd();
  void InitCoinCopyFllow();
  void InitWorldBossFllow();
  void OnCoinCopyFllow();
  void OnWorldBossFllow();

  void Update() override;

  static Vector3 initPos() { return INIT_POS; }

  static void Describe(auto& type) {
    type.Named("CoinEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("m_speed", &CoinEffect::m_speed, engine::Says("the flight's speed"));
    type.Saved("m_followType", &CoinEffect::m_followType,
               engine::Says("1 steered flight, any other a glide"));
    type.Saved("m_isDebug", &CoinEffect::m_isDebug,
               engine::Says("keep the coin shown and its glide speed fixed, for testing"));
    type.Field("m_targetTR", &CoinEffect::m_targetTR, engine::Says("the target the coin flies to"));
    type.Field("m_speed", &CoinEffect::m_speed, engine::Says("the flight's speed"));
    type.Field("m_isStop", &CoinEffect::m_isStop, engine::Says("true while not flying"));
    type.Field("m_moveDir", &CoinEffect::m_moveDir,
               engine::Says("the current direction of a steered flight"));
    type.Field("m_keepFlyTs", &CoinEffect::m_keepFlyTs,
               engine::Says("the length of the launch phase, in steps"));
    type.Field("m_fRefMoveDist", &CoinEffect::m_fRefMoveDist,
               engine::Says("the horizontal distance at launch"));
    type.Field("m_realFactor", &CoinEffect::m_realFactor,
               engine::Says("the homing strength, rising toward 0.8"));
    type.Field("m_followType", &CoinEffect::m_followType,
               engine::Says("1 steered flight, any other a glide"));
    type.Field("m_isDebug", &CoinEffect::m_isDebug,
               engine::Says("keep the coin shown and its glide speed fixed, for testing"));
    type.Field("m_beginTs", &CoinEffect::m_beginTs, engine::Says("the game time a glide was launched"));
    type.Field("m_hitCB", &CoinEffect::m_hitCB, engine::Says("function() when the coin arrives"));
    type.StaticProperty("INIT_POS", &CoinEffect::initPos, engine::Says("the parking position"));
    type.Method("Play", &CoinEffect::Play,
                engine::Says("followType, target, hitCB",
                             "launches the coin toward target; hitCB() when it arrives"));
    type.Method("Reset", &CoinEffect::Reset,
                engine::Says("", "stops the coin, forgets its callback and parks it"));
    type.Method("OnEnd", &CoinEffect::OnEnd,
                engine::Says("", "the arrival: calls back once, stops, and hides the coin"));
    type.Method("InitCoinCopyFllow", &CoinEffect::InitCoinCopyFllow,
                engine::Says("", "starts a steered flight"));
    type.Method("InitWorldBossFllow", &CoinEffect::InitWorldBossFllow, engine::Says("", "starts a glide"));
    type.Method("OnCoinCopyFllow", &CoinEffect::OnCoinCopyFllow,
                engine::Says("", "one step of a steered flight"));
    type.Method("OnWorldBossFllow", &CoinEffect::OnWorldBossFllow, engine::Says("", "one step of a glide"));
  }

 private:
  // Whether the coin has reached its target, or lost it.
  bool Arrived(const engine::Transform* target) const;

  int launches_ = 0;  // counts Play calls, so that an arrival knows when its report launched the coin again
};

}  // namespace ormo::render
