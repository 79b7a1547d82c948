#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/effects/bone_physics.h"
#include "engine/effects/sun_shadow.h"
#include "engine/effects/trail_renderer.h"
#include "engine/effects/weapon_trail.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::RunFrame(0.1); }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) World::RunFrame(0.1);
  }
  static SceneObject* Child(const char* name, SceneObject* parent, Vector3 local) {
    SceneObject* child = SceneObject::Create(name);
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
  }
};

TEST_F(EffectsTest, TrailKeepsRecentPointsOfItsPath) {
  SceneObject* blade = SceneObject::Create("blade");
  auto* trail = blade->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  for (int i = 0; i < 10; ++i) {
    blade->transform().SetPosition(Vector3(static_cast<float>(i), 0, 0));
    Frames(1);
  }
  EXPECT_EQ(trail->positionCount(), 5) << "half a second of points";
  EXPECT_EQ(trail->GetPosition(4), Vector3(9, 0, 0));
  Frames(2);
  EXPECT_EQ(trail->positionCount(), 3) << "old points go; a standing object leaves no new one";
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_EQ(trail->GetPosition(7), Vector3(0));

  auto* line = blade->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, Vector3(3, 0, 0));
  line->SetPosition(5, Vector3(9));
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(EffectsTest, WeaponTrailRecordsWhileActive) {
  SceneObject* sword = SceneObject::Create("sword");
  auto* trail = sword->AddComponent<WeaponTrail>();
  trail->base = &Child("base", sword, Vector3(0))->transform();
  trail->tip = &Child("tip", sword, Vector3(0, 1, 0))->transform();
  Frames(2);
  EXPECT_TRUE(trail->segments().empty());
  trail->Activate();
  Frames(2);
  ASSERT_EQ(trail->segments().size(), 2u);
  EXPECT_EQ(trail->segments()[0].tip, Vector3(0, 1, 0));
  trail->Deactivate();
  Frames(5);
  EXPECT_TRUE(trail->segments().empty()) << "the band fades";
}

TEST_F(EffectsTest, SpringBonesLagBehindAndObeyTheSwitches) {
  SceneObject* hair = SceneObject::Create("hair");
  SceneObject* top = Child("top", hair, Vector3(0, -1, 0));
  SceneObject* mid = Child("mid", top, Vector3(0, -1, 0));
  SceneObject* end = Child("end", mid, Vector3(0, -1, 0));
  auto* bones = hair->AddComponent<BonePhysics>();
  bones->distanceToCamera = 0;
  Frames(1);
  hair->transform().SetPosition(Vector3(2, 0, 0));
  Frames(1);
  const Vector3 lagging = end->transform().position();
  EXPECT_LT(lagging.x, 1.99f) << "the tip trails the move";
  EXPECT_NEAR(glm::distance(mid->transform().position(), lagging), 1, 1e-3f) << "lengths hold";
  Frames(100);
  EXPECT_NEAR(end->transform().position().x, 2, 0.01f) << "and settles";

  BonePhysics::SetApplyPhysics(false);
  hair->transform().SetPosition(Vector3(5, 0, 0));
  Frames(1);
  EXPECT_NEAR(end->transform().position().x, 5, 1e-4f) << "results not written: the pose alone";
  BonePhysics::SetApplyPhysics(true);
  BonePhysics::canOpenPhysics() = [] { return false; };
  EXPECT_FALSE(BonePhysics::CanOpenPhysics());
  hair->transform().SetPosition(Vector3(0, 0, 0));
  Frames(1);
  EXPECT_NEAR(end->transform().position().x, 0, 1e-4f);
}

TEST_F(EffectsTest, SunShadowFindsTheSun) {
  auto* shadow = SceneObject::Create("shadows")->AddComponent<SunShadow>();
  EXPECT_EQ(SunShadow::Find(), shadow);
  EXPECT_FALSE(shadow->FindSunLight());
  SceneObject* sun = SceneObject::Create("Sun");
  EXPECT_TRUE(shadow->FindSunLight());
  EXPECT_EQ(shadow->sunLight.get(), sun);
}

}  // namespace
}  // namespace ormo::engine
