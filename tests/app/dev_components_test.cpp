// The development helpers: icon sorting from Lua, the content classifier, the colour reader, the JPEG
// export and the rebuild tracer.
#include <gmock/gmock.h>

#include <filesystem>

#include "app/dev/box_collider_drawer.h"
#include "app/dev/editor_color.h"
#include "app/dev/export_jpg.h"
#include "app/dev/resources_util.h"
#include "app/dev/test_play_hurt_effect.h"
#include "app/dev/test_run_ui.h"
#include "app/dev/ui_rebuild_tracker.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"
#include "ui/floating/animation_text_curve.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;

// Points the application's package and data paths at fresh folders, so that components which write
// files do so there. The package path is kept because the tests place input under it and look for
// output in it.
class DevComponentsTest : public test::LuaTest {
 protected:
  void SetUp() override {
    package = test::FreshFolder("dev_package");
    engine::Application::SetPaths(package.string(), test::FreshFolder("dev_data").string());
  }
  fs::path package;
};

TEST_F(DevComponentsTest, IconsGoToTheirClassOrCostumeFolders) {
  test::WriteTree(
      package / "Icons",
      {{"sword.png", "s"}, {"sword.png.meta", "m"}, {"bow.png", "b"}, {"axe.png", "a"}, {"hat.png", "h"}});
  // Pieces are separated by '#', so "2,axe" is a single piece and the axe stays where it is. With
  // the flag false the text is a bare icon name, and the last argument becomes part of the folder
  // name: 7 gives Fashion7.
  ASSERT_EQ(Fails(R"(
    FileUtil.ClassifyIcon("1,sword#8,bow#16", "/Icons/", true, 0)
    FileUtil.ClassifyIcon("2,axe", "/Icons/", true, 0)
    FileUtil.ClassifyIcon("hat", "/Icons/", false, 7)
  )"),
            "");
  const fs::path icons = package / "Icons";
  EXPECT_TRUE(fs::exists(icons / "Zs/sword.png"));
  // The .meta file has to travel with its image; the call names only the icon, so the helper moves
  // the companion by itself.
  EXPECT_TRUE(fs::exists(icons / "Zs/sword.png.meta"));
  EXPECT_TRUE(fs::exists(icons / "Yj/bow.png"));
  EXPECT_TRUE(fs::exists(icons / "axe.png")) << "a single piece moves nothing";
  EXPECT_TRUE(fs::exists(icons / "Fashion7/hat.png"));
  EXPECT_FALSE(fs::exists(icons / "sword.png"));

  // Each failing text has a second piece, because a single piece would return without moving
  // anything and never reach the number check. Text that is no number and a number without a
  // folder, such as 0 or 256, give different errors.
  EXPECT_THAT(Fails(R"(FileUtil.ClassifyIcon("x,axe#2,bow", "/Icons/", true, 0))"),
              testing::HasSubstr("is no number"));
  EXPECT_THAT(Fails(R"(FileUtil.ClassifyIcon("256,axe#2,bow", "/Icons/", true, 0))"),
              testing::HasSubstr("has no class folder"));
  EXPECT_THAT(Fails(R"(FileUtil.ClassifyIcon("0,axe#2,bow", "/Icons/", true, 0))"),
              testing::HasSubstr("has no class folder"));
}

// The table covers upper-case extensions, known extensions in several folders, and endings that
// have no kind. In "dir.v2/noext" the only dot belongs to the folder, so it must not be taken for
// the start of an extension.
TEST(ResourcesUtil, KindsFollowTheLowerCasedExtension) {
  const struct {
    const char* path;
    ResourceType kind;
  } cases[] = {{"UI/a.PNG", ResourceType::texture},
               {"b.psd", ResourceType::texture},
               {"f/c.TTF", ResourceType::font},
               {"s.ogg", ResourceType::audio},
               {"x.shader", ResourceType::shader},
               {"m.mat", ResourceType::material},
               {"a.controller", ResourceType::controller},
               {"h.FBX", ResourceType::fbx},
               {"t.template", ResourceType::template_},
               {"c.scene", ResourceType::scene},
               {"main.lua", ResourceType::script},
               {"walk.anim", ResourceType::none},
               {"intro.mp4", ResourceType::none},
               {"dir.v2/noext", ResourceType::none}};
  for (const auto& c : cases) EXPECT_EQ(ResourcesUtil::GetResourceType(c.path), c.kind) << c.path;
}

TEST(EditorColorHelper, ReadsRedGreenBlueAlphaFromHighToLow) {
  const Color red = EditorColorHelper::HexColor(0xFF000080);
  // The bytes of 0xFF000080 are FF, 00, 00 and 80: red 255 / 255 = 1, green and blue 0, alpha 128
  // / 255. Reading the alpha from the high byte instead would give an opaque colour with a blue
  // part.
  EXPECT_EQ(red, (Color{1, 0, 0, 128 / 255.f}));
  EXPECT_EQ(EditorColorHelper::HexColor(0xFFD700FF), EditorColor::gold);
}

TEST_F(DevComponentsTest, ExportWritesAJpegAtTheEndOfTheFirstFrame) {
  engine::SceneObject::Create("Exporter")->AddComponent<ExportJPG>();
  const fs::path file = package / "ExportAssets/MapExport/Test.jpg";
  engine::World::RunFrame(0.02);
  ASSERT_TRUE(fs::exists(file));
  const std::string bytes = test::ReadFile(file.string());
  // Decoding the bytes checks that the file is a complete picture and not merely present; the size
  // is then taken from the decoded image.
  const auto image = engine::DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 200);
  EXPECT_EQ(image->height, 200);
}

TEST_F(DevComponentsTest, TheTrackerNamesEachGraphicWaitingForItsMesh) {
  std::vector<std::string> lines;
  const int listener =
      engine::Log::AddListener([&](const engine::LogRecord& record) { lines.emplace_back(record.text); });
  engine::Log::SetEnabled(false);
  engine::SceneObject* canvas = engine::SceneObject::Create("HUD");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* label = engine::SceneObject::Create("Label");
  label->transform().SetParent(&canvas->transform(), false);
  auto* text = label->AddComponent<engine::Text>();
  // The new label needs its first mesh, and this frame builds it before the tracker exists.
  // Without it the quiet frame below would report the label although nothing had changed.
  engine::World::RunFrame(0.02);
  engine::SceneObject::Create("Tracker")->AddComponent<UIRebuildTracker>();
  lines.clear();
  engine::World::RunFrame(0.02);
  EXPECT_THAT(lines, testing::Not(testing::Contains(testing::HasSubstr("网格重建")))) << "nothing changed";
  text->SetText("changed");
  engine::World::RunFrame(0.02);
  // The line names the graphic first and then the canvas whose mesh is rebuilt. It can appear only
  // if the tracker looks before the canvas has dealt with the changed text in that same frame.
  EXPECT_THAT(lines, testing::Contains("Label引起HUD网格重建"));
  // The listener writes to a local vector by reference, so it must be gone before the test
  // returns.
  engine::Log::RemoveListener(listener);
  engine::Log::SetEnabled(true);
}

TEST_F(DevComponentsTest, ThePoseViewerFitsItsCanvasAndStepsThroughThePoses) {
  // The two ratios differ by less than a thousandth, which pins the comparison closely: 1920 x
  // 1080 still gives 0, while 2340 / 1080 = 2.1667 is clearly wider and gives 1.
  EXPECT_EQ(TestRunUI::MatchFor(1920, 1080), 0) << "1.7778 is no wider than 1334 / 750 = 1.7787";
  EXPECT_EQ(TestRunUI::MatchFor(2340, 1080), 1);

  // The screen size, camera and canvas are all in place before the viewer is added, because its
  // results are checked straight after AddComponent with no frame run. The canvas starts with
  // sorting order 5 so that the reset to 0 can be seen.
  engine::Screen::SetSize(2340, 1080);
  engine::SceneObject* eye = engine::SceneObject::Create("MainCamera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<engine::Camera>();
  engine::SceneObject* ui = engine::SceneObject::Create("UI");
  auto* canvas = ui->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(5);
  auto* scaler = ui->AddComponent<engine::CanvasScaler>();
  auto* viewer = engine::SceneObject::Create("Viewer")->AddComponent<TestRunUI>();
  EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::ScreenSpaceCamera) << "the scene's first canvas";
  EXPECT_EQ(canvas->GetWorldCamera(), camera);
  EXPECT_EQ(canvas->sortingOrder(), 0);
  EXPECT_EQ(scaler->widthOrHeightMatch, 1);

  std::vector<int> poses;
  engine::Input::InjectMousePosition({60, 1080 - 60});
  // A click needs a frame with the button down and another with it up; without the second, the
  // next press would not be a new one. Five clicks go through 2, 3, 4 and 5 and wrap round to 1.
  for (int click = 0; click < 5; ++click) {
    engine::Input::InjectMouseButton(0, true);
    engine::World::RunFrame(0.02);
    engine::Input::InjectMouseButton(0, false);
    engine::World::RunFrame(0.02);
    poses.push_back(viewer->index);
  }
  EXPECT_THAT(poses, testing::ElementsAre(2, 3, 4, 5, 1));
}

TEST_F(DevComponentsTest, TheBoxDrawerOutlinesItsColliderInTheCamerasPicture) {
  // One offscreen picture for the whole program: the graphics driver stays loaded to its end.
  static engine::Window* const window =
      engine::Window::Open({.title = "box", .width = 64, .height = 64, .headless = true}).release();
  engine::Camera::SetWindow(window);
  auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->backgroundColor = kBlack;
  engine::SceneObject* box = engine::SceneObject::Create("Box");
  box->transform().SetPosition({0, 0, 5});
  auto* collider = box->AddComponent<engine::BoxCollider>();
  // Centred at z = 5 with size 2, the box has its sides at x and y = -1 and 1, its front at z = 4
  // and its back at z = 6. The points tested below lie on these edges.
  collider->SetSize({2, 2, 2});
  auto* drawer = box->AddComponent<BoxColliderDrawer>();
  drawer->color = EditorColor::red;
  engine::World::RunFrame(0.02);

  ASSERT_NE(drawer->lineMat.get(), nullptr);
  EXPECT_EQ(drawer->lineMat->shader->name(), "Unlit/Color") << "the editor's shader is not in the content";
  EXPECT_EQ(drawer->mCollider.get(), collider);
  // Projects a world point and looks for pure red in the 3 x 3 pixels around it, since a thin line
  // may be rounded to a neighbouring pixel. The black background leaves the outline as the only
  // source of red.
  const auto red_near = [&](const Vector3& world) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    window->gpu()->SetTarget(window->frame());
    const int x = int(screen.x), y = int(screen.y);
    for (const ByteColor& pixel : window->gpu()->ReadPixels({x - 1, y - 1, 3, 3}))
      if (pixel == ByteColor{255, 0, 0, 255}) return true;
    return false;
  };
  EXPECT_TRUE(red_near({0, 1, 4})) << "the front top edge";
  EXPECT_TRUE(red_near({-1, -0.5f, 4})) << "the front left edge";
  EXPECT_TRUE(red_near({0.5f, -1, 6})) << "the back bottom edge";
  EXPECT_FALSE(red_near({0.3f, 0.2f, 4})) << "no face is filled";

  // The pointer is taken while the drawer still exists, because destroying the box destroys the
  // drawer that holds it.
  engine::Material* material = drawer->lineMat.get();
  engine::DestroyImmediate(box);
  EXPECT_TRUE(material->destroyed()) << "the drawer's own material goes with it";
  engine::World::RunFrame(0.02);
  // The camera's window is static state and this window is never freed, so later tests would go on
  // drawing into it if it were not taken away.
  engine::Camera::SetWindow(nullptr);
}

TEST_F(DevComponentsTest, TheHurtTextTestFollowsItsPathAndFadesNoLowerThanAHundredth) {
  engine::SceneObject* paths = engine::SceneObject::Create("Paths");
  auto* list = paths->AddComponent<ui::AnimationTextCurveList>();
  ui::AnimationTextCurve& path = list->curves.emplace_back();
  // The curves run from 0 to 1 and the path lasts 2 seconds, so elapsed time is divided by 2
  // before they are read. After one second t = 0.5, giving x = 5, y = 2, scale 2 and an alpha of
  // 0, which is raised to 0.01.
  path.time = 2;
  path.posX = engine::AnimationCurve::Linear(0, 0, 1, 10);
  path.posY = engine::AnimationCurve::Linear(0, 0, 1, 4);
  path.scale = engine::AnimationCurve::Linear(0, 1, 1, 3);
  path.alpha = engine::AnimationCurve::Linear(0, 1, 1, -1);

  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* label = engine::SceneObject::Create("Hurt");
  label->transform().SetParent(&canvas->transform(), false);
  label->transform().SetLocalPosition({5, 5, 5});
  auto* text = label->AddComponent<engine::Text>();
  // The object is inactive while the effect is added, so that the effect does not start before its
  // curve list is set. Activating the object afterwards starts it, and the position (5, 5, 5) is
  // then set back to zero.
  label->SetActive(false);
  auto* effect = label->AddComponent<TestPlayHurtEffect>();
  effect->m_CurveList = list;
  label->SetActive(true);
  EXPECT_EQ(label->transform().localPosition(), Vector3(0)) << "set back when it starts";
  const double start = engine::Time::time();

  for (int frame = 0; frame < 3; ++frame) {
    engine::World::RunFrame(0.5);
    // The expected values come from the engine's own clock and not from the frame count. Capping t
    // at 1 states that the label holds its last pose once the path has run out.
    const float t = float(engine::Time::time() - start) / 2;
    EXPECT_NEAR(label->transform().localPosition().x, std::min(t, 1.f) * 10, 1e-4f) << frame;
    EXPECT_NEAR(label->transform().localPosition().y, std::min(t, 1.f) * 4, 1e-4f) << frame;
    EXPECT_NEAR(label->transform().localScale().z, 1 + std::min(t, 1.f) * 2, 1e-4f) << frame;
    EXPECT_NEAR(text->color().a, std::max(1 - 2 * std::min(t, 1.f), 0.01f), 1e-4f) << frame;
  }
  EXPECT_TRUE(effect->enabled()) << "nothing ends the motion";

  // The list has one curve, so 0 is its only valid index. The index is looked up when the effect
  // is enabled, hence the switch off and on, after which the effect turns itself off.
  effect->m_curIndex = 1;  // no such path
  effect->SetEnabled(false);
  effect->SetEnabled(true);
  EXPECT_FALSE(effect->enabled());
}

TEST(BoxColliderDrawer, CornersFollowTheCentreSizeAndTheNodesPose) {
  engine::SceneObject* object = engine::SceneObject::Create("Box");
  object->transform().SetPosition({1, 2, 3});
  object->transform().SetLocalScale(Vector3(2));
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->SetCenter({0, 1, 0});
  box->SetSize({2, 4, 6});
  // A corner is centre plus or minus half the size, then scaled, then moved. Corner 0 is (0, 1, 0)
  // - (1, 2, 3) = (-1, -1, -3), doubled to (-2, -2, -6), plus (1, 2, 3) = (-1, 0, -3). The fixed
  // indices matter too: 0 and 2 are opposite corners of the bottom, and 6 lies straight above 2.
  const std::array<Vector3, 8> corners = BoxColliderDrawer::WorldCorners(*box);
  EXPECT_EQ(corners[0], Vector3(-1, 0, -3));
  EXPECT_EQ(corners[2], Vector3(3, 0, 9));
  EXPECT_EQ(corners[6], Vector3(3, 8, 9));
  EXPECT_EQ(corners[7], Vector3(-1, 8, 9));
  // This test has no fixture to tidy up after it, so it clears the world and the globals itself.
  engine::World::Clear();
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::app
