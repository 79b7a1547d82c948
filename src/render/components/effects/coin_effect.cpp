#include "render/components/effects/coin_effect.h"

#include "engine/device/random.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::render {
namespace {

constexpr float kArrivalDistance = 0.5f;
constexpr float kLostDistance = 20;
constexpr float kStraightUpDegrees = 5;  // below this tilt the launch goes straight up
constexpr float kLaunchTiltDegrees = 60;
constexpr float kSteeredSpeed = 6;
constexpr float kLaunchSpeedFactor = 1.2f;
constexpr float kHomingSpeedFactor = 2.5f;
constexpr float kHomingStart = 0.05f;
constexpr float kHomingLimit = 0.8f;
constexpr float kHomingRise = 0.1f;
constexpr float kShortFlight = 2;  // horizontal units below which the launch phase shortens
constexpr float kLaunchPhase = 0.6f;
constexpr float kGlideSlowSeconds = 2;
constexpr float kGlideSlowSpeed = 1;
constexpr float kGlideFastSpeed = 10;

}  // namespace

void CoinEffect::Play(int followType, engine::Transform* target, engine::Callback<void()> hitCB) {
  if (!target) return;
  ++launches_;
  m_targetTR = target;
  m_hitCB = std::move(hitCB);
  m_isStop = false;
  m_followType = followType;
  if (followType == 1)
    InitCoinCopyFllow();
  else
    InitWorldBossFllow();
}

void CoinEffect::InitCoinCopyFllow() {
  const engine::Transform* target = m_targetTR.get();
  if (!target) return;
  engine::Transform& self = transform();
  const Vector3 own = self.position(), goal = target->position();
  const Vector3 from = goal - own;
  Vector3 launch = kUp;
  if (Angle(from, kUp) >= kStraightUpDegrees)
    launch = FromAxisAngle(engine::Random::Range(-kLaunchTiltDegrees, kLaunchTiltDegrees), from) * kUp;
  m_moveDir = launch;
  self.SetForward(m_moveDir);
  float distance = glm::length(goal - Vector3(own.x, goal.y, own.z));
  if (distance == 0) distance = 0.1f;
  m_fRefMoveDist = distance;
  m_speed = kSteeredSpeed;
  m_realFactor = kHomingStart;
  m_fSinTime = 0;
  m_keepFlyTs = distance <= kShortFlight ? distance * 0.5f * kLaunchPhase : kLaunchPhase;
}

void CoinEffect::InitWorldBossFllow() {
  const engine::Transform* target = m_targetTR.get();
  if (!target) return;
  engine::Transform& self = transform();
  Vector3 position = self.position();
  position.y = target->position().y;
  self.SetPosition(position);
  m_fSinTime = 0;
  m_beginTs = static_cast<float>(engine::Time::time());
}

bool CoinEffect::Arrived(const engine::Transform* target) const {
  if (!target) return true;
  const float distance = glm::length(target->position() - transform().position());
  return distance < kArrivalDistance || distance > kLostDistance;
}

void CoinEffect::OnCoinCopyFllow() {
  const engine::Transform* target = m_targetTR.get();
  if (Arrived(target)) {
    OnEnd();
    return;
  }
  engine::Transform& self = transform();
  m_fSinTime += m_fIntervalTime;
  if (m_keepFlyTs >= m_fSinTime) {
    self.SetPosition(self.position() + m_moveDir * m_fIntervalTime * m_speed * kLaunchSpeedFactor);
    return;
  }
  m_realFactor = Lerp(m_realFactor, kHomingLimit, kHomingRise);
  m_moveDir = Normalize(Slerp(m_moveDir, target->position() - self.position(), m_realFactor));
  self.SetForward(m_moveDir);
  self.SetPosition(self.position() + m_moveDir * m_speed * m_fIntervalTime * kHomingSpeedFactor);
}

void CoinEffect::OnWorldBossFllow() {
  const engine::Transform* target = m_targetTR.get();
  if (Arrived(target)) {
    OnEnd();
    return;
  }
  if (!m_isDebug) {
    const double flown = engine::Time::time() - m_beginTs;
    m_speed = flown > kGlideSlowSeconds ? kGlideFastSpeed : kGlideSlowSpeed;
  }
  engine::Transform& self = transform();
  self.SetPosition(Lerp(self.position(), target->position(), engine::Time::deltaTime() * m_speed));
}

void CoinEffect::OnEnd() {
  // Taken out first: the report may launch the coin again with a new one.
  const engine::Callback<void()> report = std::move(m_hitCB);
  m_hitCB = {};
  const engine::Handle<CoinEffect> self(this);
  const int launch = launches_;
  if (report) report();
  // A report that launched the coin again keeps its new flight.
  if (!self || launches_ != launch) return;
  m_isStop = true;
  if (!m_isDebug) sceneObject().SetActive(false);
}

void CoinEffect::Reset() {
  m_isStop = true;
  m_hitCB = {};
  transform().SetPosition(INIT_POS);
}

void CoinEffect::Update() {
  if (m_isStop) return;
  if (m_followType == 1)
    OnCoinCopyFllow();
  else
    OnWorldBossFllow();
}

}  // namespace ormo::render
