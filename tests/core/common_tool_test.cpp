/*
 * Checks the static helpers of CommonTool against a small live world: headings and motion, ground
 * height and navigation rays, terrain tags and layers, attach points, and handling of transforms
 * and copies. The fixture resets the globals, collects log text in a vector and clears the world
 * afterwards, and NavFloor and Ground supply a mesh and a collider where a test needs them.
 * Several tests build up state step by step, so their statements cannot be reordered freely.
 */
#include "core/world/common_tool.h"

#include <gmock/gmock.h>

#include "core/world/layer_mask.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_bake.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::core {
namespace {

using engine::SceneObject;
using engine::Transform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CommonToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // With the log switched off the listener still receives the records, which is what the checks
    // on log rely on.
    engine::Log::SetEnabled(false);
    listener =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
  }
  void TearDown() override {
    // The listener captures this and writes to a member, so it must be gone before the fixture is
    // destroyed.
    engine::Log::RemoveListener(listener);
    engine::Log::SetEnabled(true);
    engine::World::Clear();
    ResetGlobals();
  }
  // A flat navigation mesh at height h over [-10, 10] in x and z.
  static void NavFloor(float h) {
    engine::NavMeshSource floor;
    floor.vertices = {{-10, h, -10}, {10, h, -10}, {10, h, 10}, {-10, h, 10}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    floor.indices = {0, 1, 2, 0, 2, 3};
    engine::Navigation::SetMesh(engine::NavMesh::Load(engine::BakeNavMesh(floor)));
  }
  // A walkable box whose top is at height `top`.
  static SceneObject* Ground(float top, const std::string& tag = "") {
    SceneObject* ground = SceneObject::Create("ground");
    ground->SetLayer(LayerMask::LayerNumber("Walkable"));
    ground->SetTag(tag);
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetSize({40, 1, 40});
    // The box is 1 high and centred on its position, so a top of 3 puts the centre at 2.5.
    ground->transform().SetPosition({0, top - 0.5f, 0});
    // One frame is played with the box in place before a caller casts rays at it.
    engine::World::RunFrame(0.02);
    return ground;
  }

  std::vector<std::string> log;
  int listener = 0;
};

TEST_F(CommonToolTest, HeadingsFollowTheConvention) {
  struct Case {
    float x, z, angle;
  };
  // The angle is measured from +z towards +x and is signed, so west is -90 and not 270. The last
  // case has no direction at all and is expected to give 90.
  for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 90}, Case{0, -1, 180}, Case{-1, 0, -90}, Case{0, 0, 90}}) {
    EXPECT_FLOAT_EQ(CommonTool::DirectionToAngle(c.x, c.z), c.angle) << c.x << "," << c.z;
    // The vector form must ignore y, here 7.
    EXPECT_FLOAT_EQ(CommonTool::DirectionToAngle(Vector3(c.x, 7, c.z)), c.angle);
  }
  const Vector3 east = CommonTool::AngleToVector(90);
  EXPECT_NEAR(east.x, 1, 1e-6);
  EXPECT_NEAR(east.z, 0, 1e-6);
  EXPECT_EQ(CommonTool::AngleToDirection(30), CommonTool::GetDirectionByAngle(30));
  EXPECT_NEAR(glm::distance(CommonTool::AngleToRotation(90) * kForward, east), 0, 1e-5);

  engine::Time::BeginFrame(0);
  // The second BeginFrame makes the frame's length 0.25 s, which the motion below is scaled by.
  engine::Time::BeginFrame(0.25);
  const Vector3 step = CommonTool::CalculateMotionOnGround({5, 5, 5}, 0, 2, 3);
  // Two different starting points give the same result, so what comes back is the displacement and
  // not the new position.
  EXPECT_EQ(step, CommonTool::CalculateMotionOnGround({-1, 0, 9}, 0, 2, 3));
  EXPECT_NEAR(step.z, 2 * 0.25f * 3, 1e-5);

  // Along the ground the target is 1 away, less than the 2 to keep, so the start is returned.
  // Counting the height of 9 would make it about 9.06 away and give another answer.
  EXPECT_EQ(CommonTool::GetFrontPos({0, 0, 0}, {1, 9, 0}, 2), Vector3(0, 0, 0)) << "height does not count";
  // The result lies 2 short of the target on the line from the start, 5 - 2 = 3, and takes the
  // target's height. With -2 the next case goes past the target instead, 1 + 2 = 3.
  EXPECT_EQ(CommonTool::GetFrontPos({0, 0, 0}, {5, 9, 0}, 2), Vector3(3, 9, 0));
  EXPECT_EQ(CommonTool::GetFrontPos({0, 0, 0}, {1, 9, 0}, -2), Vector3(3, 9, 0))
      << "a negative distance passes a near target as it passes a far one";
}

