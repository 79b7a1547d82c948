// ParticleSystem: emits particles from its object and moves them until their lifetime ends. It plays,
// pauses, stops emitting (letting the living particles finish) and clears; it can be fast-forwarded, and
// most calls reach the systems below it too. Starting it waits its start delay; a system that does not loop
// emits for its duration. The simulation runs in the frame's update at the system's own speed; drawing is
// the renderers' business, which read the particles.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace ormo::engine {

struct Particle {
  Vector3 position{0};  // in the system's simulation space
  Vector3 velocity{0};
  Color color{1, 1, 1, 1};
  float size = 1;
  float rotation = 0;  // degrees
  float age = 0;       // seconds
  float lifetime = 1;  // seconds
};

enum class SimulationSpace { Local = 0, World = 1 };
enum class ParticleStopMode { StopAndClear = 0, StopEmitting = 1 };

class ParticleSystem final : public Component {
 public:
  struct Burst {
    float time = 0;  // seconds into each turn of the duration
    int count = 1;
  };

  // The main settings. The multipliers of constant values are the values themselves.
  float duration = 5;
  bool loop = true;
  bool playOnStart = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  float startRotation = 0;  // degrees
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;
  float simulationSpeed = 1;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Emission: a rate, and bursts at set times.
  bool emissionEnabled = true;
  float rateOverTime = 10;  // particles a second
  std::vector<Burst> bursts;
  // Particles leave along the object's +z, spread over a cone of this half-angle, from a disc this wide.
  float shapeAngle = 25;  // degrees
  float shapeRadius = 0;
  // Added to each particle's own velocity while it lives.
  bool velocityOverLifetimeEnabled = false;
  Vector3 velocityOverLifetime{0};
  std::uint32_t randomSeed = 1;

  float startSizeMultiplier() const { return startSize; }
  void SetStartSizeMultiplier(float value) { startSize = value; }
  float startSpeedMultiplier() const { return startSpeed; }
  void SetStartSpeedMultiplier(float value) { startSpeed = value; }
  float startRotationMultiplier() const { return startRotation; }
  void SetStartRotationMultiplier(float value) { startRotation = value; }
  float rateOverTimeMultiplier() const { return rateOverTime; }
  void SetRateOverTimeMultiplier(float value) { rateOverTime = value; }
  float velocityZMultiplier() const { return velocityOverLifetime.z; }
  void SetVelocityZMultiplier(float value) { velocityOverLifetime.z = value; }

  void Play(bool with_children = true);
  void Pause(bool with_children = true);
  void Stop(bool with_children = true, ParticleStopMode behavior = ParticleStopMode::StopEmitting);
  void Clear(bool with_children = true);
  // Runs `seconds` of the simulation at once, in fixed steps, from the start when `restart`; the system
  // is then paused.
  void Simulate(float seconds, bool with_children = true, bool restart = true, bool fixed_time_step = true);
  // Emits `count` particles now.
  void Emit(int count);
  // Still emitting, or with living particles.
  bool IsAlive(bool with_children = true) const;

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return static_cast<float>(time_); }  // seconds since it started, its delay included
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("ParticleSystem");
    type.Base(of<Component>);
    type.Saved("duration", &ParticleSystem::duration);
    type.Saved("loop", &ParticleSystem::loop);
    type.Saved("playOnStart", &ParticleSystem::playOnStart);
    type.Saved("startDelay", &ParticleSystem::startDelay);
    type.Saved("startLifetime", &ParticleSystem::startLifetime);
    type.Saved("startSpeed", &ParticleSystem::startSpeed);
    type.Saved("startSize", &ParticleSystem::startSize);
    type.Saved("startRotation", &ParticleSystem::startRotation);
    type.Saved("startColor", &ParticleSystem::startColor);
    type.Saved("gravityModifier", &ParticleSystem::gravityModifier);
    type.Saved("simulationSpeed", &ParticleSystem::simulationSpeed);
    type.Saved("maxParticles", &ParticleSystem::maxParticles);
    type.Saved("simulationSpace", &ParticleSystem::simulationSpace);
    type.Saved("emissionEnabled", &ParticleSystem::emissionEnabled);
    type.Saved("rateOverTime", &ParticleSystem::rateOverTime);
    type.Saved("shapeAngle", &ParticleSystem::shapeAngle);
    type.Saved("shapeRadius", &ParticleSystem::shapeRadius);
    type.Saved("velocityOverLifetimeEnabled", &ParticleSystem::velocityOverLifetimeEnabled);
    type.Saved("velocityOverLifetime", &ParticleSystem::velocityOverLifetime);
    type.Saved("randomSeed", &ParticleSystem::randomSeed);
    type.Field("startDelay", &ParticleSystem::startDelay);
    type.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Property("startSizeMultiplier", &ParticleSystem::startSizeMultiplier,
                  &ParticleSystem::SetStartSizeMultiplier);
    type.Property("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier,
                  &ParticleSystem::SetStartSpeedMultiplier);
    type.Property("startRotationMultiplier", &ParticleSystem::startRotationMultiplier,
                  &ParticleSystem::SetStartRotationMultiplier);
    type.Property("rateOverTimeMultiplier", &ParticleSystem::rateOverTimeMultiplier,
                  &ParticleSystem::SetRateOverTimeMultiplier);
    type.Property("isPlaying", &ParticleSystem::isPlaying);
    type.Property("isPaused", &ParticleSystem::isPaused);
    type.Property("isStopped", &ParticleSystem::isStopped);
    type.Property("isEmitting", &ParticleSystem::isEmitting);
    type.Property("particleCount", &ParticleSystem::particleCount);
    type.Property("time", &ParticleSystem::time);
    type.Method("Play", &ParticleSystem::Play, Defaults(true));
    type.Method("Pause", &ParticleSystem::Pause, Defaults(true));
    type.Method("Stop", &ParticleSystem::Stop, Defaults(true, ParticleStopMode::StopEmitting));
    type.Method("Clear", &ParticleSystem::Clear, Defaults(true));
    type.Method("Simulate", &ParticleSystem::Simulate, Defaults(true, true, true));
    type.Method("Emit", &ParticleSystem::Emit);
    type.Method("IsAlive", &ParticleSystem::IsAlive, Defaults(true));
  }

 private:
  template <class Each>
  void ForSystems(bool with_children, Each&& each);
  void Restart();
  void Step(float seconds);
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;
  double time_ = 0;
  float emission_debt_ = 0;  // particles owed by the rate, in fractions
  int turn_ = 0;             // turns of the duration begun
  std::size_t next_burst_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  std::uint32_t random_ = 1;
};

}  // namespace ormo::engine
