// The post-processing profile as content and scripts name it, in a running client: a render-settings object
// and a colour-grading volume packed with the profile asset carry it, the scene camera's stack gets a copy
// of the scene's profile, and scripts load the profile by its path and read it as the profile class.
#include <gmock/gmock.h>

#include "engine/render/post/post_process_stack.h"
#include "engine/scene/scene_object.h"
#include "render/scene/post_process_changing_effect.h"
#include "render/settings/render_setting.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::render {
namespace {

constexpr const char* kProfilePath = "assets/Scene/Share/PostProcessProfile/OrmoProfile.asset";

constexpr const char* kLook = R"({
  "name": "Look",
  "components": [{"type": "RenderSetting", "postProcessProfile": "Scene/Share/PostProcessProfile/Cave.asset"}],
  "children": [{"name": "Cave", "components": [
    {"type": "BoxCollider", "isTrigger": true},
    {"type": "PostProcessChangingEffect", "enterPostProcessProfile": "Scene/Share/PostProcessProfile/Cave.asset"}
  ]}]
})";

TEST(ProfileInProgram, ContentAndScriptsNameTheProfileAsset) {
  test::TestClient client{test::FileTree{
      {"lua/Main.lua", "ready = true"},
      {"pack.json", R"({"bundles": [{"assets": "Scene/Share/**", "bundle": "scene/share.ab"}]})"},
      {kProfilePath, R"({"bloom": {"intensity": 1.2}})"},
      {"assets/Scene/Share/PostProcessProfile/Cave.asset",
       R"({"bloom": {"intensity": 2.5}, "colorGrading": {"basic": {"saturation": 0.4}}})"},
      {"assets/World/Look.template", kLook},
  }};
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300));
  ASSERT_EQ(client.Lua(R"(
    look = ResourceManager.Instance:LoadTemplate("World/Look.template")
    ResourceManager.Instance:LoadAssetAsync("Scene/Share/PostProcessProfile/OrmoProfile.asset", function(asset)
      loaded = asset
    end, false)
    local eye = Engine.SceneObject("MainCamera")
    eye.tag = "MainCamera"
    camera = eye:AddComponent(Engine.Camera)
    GAME_SETTING.OnSceneCameraReady(camera)
  )"),
            "");
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(loaded)").empty(); }, 100));
  EXPECT_EQ(client.Lua(R"(
    assert(Engine.PostProcessProfile, "scripts see the class")
    assert(getmetatable(loaded) == "PostProcessProfile", "and the loaded asset is one")
  )"),
            "");
  engine::SceneObject* eye = engine::SceneObject::Find("MainCamera");
  ASSERT_NE(eye, nullptr);
  const auto* stack = eye->GetComponent<engine::PostProcessStack>();
  ASSERT_TRUE(stack && stack->profile()) << "the scene camera has a profile";
  EXPECT_FLOAT_EQ(stack->profile()->bloom.settings.intensity, 2.5f) << "a copy of the scene's own";
  const auto* setting = engine::SceneObject::Find("Look")->GetComponent<RenderSetting>();
  EXPECT_NE(stack->profile(), setting->postProcessProfile.get());
  const auto* volume = engine::SceneObject::Find("Look/Cave")->GetComponent<PostProcessChangingEffect>();
  ASSERT_NE(volume->enterPostProcessProfile.get(), nullptr);
  EXPECT_FLOAT_EQ(volume->enterPostProcessProfile->colorGrading.settings.basic.saturation, 0.4f);
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::render