TEST_F(CommonToolTest, GroundHeight) {
  // 500 is the answer when no ground can be found, so a caller cannot tell it from ground that
  // really lies at 500.
  EXPECT_EQ(CommonTool::GetGroundHeightSafe({0, 0, 0}, 1), 500) << "no ground, no mesh";
  NavFloor(0);
  EXPECT_NEAR(CommonTool::GetGroundHeightSafe({0, 0.2f, 0}, 1), 0, 0.2f);
  EXPECT_EQ(CommonTool::GetGroundHeightSafe({0, 30, 0}, 1), 500) << "the mesh lies beyond the radius";

  // A walkable collider under the point: the mesh is sampled within 5 of the hit, whatever the radius.
  Ground(3);
  // The ray hits the box at 3 and the mesh 3 below that is within the 5, so the answer is the
  // mesh's height 0, not the box's top. From 30 up, the radius of 0.5 alone would find nothing.
  EXPECT_NEAR(CommonTool::GetGroundHeightSafe({0, 30, 0}, 0.5f), 0, 0.2f);
  EXPECT_NEAR(CommonTool::GetGroundHeightSafe({0, -40, 0}, 0.5f), 0, 0.2f) << "the ray starts 1000 above";

  // A blocked navigation ray stops at the edge; a clear one reaches the end.
  EXPECT_EQ(CommonTool::NavmeshRaycast({0, 0, 0}, {5, 0, 0}, -1), Vector3(5, 0, 0));
  EXPECT_NEAR(CommonTool::NavmeshRaycast({0, 0, 0}, {30, 0, 0}, -1).x, 10, 1.f)
      << "the edge, less the agent radius";
  float x = 0, z = 0;
  // Moves 30 along heading 90, which is +x, and is stopped by the same edge as the ray above. The
  // end point comes back through x and z.
  CommonTool::GetPredictMotion(0, 0, 0, 30, 90, x, z);
  EXPECT_NEAR(x, 10, 1.f);
  EXPECT_NEAR(z, 0, 0.1f);
}

TEST_F(CommonToolTest, TerrainTagAndMasks) {
  EXPECT_EQ(CommonTool::MAP_MASK(), 1 << LayerMask::LayerNumber("Walkable"));
  SceneObject* walker = SceneObject::Create("walker");
  // With nothing to stand on the tag is empty, the same as for ground that has no tag.
  EXPECT_EQ(CommonTool::GetTerrainTag(walker), "");
  Ground(0, "Grass");
  EXPECT_EQ(CommonTool::GetTerrainTag(walker), "Grass");
  CommonTool::SetMAP_MASK(1 << 30);
  EXPECT_EQ(CommonTool::GetTerrainTag(walker), "") << "other layers are not walked on";
  // An unknown name gives -1, which must not be used as a shift count the way the first check of
  // this test uses a layer number.
  EXPECT_EQ(LayerMask::LayerNumber("NoSuchLayer"), -1);
}

TEST_F(CommonToolTest, AttachPointsAndLayers) {
  SceneObject* model = SceneObject::Create("model");
  const auto Child = [](Transform* parent, const char* name) {
    SceneObject* child = SceneObject::Create(name);
    child->transform().SetParent(parent);
    return &child->transform();
  };
  Transform* body = Child(&model->transform(), "Body");
  Transform* deep_head = Child(body, "Head");
  Transform* arm = Child(body, "Arm");
  Transform* sfx = Child(arm, "sfx");
  // Id 2 stands for the name Head. At this point the one Head is a grandchild, so the search has
  // to go below the direct children; the Head added next is nearer and wins.
  EXPECT_EQ(CommonTool::FindChildNode(&model->transform(), 2), deep_head);
  Transform* head = Child(&model->transform(), "Head");
  EXPECT_EQ(CommonTool::FindChildNode(&model->transform(), "Head"), head) << "a direct child first";
  EXPECT_EQ(CommonTool::FindChildNode(&model->transform(), 16), sfx);
  EXPECT_EQ(CommonTool::FindChildNode(&model->transform(), 0), nullptr);
  EXPECT_EQ(CommonTool::FindChildNode(&model->transform(), 17), nullptr);
  // Each bad id leaves one record, in call order, and the successful lookups leave none.
  EXPECT_THAT(log, ElementsAre(HasSubstr("[CommonTool](FindChildNode)Invalid nodeID:[0]"),
                               HasSubstr("[CommonTool](FindChildNode)Invalid nodeID:[17]")));

  // Body and sfx are on layer 5 while Arm between them stays on 0, so the change must pass through
  // an object that does not match to reach sfx.
  body->sceneObject().SetLayer(5);
  sfx->sceneObject().SetLayer(5);
  // Changing 5 to 5 has to leave the layers as they are, or the next call would find nothing to
  // move.
  CommonTool::ChangeLayer(&model->transform(), 5, 5);
  CommonTool::ChangeLayer(&model->transform(), 5, 8);
  EXPECT_EQ(body->sceneObject().layer(), 8);
  EXPECT_EQ(sfx->sceneObject().layer(), 8);
  EXPECT_EQ(arm->sceneObject().layer(), 0);
  // Sets the whole branch from Body down, whatever layer its objects had, and leaves the model
  // above it alone.
  CommonTool::SetLayerByTransform(body, "UI");
  EXPECT_EQ(sfx->sceneObject().layer(), LayerMask::LayerNumber("UI"));
  EXPECT_EQ(model->layer(), 0);
  CommonTool::SetTransformLayerOnly(&model->transform(), 3);
  EXPECT_EQ(model->layer(), 3);
  EXPECT_EQ(head->sceneObject().layer(), 0);
}

