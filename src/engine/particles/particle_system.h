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

// One living particle. Its colour, size, rotation and lifetime are fixed when it is emitted; a
// step changes only age, velocity and position.
struct Particle {
  Vector3 position{0};  // in the system's simulation space
  // Holds the start velocity and the gravity gathered so far. The system's velocityOverLifetime is
  // not stored here but added at each move, so changing that setting acts on living particles at
  // once.
  Vector3 velocity{0};
  Color color{1, 1, 1, 1};
  float size = 1;
  float rotation = 0;  // degrees
  // Counted in simulated time, so a system at speed 2 ages its particles twice as fast as game
  // time. The step in which age reaches lifetime removes the particle.
  float age = 0;       // seconds
  // Taken from startLifetime at emission, but at least 0.001.
  float lifetime = 1;  // seconds
};

// Content stores these numbers, so they have to keep their meaning.
enum class SimulationSpace { Local = 0, World = 1 };
// Callers by name pass these as plain numbers, as the text for Stop in Describe tells them; keep
// the two in agreement.
enum class ParticleStopMode { StopAndClear = 0, StopEmitting = 1 };

// The settings are public and read afresh whenever they are needed. The start values and the shape
// are used at emission and so affect new particles only, while gravityModifier and
// velocityOverLifetime also act on those already living.
class ParticleSystem final : public Component {
 public:
  struct Burst {
    float time = 0;  // seconds into each turn of the duration
    // Zero or less emits nothing; a large count is cut to the limit of one step and to the room
    // left under maxParticles.
    int count = 1;
  };

  // The main settings. The multipliers of constant values are the values themselves.
  float duration = 5;
  // Without it emission ends `duration` seconds after the delay, counted from the start and not
  // from the current turn: with a duration of 5, switching it off at 12 seconds ends emission at
  // once.
  bool loop = true;
  // Read at each enabling, so a system that is disabled and enabled again starts over with no
  // particles.
  bool playOnStart = true;
  // Passes in simulated time: a delay of 2 at speed 2 is over after 1 second of game time.
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  float startRotation = 0;  // degrees
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;
  // A negative speed counts as 0: the system stands still but does not report itself paused.
  float simulationSpeed = 1;
  // At the limit new particles are dropped, not postponed: with 995 of 1000 alive and 10 owed, 5
  // appear and the other 5 are lost.
  int maxParticles = 1000;
  // Says how stored positions are read. They are not converted when this changes, so set it before
  // particles are emitted.
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Emission: a rate, and bursts at set times.
  bool emissionEnabled = true;
  // A negative rate counts as 0. Bursts do not depend on the rate.
  float rateOverTime = 10;  // particles a second
  // Walked from front to back with a single index, so the times have to be in ascending order.
  std::vector<Burst> bursts;
  // Particles leave along the object's +z, spread over a cone of this half-angle, from a disc this wide.
  float shapeAngle = 25;  // degrees
  // At 0 every particle starts at the centre.
  float shapeRadius = 0;
  // Added to each particle's own velocity while it lives.
  bool velocityOverLifetimeEnabled = false;
  // Along the axes of the simulation space, as gravity is.
  Vector3 velocityOverLifetime{0};
  // Read when the system starts over; a change during a run waits for the next start.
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
  // Sets the value only; it has no effect while velocityOverLifetimeEnabled is false.
  void SetVelocityZMultiplier(float value) { velocityOverLifetime.z = value; }

  // Does nothing to a system that is already playing and emitting. One that stopped emitting
  // starts its clock again, delay included.
  void Play(bool with_children = true);
  // A system that neither plays nor has particles is left alone, so it stays stopped.
  void Pause(bool with_children = true);
  // Also lifts a pause, so that after StopEmitting the remaining particles move again and can
  // finish.
  void Stop(bool with_children = true, ParticleStopMode behavior = ParticleStopMode::StopEmitting);
  // Leaves clock and flags as they are: a playing system goes on emitting.
  void Clear(bool with_children = true);
  // Runs `seconds` of the simulation at once, in fixed steps, from the start when `restart`; the system
  // is then paused.
  void Simulate(float seconds, bool with_children = true, bool restart = true, bool fixed_time_step = true);
  // Emits `count` particles now.
  void Emit(int count);
  // Still emitting, or with living particles.
  bool IsAlive(bool with_children = true) const;

