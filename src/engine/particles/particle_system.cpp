/*
 * Runs a particle simulation in steps: each step ages and moves the living particles, then works
 * out which stretch of emission time has passed and emits what the rate and the bursts owe for it.
 * Update passes the frame's scaled time to Step, and Simulate passes it a whole span at once;
 * Play, Pause and Stop steer both through three flags. Restart sets clock, debt, burst position
 * and random state back together, so that a run with the same seed and steps can repeat.
 */
#include "engine/particles/particle_system.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

constexpr float kFixedStep = 0.02f;  // seconds a step of a fast-forward
constexpr float kGravity = 9.81f;
constexpr float kMaxStep = 1;           // seconds: a longer frame is simulated as this
constexpr float kMaxSimulation = 3600;  // seconds a fast-forward covers at most
constexpr int kMaxPerStep = 10000;      // particles emitted in one step at most

}  // namespace

template <class Each>
void ParticleSystem::ForSystems(bool with_children, Each&& each) {
  // With children there is no separate call for this system: it is reached through the list its
  // object returns.
  if (!with_children) return each(*this);
  for (ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(true)) each(*system);
}

float ParticleSystem::Random01() {
  // xorshift32: the same seed gives the same particles.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return static_cast<float>(random_ >> 8) / static_cast<float>(1 << 24);
}

void ParticleSystem::Restart() {
  particles_.clear();
  time_ = 0;
  turn_ = 0;
  emission_debt_ = 0;
  next_burst_ = 0;
  // A state of 0 would stay 0 under the shifts and xors, so seed 0 runs as seed 1.
  random_ = randomSeed ? randomSeed : 1;
}

void ParticleSystem::OnEnable() {
  if (playOnStart) {
    Restart();
    playing_ = emitting_ = true;
    paused_ = false;
  }
}

void ParticleSystem::Play(bool with_children) {
  ForSystems(with_children, [](ParticleSystem& system) {
    if (system.paused_) {
      system.paused_ = false;
      system.playing_ = true;
      return;
    }
    if (system.playing_ && system.emitting_) return;
    // A stopped system starts again; the particles it still has live on.
    std::vector<Particle> living;
    // Restart clears particles_, so the living ones are set aside before it and put back after.
    living.swap(system.particles_);
    system.Restart();
    system.particles_.swap(living);
    system.playing_ = system.emitting_ = true;
  });
}

void ParticleSystem::Pause(bool with_children) {
  ForSystems(with_children, [](ParticleSystem& system) {
    if (!system.playing_ && system.particles_.empty()) return;
    system.paused_ = true;
  });
}

void ParticleSystem::Stop(bool with_children, ParticleStopMode behavior) {
  ForSystems(with_children, [behavior](ParticleSystem& system) {
    system.emitting_ = false;
    system.paused_ = false;
    if (behavior == ParticleStopMode::StopAndClear) {
      system.particles_.clear();
      system.playing_ = false;
    }
  });
}

void ParticleSystem::Clear(bool with_children) {
  ForSystems(with_children, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool with_children, bool restart, bool fixed_time_step) {
  // NaN and infinity become 0: no step is taken, but the restart and the pause still happen.
  const float span = std::isfinite(seconds) ? Clamp(seconds, 0, kMaxSimulation) : 0;
  ForSystems(with_children, [&](ParticleSystem& system) {
    // Without a restart emitting_ keeps its value, so a system that had stopped emitting only
    // moves its living particles on.
    if (restart) {
      system.Restart();
      system.emitting_ = true;
    }
    system.playing_ = true;
    if (fixed_time_step) {
      float left = span;
      while (left > 0) {
        // The last step takes what is left: 0.05 seconds run as 0.02, 0.02 and about 0.01.
        const float step = std::min(left, kFixedStep);
        system.Step(step);
        left -= step;
      }
    } else {
      system.Step(span);
    }
    system.paused_ = true;
  });
}

bool ParticleSystem::isEmitting() const {
  return playing_ && emitting_ && emissionEnabled && (loop || time_ - startDelay < duration);
}

bool ParticleSystem::IsAlive(bool with_children) const {
  const auto alive = [](const ParticleSystem& system) {
    // The last clause keeps a system alive through its start delay even while emission is
    // disabled.
    return !system.particles_.empty() || system.isEmitting() ||
           (system.playing_ && system.emitting_ && system.time_ < system.startDelay);
  };
  if (!with_children) return alive(*this);
  for (const ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(true))
    if (alive(*system)) return true;
  return false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < std::min(count, kMaxPerStep); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Leaves before any random number is drawn, so a full system does not advance the sequence.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle particle;
  // A direction inside the cone around +z, and a start on the disc across it.
  const float spread = Clamp(shapeAngle, 0, 180) * kDegToRad * std::sqrt(Random01());
  // One angle serves both direction and start, so particles fan outwards from the disc instead of
  // crossing it.
  const float around = 2 * kPi * Random01();
  Vector3 direction(std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around),
                    std::cos(spread));
  // The square root spreads the starts evenly over the area; without it half of them would fall
  // within half the radius, a quarter of the disc.
  const float across = shapeRadius * std::sqrt(Random01());
  Vector3 start(across * std::cos(around), across * std::sin(around), 0);
  if (simulationSpace == SimulationSpace::World) {
    const Transform& self = transform();
    start = self.TransformPoint(start);
    direction = self.TransformDirection(direction);
  }
  particle.position = start;
  particle.velocity = direction * startSpeed;
  particle.color = startColor;
  particle.size = startSize;
  particle.rotation = startRotation;
  particle.lifetime = std::max(1e-3f, startLifetime);
  particles_.push_back(particle);
}

