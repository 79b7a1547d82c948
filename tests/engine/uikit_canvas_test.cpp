#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "engine/assets/texture.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/text/system_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

using Stencil = CanvasDrawState::Stencil;

// Moves every vertex right by `shift`; counts its calls, enabled or not.
class ShiftEffect : public MeshEffect {
 public:
  float shift = 0;
  int calls = 0;
  void ModifyMesh(MeshBuilder& mesh) override {
    ++calls;
    for (UIVertex& v : mesh.vertices()) v.position.x += shift;
  }
  static void Describe(auto& type) {
    type.Named("ShiftEffect");
    type.Base(of<MeshEffect>);
  }
};

class CountingText : public Text {
 public:
  int dirtied = 0;
  void SetVerticesDirty() override {
    ++dirtied;
    Text::SetVerticesDirty();
  }
  static void Describe(auto& type) {
    type.Named("CountingText");
    type.Base(of<Text>);
  }
};

class CanvasTest : public testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(400, 300); }
  void TearDown() override {
    Camera::SetWindow(nullptr);
    World::Clear();
    ResetGlobals();
  }
  static Canvas* MakeCanvas() {
    SceneObject* object = SceneObject::Create("Canvas");
    return object->AddComponent<Canvas>();
  }
  template <class T>
  static T* Make(const char* name, Component* parent, Rect place) {
    SceneObject* object = SceneObject::Create(name);
    T* made = object->AddComponent<T>();
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetParent(&parent->transform(), false);
    // Placed by its lower left corner from the parent's lower left corner.
    rect.SetPlacement({0, 0}, {0, 0}, place.min(), place.size(), {0, 0});
    return made;
  }
  static void Frame() { World::RunFrame(0.02); }
};

TEST_F(CanvasTest, ScalersMatchTheReferenceResolutionInLogScale) {
  struct Case {
    Vector2 screen;
    CanvasScaler::ScreenMatchMode mode;
    float match, scale;
  };
  using Mode = CanvasScaler::ScreenMatchMode;
  for (const Case& c :
       {Case{{1334, 750}, Mode::MatchWidthOrHeight, 0, 1}, Case{{2668, 750}, Mode::MatchWidthOrHeight, 0, 2},
        Case{{2668, 750}, Mode::MatchWidthOrHeight, 1, 1},
        Case{{2668, 750}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
        Case{{2668, 750}, Mode::Expand, 0, 1}, Case{{2668, 750}, Mode::Shrink, 0, 2}}) {
    CanvasScaler scaler;
    scaler.scaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.designResolution = {1334, 750};
    scaler.screenMatchMode = c.mode;
    scaler.widthOrHeightMatch = c.match;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(c.screen), c.scale) << c.screen.x << " " << c.match;
  }
  // Laid over the screen, the root canvas covers it in canvas units.
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->sceneObject().AddComponent<CanvasScaler>();
  scaler->scaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->designResolution = {800, 600};
  Frame();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->rectTransform().rect().size(), Vector2(800, 600));
  EXPECT_TRUE(Approximately(canvas->rectTransform().GetWorldCorners()[2], {400, 300, 0}));
}

TEST_F(CanvasTest, ImagesOfOneTextureAreOneBatchAndAnUnchangedCanvasGathersNothing) {
  Canvas* canvas = MakeCanvas();
  auto* atlas = Asset::Make<Texture>("atlas");
  atlas->width = atlas->height = 4;
  atlas->pixels().assign(64, 255);
  auto* icon = Asset::Make<Sprite>("icon");
  icon->texture = atlas;
  icon->rect = {0, 0, 2, 2};
  std::vector<UIImage*> images;
  for (int i = 0; i < 500; ++i) {
    images.push_back(Make<UIImage>("icon", canvas, {float(i % 20) * 10, float(i / 20) * 10, 8, 8}));
    images.back()->SetSprite(icon);
  }
  auto* other = Make<UIImage>("plain", canvas, {0, 0, 5, 5});
  other->SetColor({1, 0, 0, 1});
  Frame();
  ASSERT_EQ(canvas->units().size(), 2u);
  EXPECT_EQ(canvas->units()[0].index_count, 500 * 6);
  EXPECT_EQ(canvas->units()[0].texture.texture, atlas->id());
  // The first icon's quad, in the canvas's space (its origin at the centre of the screen).
  EXPECT_EQ(canvas->vertices()[0].position, Vector3(-200, -142, 0));  // upper left comes first
  EXPECT_EQ(canvas->vertices()[0].uv0, Vector2(0, 0.5f));
  const int gathered = canvas->gatherCount();
  Frame();
  Frame();
  EXPECT_EQ(canvas->gatherCount(), gathered);
  images[7]->rectTransform().SetAnchoredPosition({1, 1});
  Frame();
  EXPECT_EQ(canvas->gatherCount(), gathered + 1);
  EXPECT_EQ(canvas->vertices()[7 * 4 + 3].position, Vector3(-199, -149, 0));

  // A mesh rebuilt with as many vertices is written over in place; one that changes its shape gathers.
  images[3]->SetColor({0, 1, 0, 1});
  Frame();
  EXPECT_EQ(canvas->gatherCount(), gathered + 1);
  EXPECT_EQ(canvas->vertices()[3 * 4].color, (ByteColor{0, 255, 0, 255}));
  EXPECT_EQ(canvas->vertices()[2 * 4].color, (ByteColor{255, 255, 255, 255}));
  images[3]->SetType(UIImage::Type::Filled);
  images[3]->SetFillAmount(0);  // nothing left to draw
  Frame();
  EXPECT_EQ(canvas->gatherCount(), gathered + 2);
  EXPECT_EQ(canvas->units()[0].index_count, 499 * 6);
}