  // Stays true after emission has ended for as long as Update still has particles to finish.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Not the opposite of isPlaying: a paused system is neither playing nor stopped.
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return static_cast<float>(time_); }  // seconds since it started, its delay included
  // The live list itself, not a copy: emitting, stepping or clearing invalidates pointers and
  // iterators into it.
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("ParticleSystem");
    type.Base(of<Component>);
    type.Saved("duration", &ParticleSystem::duration,
               Says("seconds of one turn of emission, as content stores it"));
    type.Saved("loop", &ParticleSystem::loop,
               Says("whether emission starts over after each turn, as content stores it"));
    type.Saved("playOnStart", &ParticleSystem::playOnStart,
               Says("whether the system plays as soon as it is enabled, as content stores it"));
    type.Saved("startDelay", &ParticleSystem::startDelay,
               Says("seconds it waits after Play before it emits, as content stores it"));
    type.Saved("startLifetime", &ParticleSystem::startLifetime,
               Says("how many seconds each particle lives, as content stores it"));
    type.Saved("startSpeed", &ParticleSystem::startSpeed,
               Says("the speed particles leave at, as content stores it"));
    type.Saved("startSize", &ParticleSystem::startSize,
               Says("the size particles start at, as content stores it"));
    type.Saved("startRotation", &ParticleSystem::startRotation,
               Says("the angle particles start at in degrees, as content stores it"));
    type.Saved("startColor", &ParticleSystem::startColor,
               Says("the colour particles start with, as content stores it"));
    type.Saved("gravityModifier", &ParticleSystem::gravityModifier,
               Says("how much gravity pulls the particles (0 none, 1 full), as content stores it"));
    type.Saved("simulationSpeed", &ParticleSystem::simulationSpeed,
               Says("how fast the simulation runs against game time, as content stores it"));
    type.Saved("maxParticles", &ParticleSystem::maxParticles,
               Says("the most particles alive at once, as content stores it"));
    type.Saved("simulationSpace", &ParticleSystem::simulationSpace,
               Says("whether particles move with the object (0) or stay in the world once emitted (1), as "
                    "content stores it"));
    type.Saved("emissionEnabled", &ParticleSystem::emissionEnabled,
               Says("whether the system emits at all, as content stores it"));
    type.Saved("rateOverTime", &ParticleSystem::rateOverTime,
               Says("particles emitted a second, as content stores it"));
    type.Saved("shapeAngle", &ParticleSystem::shapeAngle,
               Says("the half-angle in degrees of the cone particles leave in, along the object's +z, as "
                    "content stores it"));
    type.Saved("shapeRadius", &ParticleSystem::shapeRadius,
               Says("the radius of the disc particles leave from, as content stores it"));
    type.Saved("velocityOverLifetimeEnabled", &ParticleSystem::velocityOverLifetimeEnabled,
               Says("whether velocityOverLifetime is added, as content stores it"));
    type.Saved("velocityOverLifetime", &ParticleSystem::velocityOverLifetime,
               Says("a velocity added to each particle while it lives, as content stores it"));
    type.Saved("randomSeed", &ParticleSystem::randomSeed,
               Says("the seed of the system's own random numbers, so that a replay looks the same, as "
                    "content stores it"));
    // Named a second time on purpose: the Saved entry describes the stored value, this one the
    // field as callers use it.
    type.Field("startDelay", &ParticleSystem::startDelay,
               Says("seconds it waits after Play before it emits"));
    type.Field("simulationSpeed", &ParticleSystem::simulationSpeed,
               Says("how fast the simulation runs against game time: 1 normal, 2 twice as fast"));
    type.Field("startColor", &ParticleSystem::startColor, Says("the colour new particles start with"));
    type.Property("startSizeMultiplier", &ParticleSystem::startSizeMultiplier,
                  &ParticleSystem::SetStartSizeMultiplier, Says("the size new particles start at"));
    type.Property("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier,
                  &ParticleSystem::SetStartSpeedMultiplier, Says("the speed new particles leave at"));
    type.Property("startRotationMultiplier", &ParticleSystem::startRotationMultiplier,
                  &ParticleSystem::SetStartRotationMultiplier,
                  Says("the angle new particles start at, in degrees"));
    type.Property("rateOverTimeMultiplier", &ParticleSystem::rateOverTimeMultiplier,
                  &ParticleSystem::SetRateOverTimeMultiplier, Says("particles emitted a second"));
    // Given a getter alone; the state changes through Play, Pause, Stop and Simulate.
    type.Property("isPlaying", &ParticleSystem::isPlaying, Says("true while it plays and is not paused"));
    type.Property("isPaused", &ParticleSystem::isPaused, Says("true while paused"));
    type.Property("isStopped", &ParticleSystem::isStopped,
                  Says("true when it neither plays nor is paused and no particle lives"));
    type.Property("isEmitting", &ParticleSystem::isEmitting, Says("true while it still emits new particles"));
    type.Property("particleCount", &ParticleSystem::particleCount, Says("how many particles live now"));
    type.Property("time", &ParticleSystem::time, Says("seconds since it started, its delay included"));
    // A member pointer carries no default arguments, so Defaults repeats those of the declaration;
    // change both together.
    type.Method("Play", &ParticleSystem::Play, Defaults(true),
                Says("withChildren",
                     "starts the system (after its start delay), or carries on when paused; the systems "
                     "below it too unless withChildren is false"));
    type.Method("Pause", &ParticleSystem::Pause, Defaults(true),
                Says("withChildren",
                     "freezes the system and its particles where they are; the systems below it too unless "
                     "withChildren is false"));
    type.Method("Stop", &ParticleSystem::Stop, Defaults(true, ParticleStopMode::StopEmitting),
                Says("withChildren, behavior",
                     "stops emitting; with behavior 1 (the default) the living particles finish their lives, "
                     "with 0 they are cleared too; the systems below it too unless withChildren is false"));
    type.Method("Clear", &ParticleSystem::Clear, Defaults(true),
                Says("withChildren",
                     "removes every living particle; the systems below it too unless withChildren is false"));
    // The three defaults belong to the last three parameters; seconds has none.
    type.Method("Simulate", &ParticleSystem::Simulate, Defaults(true, true, true),
                Says("seconds, withChildren, restart, fixedTimeStep",
                     "runs that many seconds of the simulation at once (in small fixed steps, or one step "
                     "when fixedTimeStep is false), from the start unless restart is false, then leaves the "
                     "system paused; the systems below it too unless withChildren is false"));
    type.Method("Emit", &ParticleSystem::Emit, Says("count", "emits that many particles now"));
    type.Method("IsAlive", &ParticleSystem::IsAlive, Defaults(true),
                Says("withChildren",
                     "true while the system (or one below it, unless withChildren is false) still emits or "
                     "has living particles"));
  }

 private:
  // Defined in the .cpp, so it can only be used there.
  template <class Each>
  void ForSystems(bool with_children, Each&& each);
  // Leaves the three flags alone; the caller sets them afterwards.
  void Restart();
  void Step(float seconds);
  void EmitOne();
  float Random01();

  // Oldest first: new particles go to the end and removal keeps the order.
  std::vector<Particle> particles_;
  // A double, because a float beyond 262144 seconds moves in steps of 1/32 and would lose short
  // frames.
  double time_ = 0;
  float emission_debt_ = 0;  // particles owed by the rate, in fractions
  // Moves on when the burst list is used up, so it can run ahead of the clock: with a duration of
  // 5 and one burst at 1, it becomes 1 right after that burst.
  int turn_ = 0;             // turns of the duration begun
  // May equal the size of bursts; Step checks it before using it, which also covers a list that
  // was shortened.
  std::size_t next_burst_ = 0;
  // Update steps the system only while this is set and paused_ is not.
  bool playing_ = false;
  bool paused_ = false;
  // Cleared by Stop while playing_ may stay set: that pair means the last particles are finishing.
  bool emitting_ = false;
  // Must not be 0, or every number drawn would be 0.
  std::uint32_t random_ = 1;
};

}  // namespace ormo::engine
