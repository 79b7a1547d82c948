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

// On disk the path starts with assets/; scripts and templates leave that folder out and begin at
// Scene/.
constexpr const char* kProfilePath = "assets/Scene/Share/PostProcessProfile/OrmoProfile.asset";

// The scene's setting and the trigger volume name the same Cave profile, and neither names
// OrmoProfile, which the script loads by itself. The numbers in a profile therefore tell which
// asset it came from.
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
  // A chunk gives back its error text, or nothing when it ran through. The assert therefore fails
  // until Main.lua has set ready, and the wait gives up after 300 steps.
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300));
  // The template is loaded first, because OnSceneCameraReady takes the profile from the scene's
  // RenderSetting. The callback stores the asset in a global, so the later chunks can see it.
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
  // The callback may come some steps after the request, so loaded is polled rather than read at
  // once.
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
  // 2.5 is the bloom of Cave; OrmoProfile has 1.2, so a stack fed from the wrong asset would fail
  // here.
  EXPECT_FLOAT_EQ(stack->profile()->bloom.settings.intensity, 2.5f) << "a copy of the scene's own";
  const auto* setting = engine::SceneObject::Find("Look")->GetComponent<RenderSetting>();
  // Equal numbers are not enough: with a shared object, a change made for the camera would reach
  // the scene's own profile.
  EXPECT_NE(stack->profile(), setting->postProcessProfile.get());
  const auto* volume = engine::SceneObject::Find("Look/Cave")->GetComponent<PostProcessChangingEffect>();
  ASSERT_NE(volume->enterPostProcessProfile.get(), nullptr);
  // 0.4 stands two levels down in the JSON, under colorGrading and basic, so this also covers
  // reading nested settings.
  EXPECT_FLOAT_EQ(volume->enterPostProcessProfile->colorGrading.settings.basic.saturation, 0.4f);
  EXPECT_EQ(client.Finish(), 0);
}

// Scripts reach a profile's effect models in place: what they switch and set is the profile's own, read back
// through the profile; settings come and go as whole copies, as the models hand them out.
TEST(ProfileInProgram, ScriptsSwitchAndSetTheModelsOfAProfile) {
  // 1.25 and 4 are exact in binary, so the Lua chunk can compare them with ==, where a value such
  // as 1.2 could differ after passing through a float.
  test::TestClient client{test::FileTree{
      {"lua/Main.lua", "ready = true"},
      {"pack.json", R"({"bundles": [{"assets": "Scene/Share/**", "bundle": "scene/share.ab"}]})"},
      {kProfilePath, R"({"bloom": {"intensity": 1.25}, "radialBlur": {"strength": 4}})"},
  }};
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300));
  ASSERT_EQ(client.Lua(R"(
    ResourceManager.Instance:LoadAssetAsync("Scene/Share/PostProcessProfile/OrmoProfile.asset", function(asset)
      profile = asset
    end, false)
  )"),
            "");
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(profile)").empty(); }, 100));
  // Models are reached in place but settings are copies, so a change counts once it is assigned
  // back. Nested settings need that twice, from the inside out: basic into grading, then grading
  // into the model. The override flag is written as m_IsOverride and read as IsOverride. The
  // asset's JSON has no waterWave, so its speed of 10 is a default.
  EXPECT_EQ(client.Lua(R"(
    assert(profile.bloom.settings.intensity == 1.25 and profile.radialBlur.settings.strength == 4)
    local blur = profile.radialBlur
    assert(rawequal(blur, profile.radialBlur), "one userdata for the model")
    assert(not blur.enabled and not blur.IsOverride)
    blur.enabled = true
    blur.m_IsOverride = true
    local settings = blur.settings
    settings.sampleDistance = 0.5
    assert(profile.radialBlur.settings.sampleDistance ~= 0.5, "a copy until it is written back")
    blur.settings = settings
    assert(profile.radialBlur.enabled and profile.radialBlur.IsOverride)
    assert(profile.radialBlur.settings.sampleDistance == 0.5)
    local grading = profile.colorGrading.settings
    local basic = grading.basic
    basic.saturation = 0.5
    grading.basic = basic
    profile.colorGrading.settings = grading
    assert(profile.colorGrading.settings.basic.saturation == 0.5)
    profile.colorGrading:Reset()
    assert(profile.colorGrading.settings.basic.saturation == 1)
    profile.waterWave.enabled = true
    assert(profile.waterWave.enabled and profile.waterWave.settings.waterWaveSpeed == 10)
  )"),
            "");
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::render