TEST_F(CanvasTest, MasksWriteTheStencilAroundTheirChildrenAndRectClipsClipAndCull) {
  Canvas* canvas = MakeCanvas();
  auto* shape = Make<UIImage>("mask", canvas, {0, 0, 100, 100});
  shape->sceneObject().AddComponent<Mask>()->SetDrawMask(false);
  auto* inside = Make<UIImage>("inside", shape, {10, 10, 10, 10});
  auto* clip = Make<UIImage>("clip", canvas, {200, 0, 50, 50});
  clip->sceneObject().AddComponent<RectClip>();
  Make<UIImage>("seen", clip, {0, 0, 20, 20});
  Make<UIImage>("outside", clip, {100, 100, 20, 20});
  (void)inside;
  Frame();
  std::vector<std::pair<Stencil, int>> steps;
  for (const auto& unit : canvas->units()) steps.emplace_back(unit.stencil_op, unit.stencil_depth);
  EXPECT_THAT(steps, testing::ElementsAre(std::pair(Stencil::WriteMask, 0), std::pair(Stencil::None, 1),
                                          std::pair(Stencil::ClearMask, 0), std::pair(Stencil::None, 0)));
  // The clipping image and the child inside it share a batch with the clip rectangle; the child outside
  // is left out.
  const Canvas::Unit& last = canvas->units().back();
  ASSERT_TRUE(last.clip.has_value());
  EXPECT_EQ(*last.clip, (Rect{0, -150, 50, 50}));
  EXPECT_EQ(last.index_count, 12);
}

TEST_F(CanvasTest, GroupsAndRenderersTintWithoutTouchingTheGraphicsColour) {
  Canvas* canvas = MakeCanvas();
  auto* panel = Make<UIImage>("panel", canvas, {0, 0, 10, 10});
  auto* group = panel->sceneObject().AddComponent<CanvasGroup>();
  auto* child = Make<UIImage>("child", panel, {0, 0, 10, 10});
  child->SetColor({1, 1, 1, 1});
  group->SetAlpha(0.5f);
  child->canvasRenderer().SetAlpha(0.5f);
  Frame();
  EXPECT_EQ(canvas->vertices()[0].color.a, 128);
  EXPECT_EQ(canvas->vertices()[4].color.a, 64);
  EXPECT_EQ(child->color().a, 1);
  EXPECT_EQ(child->canvasRenderer().GetAlpha(), 0.5f);
  EXPECT_TRUE(CanvasGroup::InteractableAt(child->sceneObject()));
  group->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::InteractableAt(child->sceneObject()));
}

TEST_F(CanvasTest, MeshEffectsRewriteTheMeshWhetherOrNotTheyAreEnabled) {
  Canvas* canvas = MakeCanvas();
  auto* image = Make<UIImage>("image", canvas, {0, 0, 10, 10});
  auto* effect = image->sceneObject().AddComponent<ShiftEffect>();
  effect->shift = 5;
  Frame();
  EXPECT_EQ(image->mesh().vertices()[3].position.x, 5);
  effect->SetEnabled(false);
  Frame();
  EXPECT_GE(effect->calls, 2);
  EXPECT_EQ(image->mesh().vertices()[3].position.x, 5);
}

TEST_F(CanvasTest, TextsHaveOneQuadPerUnitAndMarkThemselvesDirtyOnlyOnChange) {
  Canvas* canvas = MakeCanvas();
  auto* text = Make<CountingText>("text", canvas, {0, 0, 200, 40});
  text->SetText("a<b>b</b>");
  Frame();
  EXPECT_EQ(text->mesh().vertices().size(), 9u * 4);
  const int before = text->dirtied;
  text->SetText("a<b>b</b>");
  EXPECT_EQ(text->dirtied, before);
  text->SetText("ab");
  EXPECT_EQ(text->dirtied, before + 1);
  // Without a font: fixed metrics, nothing drawn but the layout sizes are there.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 14);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 14);
}

