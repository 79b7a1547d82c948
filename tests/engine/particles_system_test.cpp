/*
 * Drives a ParticleSystem through world frames of 0.1 s and through Simulate, and checks its state
 * and particle count. The fixture's system waits 0.5 s, then emits 10 particles a second for 1 s,
 * each living 5 s; most expected counts follow from these numbers. It is configured while its
 * object is inactive, so it starts with the settings in place.
 */
#include <gmock/gmock.h>

#include <limits>

#include "engine/base/global.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::RunFrame(0.1);  // the clock's first frame has no length
    object = SceneObject::Create("fx");
    object->SetActive(false);
    system = object->AddComponent<ParticleSystem>();
    system->loop = false;
    system->duration = 1;
    system->startDelay = 0.5f;
    system->rateOverTime = 10;
    system->startLifetime = 5;
    object->SetActive(true);
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) World::RunFrame(0.1);
  }
  SceneObject* object = nullptr;
  ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, WaitsItsDelayEmitsForItsDurationAndEnds) {
  EXPECT_TRUE(system->isPlaying());
  Frames(4);
  EXPECT_EQ(system->particleCount(), 0) << "still in its start delay";
  EXPECT_TRUE(system->IsAlive());
  // Makes 15 frames, 1.5 s: the delay and the whole duration. The oldest particle is then about 1
  // s old, so none has died.
  Frames(11);
  EXPECT_NEAR(system->particleCount(), 10, 1);
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->IsAlive());
  // Now 7.5 s. The last particle, born by 1.5 s, is gone by 6.5 s.
  Frames(60);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->IsAlive());
  EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleSystemTest, FastForwardLeavesItPausedAndPlayGoesOn) {
  system->Simulate(1);
  EXPECT_TRUE(system->isPaused());
  // The delay uses up 0.5 s of the second; the other half at 10 a second gives about 5.
  EXPECT_NEAR(system->particleCount(), 5, 1);
  const std::vector<Particle> held = system->particles();
  Frames(3);
  EXPECT_EQ(system->particles()[0].position, held[0].position) << "paused particles stand still";
  system->Play();
  Frames(3);
  EXPECT_NE(system->particles()[0].position, held[0].position);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveAndClearRemovesThem) {
  Frames(10);
  system->Stop();
  const int living = system->particleCount();
  ASSERT_GT(living, 0);
  // No particle comes near its 5 s here, so an equal count shows that emission has stopped and
  // nothing was removed.
  Frames(3);
  EXPECT_EQ(system->particleCount(), living);
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
  system->Play();
  // Of these 0.8 s the delay takes 0.5 s again, leaving 0.3 s to emit.
  Frames(8);
  EXPECT_GT(system->particleCount(), 0) << "played again, with its delay again";
  system->Stop(true, ParticleStopMode::StopAndClear);
  EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleSystemTest, ChildrenFollowAndTheSeedFixesTheParticles) {
  SceneObject* child = SceneObject::Create("spark");
  child->SetActive(false);
  auto* spark = child->AddComponent<ParticleSystem>();
  spark->playOnStart = false;
  // A single burst at time 0 with no steady rate, so the count after one frame is exactly 3.
  spark->bursts = {{0, 3}};
  spark->rateOverTime = 0;
  child->transform().SetParent(&object->transform());
  child->SetActive(true);
  EXPECT_FALSE(spark->isPlaying());
  system->Play();  // already playing: starts the child alone
  EXPECT_TRUE(spark->isPlaying());
  Frames(1);
  EXPECT_EQ(spark->particleCount(), 3);

  system->Simulate(2, false);
  const std::vector<Particle> first = system->particles();
  system->Simulate(2, false);
  ASSERT_EQ(system->particles().size(), first.size());
  EXPECT_EQ(system->particles().back().velocity, first.back().velocity);
}

TEST_F(ParticleSystemTest, HugeNumbersEndQuickly) {
  system->rateOverTime = std::numeric_limits<float>::max();
  system->maxParticles = 100;
  system->Simulate(std::numeric_limits<float>::infinity());
  system->Simulate(1e30f);
  EXPECT_LE(system->particleCount(), 100);
  system->bursts = {{0, 1 << 30}};
  system->loop = true;
  system->duration = 1e-30f;
  // Over 1e30 loops fit into these 2 s, each with a burst of 2^30, so the work must not grow with
  // either number.
  system->Simulate(2);
  EXPECT_LE(system->particleCount(), 100);
}

}  // namespace
}  // namespace ormo::engine