TEST_F(CommonToolTest, TransformChores) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  b->transform().SetPosition({1, 2, 3});
  b->transform().SetEulerAngles({0, 90, 0});
  CommonTool::SetParent(a, b);
  EXPECT_EQ(a->transform().parent(), &b->transform());
  // The local position stays zero, so a jumps to b's place and does not keep its own in the world.
  EXPECT_EQ(a->transform().localPosition(), Vector3(0));

  a->transform().SetLocalScale({2, 2, 2});
  CommonTool::SetParentAndResetLocal(&a->transform(), nullptr);
  EXPECT_EQ(a->transform().localScale(), Vector3(1));
  a->transform().SetLocalPosition({4, 0, 0});
  // The local (4, 0, 0) is kept under the new parent, so the place in the world changes.
  CommonTool::SetParentAndSaveLocal(&a->transform(), &b->transform());
  EXPECT_EQ(a->transform().localPosition(), Vector3(4, 0, 0));
  CommonTool::DetachFromParent(a);
  CommonTool::DetachFromParent(nullptr);
  EXPECT_EQ(a->transform().parent(), nullptr);

  CommonTool::SetPosition(&a->transform(), 0, 0, 0);
  const Quaternion before = a->transform().rotation();
  CommonTool::LookAt(&a->transform(), {0, 10, 0});
  EXPECT_EQ(a->transform().rotation(), before) << "straight above: no turn";
  // The height of 10 is dropped from the direction, so the object turns to face +x and stays
  // level.
  CommonTool::LookAt(&a->transform(), {5, 10, 0});
  float x, y, z;
  CommonTool::GetForward(&a->transform(), x, y, z);
  EXPECT_NEAR(x, 1, 1e-5);
  EXPECT_NEAR(y, 0, 1e-5);

  // The copy appears at b's position but has no parent; the last argument decides whether it is
  // attached.
  SceneObject* copy = CommonTool::InstantiateSceneObject(a, b, 0, false);
  CommonTool::GetPosition(&copy->transform(), x, y, z);
  EXPECT_EQ(Vector3(x, y, z), Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform().parent(), nullptr);
  SceneObject* attached = CommonTool::InstantiateSceneObject(a, b, 0.5f, true);
  EXPECT_EQ(attached->transform().parent(), &b->transform());
  // A handle turns false once its object is destroyed, whereas the raw pointer would dangle.
  engine::Handle<SceneObject> doomed(attached);
  // Up to 40 frames of 0.05 s are 2 s, well beyond the delay of 0.5 s, and the loop stops as soon
  // as the object is gone.
  for (int i = 0; i < 40 && doomed; ++i) engine::World::RunFrame(0.05);
  EXPECT_FALSE(doomed) << "destroyed after its delay";

  CommonTool::AddRigidBodyForTrigger(a);
  CommonTool::AddRigidBodyForTrigger(nullptr);
  ASSERT_NE(a->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(a->GetComponent<engine::Rigidbody>()->isKinematic);

  // A missing transform counts as the largest float away, so it loses any comparison for the
  // nearest.
  EXPECT_EQ(CommonTool::GetEntitySquereDistance(nullptr, &a->transform()), 3.4028235e38f);
  EXPECT_FLOAT_EQ(CommonTool::GetEntitySquereDistance(&a->transform(), &b->transform()), 1 + 4 + 9);

  CommonTool::PlayAnimation(a, "", 0.1f, 0, 0);
  CommonTool::PlayAnimation(a, "Run", 0.1f, 0, 0);  // no animator: silent
  EXPECT_THAT(log, ElementsAre(HasSubstr("animation name null!!")));
  EXPECT_THROW(CommonTool::InputToDirection({1, 0}), Error) << "no main camera";
}

}  // namespace
}  // namespace ormo::core