// Restarts unload the font assets and load them again: the glyphs of each one that went are dropped.
TEST_F(CanvasTest, TheGlyphsOfAnUnloadedFontGoWithIt) {
  const auto path = FindSystemFont(kDefaultLatinFont);
  if (!path) GTEST_SKIP() << "no system font";
  std::ifstream file(*path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Canvas* canvas = MakeCanvas();
  auto* text = Make<Text>("text", canvas, {0, 0, 200, 40});
  text->SetText("ab");
  const size_t before = Text::GlyphFontCount();
  for (int load = 0; load < 20; ++load) {
    auto* font = Asset::Make<Font>("font");
    font->bytes = bytes;
    text->SetFont(font);
    Frame();
    ASSERT_EQ(text->mesh().vertices().size(), 2u * 4);
    Asset::Unload(font);
    Frame();
    // what else the restart loads takes the font's place in the object table
    Asset::Make<Texture>("spacer");
  }
  EXPECT_LE(Text::GlyphFontCount(), before + 1);
}

// A label that changes to characters its font has not drawn yet ("T: 11" to "T: 29": as many quads,
// so the batch keeps its draws) shows them in the very frame: the atlas's new glyphs reach the GPU first.
TEST_F(CanvasTest, GlyphsAddedToTheAtlasInAFrameAreDrawnInThatFrame) {
  const auto path = FindSystemFont(kDefaultLatinFont);
  if (!path) GTEST_SKIP() << "no system font";
  std::ifstream file(*path, std::ios::binary);
  auto* font = Asset::Make<Font>("font");
  font->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  Screen::SetSize(64, 64);
  Camera::SetWindow(&OffscreenWindow());
  auto* text = Make<Text>("label", MakeCanvas(), {0, 0, 64, 64});
  text->SetFont(font);
  text->SetFontSize(20);
  text->SetColor({1, 1, 1, 1});
  GpuDevice& gpu = OffscreenGpu();
  // Lit pixels right of the colon, where the digits are.
  const auto digitInk = [&] {
    gpu.SetTarget(OffscreenWindow().frame());
    int lit = 0;
    for (const ByteColor& pixel : gpu.ReadPixels({27, 0, 37, 64})) lit += pixel.r > 128;
    return lit;
  };
  text->SetText("T: 11");
  Frame();
  const int ones = digitInk();
  ASSERT_GT(ones, 20);
  text->SetText("T: 29");
  Frame();
  const int twoNine = digitInk();
  EXPECT_GT(twoNine, ones) << "the new digits are missing from the frame";
  // Drawn again, the same label shows the same pixels.
  Frame();
  EXPECT_EQ(digitInk(), twoNine);
}

TEST_F(CanvasTest, OverlayCanvasesDrawOverTheFrameInOrder) {
  Screen::SetSize(64, 64);
  Camera::SetWindow(&OffscreenWindow());
  Canvas* back = MakeCanvas();
  Canvas* front = MakeCanvas();
  front->SetSortingOrder(1);
  auto* red = Make<UIImage>("red", back, {0, 0, 32, 32});
  red->SetColor({1, 0, 0, 1});
  Make<UIImage>("blue", front, {16, 16, 32, 32})->SetColor({0, 0, 1, 1});
  auto* masked = Make<UIImage>("mask", back, {50, 50, 10, 10});
  masked->sceneObject().AddComponent<Mask>()->SetDrawMask(false);
  Make<UIImage>("green", masked, {-10, -10, 30, 30})->SetColor({0, 1, 0, 1});
  Frame();
  GpuDevice& gpu = OffscreenGpu();
  gpu.SetTarget(OffscreenWindow().frame());
  const auto at = [&](int x, int y) { return gpu.ReadPixels({x, y, 1, 1})[0]; };
  EXPECT_EQ(at(8, 8), (ByteColor{255, 0, 0, 255}));
  EXPECT_EQ(at(24, 24), (ByteColor{0, 0, 255, 255}));  // the later canvas on top
  EXPECT_EQ(at(55, 55), (ByteColor{0, 255, 0, 255}));  // inside the mask
  EXPECT_EQ(at(45, 45), (ByteColor{0, 0, 255, 255}));
  EXPECT_EQ(at(58, 44), (ByteColor{0, 0, 0, 255}));  // the green child outside its mask is cut off
  red->SetColor({1, 1, 0, 1});                       // written in place, and drawn so
  Frame();
  gpu.SetTarget(OffscreenWindow().frame());
  EXPECT_EQ(at(8, 8), (ByteColor{255, 255, 0, 255}));
}

}  // namespace
}  // namespace ormo::engine