void ParticleSystem::Step(float seconds) {
  // Written this way round, the test turns away NaN as well as zero and negative steps.
  if (!(seconds > 0)) return;
  const double before = time_;
  time_ += seconds;
  // Age and move the particles first; those born in this step start where they are born.
  const Vector3 gravity(0, -kGravity * gravityModifier, 0);
  const Vector3 drift = velocityOverLifetimeEnabled ? velocityOverLifetime : Vector3(0);
  std::erase_if(particles_, [&](Particle& p) {
    p.age += seconds;
    if (p.age >= p.lifetime) return true;
    p.velocity += gravity * seconds;
    p.position += (p.velocity + drift) * seconds;
    return false;
  });
  if (!emitting_ || !emissionEnabled) return;

  // Emission time counts from the end of the delay: with a delay of 1, a step from 0.75 to 1.25
  // covers 0 to 0.25.
  const double from = std::max(0.0, before - startDelay);
  double to = time_ - startDelay;
  if (to <= 0) return;
  if (!loop) to = std::min<double>(to, duration);
  if (to <= from) return;
  emission_debt_ += static_cast<float>((to - from) * std::max(0.0f, rateOverTime));
  // At 10 a second, a step of 0.25 owes 2.5: 2 are emitted and 0.5 is carried over.
  int owed = static_cast<int>(std::min(emission_debt_, static_cast<float>(kMaxPerStep)));
  emission_debt_ -= static_cast<float>(owed);
  // A backlog above one step's limit is dropped: 30000 owed emits 10000 and forgets the other
  // 20000.
  if (emission_debt_ > kMaxPerStep) emission_debt_ = 0;
  while (owed-- > 0) EmitOne();

  if (bursts.empty() || duration <= 0) return;
  // Bursts come once in each turn of the duration.
  for (int guard = 0; guard < kMaxPerStep; ++guard) {
    if (next_burst_ >= bursts.size()) {
      if (!loop) return;
      ++turn_;
      next_burst_ = 0;
    }
    // With a duration of 5, a burst at 1 is due at 1, 6, 11 and so on.
    const double at = turn_ * static_cast<double>(duration) + bursts[next_burst_].time;
    if (at > to) return;
    // Bursts that came due while emission was disabled lie before `from`; they are passed over,
    // not fired late.
    if (at >= from) Emit(bursts[next_burst_].count);
    ++next_burst_;
  }
}

void ParticleSystem::Update() {
  if (!playing_ || paused_) return;
  const float seconds = Time::deltaTime() * std::max(0.0f, simulationSpeed);
  // The cap applies after the speed: a frame of 0.5 at speed 4 asks for 2 seconds and gets 1.
  Step(std::min(seconds, kMaxStep));
  // This is where a Stop that let the particles finish comes to its end.
  if (!emitting_ && particles_.empty()) playing_ = false;
  if (!loop && time_ - startDelay >= duration && particles_.empty()) {
    playing_ = emitting_ = false;
  }
}

}  // namespace ormo::engine
