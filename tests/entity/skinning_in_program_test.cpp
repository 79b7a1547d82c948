// Skinned parts as the program draws them: Lua inside the client turns a bone of a packed puppet and the
// vertices that it weighs move on screen; a part swapped in by ChangeBody bends with the puppet's own
// skeleton; an after-image keeps the pose it was taken in.
#include <gmock/gmock.h>

#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/camera.h"
#include "tests/support/test_client.h"

namespace ormo::entity {
namespace {

// A bar two units tall on two bones: the root at its foot and the elbow halfway up, where the bar bends.
std::string Bar(float half_width) {
  const float w = half_width;
  return fmt::format(R"({{
    "positions": [[{0}, 0, 0], [{1}, 0, 0], [{0}, 1, 0], [{1}, 1, 0], [{0}, 2, 0], [{1}, 2, 0]],
    "normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]],
    "subMeshes": [[0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3]],
    "bindPoses": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], [1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1]],
    "boneWeights": [[[0, 1]], [[0, 1]], [[0, 1]], [[0, 1]], [[1, 1]], [[1, 1]]]
  }})",
                     -w, w);
}

std::string Figure(const char* name, const char* mesh, const char* material) {
  return fmt::format(R"({{"name": "{}", "children": [
    {{"name": "B_Root", "children": [{{"name": "Elbow", "transform": {{"localPosition": [0, 1, 0]}}}}]}},
    {{"name": "Body", "components": [{{"type": "SkinnedMeshRenderer", "mesh": "{}", "materials": ["{}"],
                                      "bones": ["B_Root", "B_Root/Elbow"], "rootBone": "B_Root"}}]}}
  ]}})",
                     name, mesh, material);
}

std::string Plain(const char* colour) {
  return fmt::format(R"({{"shader": "Unlit/Color", "colors": {{"_Color": "{}"}}}})", colour);
}

test::FileTree Sources() {
  return {
      {"assets/Puppet/arm.mesh", Bar(0.1f)},
      {"assets/Puppet/sleeve.mesh", Bar(0.15f)},
      {"assets/Puppet/red.mat", Plain("#ff0000")},
      {"assets/Puppet/green.mat", Plain("#00ff00")},
      {"assets/Puppet/ghost.mat", Plain("#0000ff")},
      {"assets/Puppet/Puppet.template", Figure("Puppet", "Puppet/arm.mesh", "Puppet/red.mat")},
      {"assets/Puppet/Sleeve.template", Figure("Sleeve", "Puppet/sleeve.mesh", "Puppet/green.mat")},
      {"assets/Puppet/Ghost.template", R"({"name": "Ghost", "components": [
        {"type": "SfxBehavior"},
        {"type": "GhostShadowEffect", "ghostMaterial": "Puppet/ghost.mat", "count": 1, "fadeOutTime": 10}]})"},
      {"lua/Main.lua", R"lua(
        local eye = Engine.SceneObject("MainCamera")
        eye.tag = "MainCamera"
        local camera = eye:AddComponent(Engine.Camera)
        camera.orthographic = true
        camera.orthographicSize = 2
        camera.backgroundColor = Engine.Color(0, 0, 0, 1)
        eye.transform.position = Engine.Vector3(0, 1, -10)
        ready = true
      )lua"},
  };
}

constexpr ByteColor kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

constexpr int kSplashFrames = 40;  // until the splash has faded from over the scene

class SkinningInProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    client = std::make_unique<test::TestClient>(Sources());
    client->DrawTo(test::FreshFolder("skinning") / "last.png");
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->StepUntil([&] { return client->Lua("assert(ready)").empty(); }, 300));
    ASSERT_TRUE(client->Step(kSplashFrames));
  }
  void TearDown() override {
    EXPECT_EQ(client->Finish(), 0);
    client.reset();
  }
  void Lua(std::string_view chunk) { ASSERT_EQ(client->Lua(chunk), "") << chunk; }

  // The colour drawn over a world point in the last frame.
  static ByteColor At(float x, float y) {
    engine::Window* window = engine::Camera::window();
    const engine::Camera* camera = engine::Camera::main();
    if (!window || !window->gpu() || !camera) return {};
    const Vector3 screen = camera->WorldToScreenPoint({x, y, 0});
    window->gpu()->SetTarget(window->frame());
    return window->gpu()->ReadPixels({int(screen.x), int(screen.y), 1, 1})[0];
  }

  std::unique_ptr<test::TestClient> client;
};

TEST_F(SkinningInProgramTest, ABoneTurnedMovesWhatItWeighsAndASwappedPartAndAnAfterImageFollow) {
  Lua(R"(
    puppet = ResourceManager.Instance:LoadTemplate("Puppet/Puppet.template")
    entity = puppet:AddComponent(EntityBehavior)
    entity:InitAllComponent()
    elbow = puppet.transform:Find("B_Root/Elbow")
  )");
  ASSERT_TRUE(client->Step());
  EXPECT_EQ(At(0, 1.5f), kRed) << "the bar stands straight";
  EXPECT_EQ(At(-0.5f, 1), kBlack);

  Lua("elbow.localRotation = Engine.Quaternion.Euler(0, 0, 90)");
  ASSERT_TRUE(client->Step());
  EXPECT_EQ(At(-0.5f, 1), kRed) << "the upper half turned a quarter to the left about the elbow";
  EXPECT_EQ(At(0, 1.5f), kBlack);
  EXPECT_EQ(At(0, 0.5f), kRed) << "the lower half follows the root, which stayed";

  // The sleeve comes with a skeleton of its own, straight; it takes the puppet's bones by their names.
  Lua(R"(
    local sleeve = ResourceManager.Instance:LoadTemplate("Puppet/Sleeve.template")
    assert(entity:ChangeBody(sleeve))
    sleeve:SetActive(false)
    elbow.localRotation = Engine.Quaternion.Euler(0, 0, -90)
  )");
  ASSERT_TRUE(client->Step());
  EXPECT_EQ(At(0.5f, 1), kGreen) << "the sleeve bends to the right with the puppet's elbow";
  EXPECT_EQ(At(-0.5f, 1), kBlack);
  EXPECT_EQ(At(0, 1.5f), kBlack);

  // An after-image bakes the pose of the moment; the puppet then walks off and straightens.
  Lua(R"(
    local ghost = ResourceManager.Instance:LoadTemplate("Puppet/Ghost.template")
    ghost:GetComponent(SfxBehavior):SetGhostEffect(puppet)
  )");
  ASSERT_TRUE(client->Step());
  Lua(R"(
    puppet.transform.position = Engine.Vector3(2.5, 0, 0)
    elbow.localRotation = Engine.Quaternion.identity
  )");
  ASSERT_TRUE(client->Step());
  EXPECT_EQ(At(0.5f, 1), kBlue) << "the after-image keeps the bent arm where it was";
  EXPECT_EQ(At(0, 1.5f), kBlack);
  EXPECT_EQ(At(2.5f, 1.5f), kGreen) << "the puppet stands straight where it went";
}

}  // namespace
}  // namespace ormo::entity
