// PublicFunction's camera capture and shader helpers, drawn on an offscreen graphics context.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/assets/material.h"
#include "engine/device/application.h"
#include "engine/device/window.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "render/post/mrt_support.h"
#include "script/binding/machine.h"
#include "script/binding/value.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

class PublicFunctionCaptureTest : public test::LuaTest {
 protected:
  void TearDown() override {
    engine::Camera::SetWindow(nullptr);
    test::LuaTest::TearDown();
  }
  // One offscreen context for the program, kept to its end: closing it would unload the graphics driver,
  // which keeps memory of its own to the end.
  static void Draw() {
    static engine::Window* const window =
        engine::Window::Open({.title = "capture", .width = 64, .height = 64, .headless = true}).release();
    engine::Camera::SetWindow(window);
  }
};

// A camera that clears to red, and a capture of a 20 x 20 rectangle from (10, 5): the target is only 20 x 20,
// so the part of the rectangle past it stays black.
constexpr const char* kCapture = R"(
  local eye = Engine.SceneObject("eye")
  camera = eye:AddComponent(Engine.Camera)
  camera.clearFlags = 2
  camera.backgroundColor = Engine.Color(1, 0, 0, 1)
  picture = PublicFunction.CaptureCamera(camera, Engine.Rect(10, 5, 20, 20), path)
  assert(picture.width == 20 and picture.height == 20)
  assert(PublicFunction.CaptureCamera(nil, Engine.Rect(0, 0, 4, 4), path) == nil)
)";

TEST_F(PublicFunctionCaptureTest, ACaptureReadsOnlyWhatLiesOnItsTarget) {
  Draw();
  const std::filesystem::path file = test::FreshFolder("capture") / "eye.png";
  ASSERT_EQ(Fails("path = '" + file.string() + "'"), "");
  ASSERT_EQ(Fails(kCapture), "");
  EXPECT_EQ(Fails(R"(
    local function is(x, y, r)
      local c = picture:GetPixel(x, y)
      return c.r == r and c.g == 0 and c.b == 0 and c.a == 255
    end
    assert(is(0, 0, 255) and is(9, 14, 255), "on the target: red")
    assert(is(10, 0, 0) and is(0, 15, 0) and is(19, 19, 0), "past the target: black")
    assert(camera.enabled)
  )"),
            "");
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// A rectangle beyond the largest target the device draws is refused before anything draws; numbers past an
// integer's range are converted without wrapping round.
TEST_F(PublicFunctionCaptureTest, ACaptureLargerThanTheDeviceDrawsIsRefused) {
  Draw();
  const std::filesystem::path file = test::FreshFolder("capture-large") / "eye.png";
  ASSERT_EQ(
      Fails("path = '" + file.string() + "'; eye = Engine.SceneObject('eye'):AddComponent(Engine.Camera)"),
      "");
  for (const char* rect : {"0, 0, 20000, 20000", "0, 0, 1e30, 4", "0, 0, 4, 2^31", "-2^31, 2^40, 2^31, 8"})
    EXPECT_THAT(Fails(std::string("PublicFunction.CaptureCamera(eye, Engine.Rect(") + rect + "), path)"),
                ::testing::HasSubstr("larger than this device draws"))
        << rect;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Fails(R"(
    local picture = PublicFunction.CaptureCamera(eye, Engine.Rect(2^31, -2^31, 0/0, 4), path)
    assert(picture.width == 1 and picture.height == 4)
  )"),
            "");
}

TEST_F(PublicFunctionCaptureTest, WithoutAGraphicsContextThePictureIsBlackAndGoesBesideTheScreenshots) {
  const std::filesystem::path data = test::FreshFolder("capture-data");
  engine::Application::SetPaths(data.string(), data.string());
  ASSERT_EQ(Fails("path = ''"), "");
  ASSERT_EQ(Fails(kCapture), "");
  EXPECT_EQ(Fails("local c = picture:GetPixel(3, 3) assert(c.r == 0 and c.a == 255)"), "");
  ASSERT_TRUE(std::filesystem::is_directory(data / "ScreenShot"));
  EXPECT_FALSE(std::filesystem::is_empty(data / "ScreenShot")) << "the default path joins folder and name";
}

// The main camera drawing into the two targets of the multi-target support draws into them again after a
// capture; another camera's capture leaves the main camera's targets as they are.
TEST_F(PublicFunctionCaptureTest, ACaptureOfTheMainCameraRebindsItsTwoTargets) {
  Draw();
  const std::filesystem::path file = test::FreshFolder("capture-mrt") / "main.png";
  ASSERT_EQ(Fails("path = '" + file.string() + "'"), "");
  auto* main = engine::SceneObject::Create("MainCamera")->AddComponent<engine::Camera>();
  main->sceneObject().SetTag("MainCamera");
  main->sceneObject().AddComponent<render::MrtSupport>();
  ASSERT_EQ(main->targetBuffers().size(), 2u);
  script::PushObject(machine->state(), main);
  lua_setglobal(machine->state(), "main");
  main->SetTargetBuffers({}, nullptr);
  ASSERT_EQ(Fails("PublicFunction.CaptureCamera(Engine.SceneObject('other'):AddComponent(Engine.Camera), "
                  "Engine.Rect(0, 0, 8, 8), path)"),
            "");
  EXPECT_TRUE(main->targetBuffers().empty());
  ASSERT_EQ(Fails("PublicFunction.CaptureCamera(main, Engine.Rect(0, 0, 8, 8), path)"), "");
  EXPECT_EQ(main->targetBuffers().size(), 2u);
}

TEST_F(PublicFunctionCaptureTest, ShadersAndTheMaskOffsetOfARenderersOwnMaterial) {
  auto* shared = engine::Asset::Make<engine::Material>("shared");
  LuaValue<engine::Material*>::Push(machine->state(), shared);
  lua_setglobal(machine->state(), "shared");
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    assert(P.FindShader("UI/Default") ~= nil and P.FindShader("No/Such/Shader") == nil)
    local root = Engine.SceneObject("root")
    local child = Engine.SceneObject("mask")
    child.transform:SetParent(root.transform)
    local look = child:AddComponent(Engine.MeshRenderer)
    look.sharedMaterial = shared
    P.SetShaderMaskProperty(root.transform, "mask", Engine.Vector2(0.25, 0.5))
    local offset = look.material:GetTextureOffset("_Mask")
    assert(offset.x == 0.25 and offset.y == 0.5)
    assert(shared:GetTextureOffset("_Mask").x == 0, "the shared material is left alone")
    P.SetShaderMaskProperty(root.transform, "", Engine.Vector2(1, 1))  -- the root has no renderer
    P.SetShaderMaskProperty(nil, "mask", Engine.Vector2(1, 1))
  )"),
            "");
}

}  // namespace
}  // namespace ormo::script
