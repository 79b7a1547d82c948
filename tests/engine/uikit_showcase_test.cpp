/*
 * Renders a small UI of a picture, a title, a button and a clipped scrolling list into an
 * offscreen target and checks single pixels of the result. The helpers place a control by its top
 * left corner, read the font's bytes and paint a ring sprite. The test builds the scene and runs
 * one frame, scrolls the list and runs a second frame, and then reads the target back. The pixels
 * also go to a PNG artifact, so a failure can be looked at.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "engine/assets/font.h"
#include "engine/assets/sprite.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/scene/world.h"
#include "engine/text/system_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/layout/fit_to_content.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

constexpr int kWidth = 480, kHeight = 320;

// T has to be a component that leaves its object with a RectTransform: the component is added
// first, and the cast below it is unchecked.
template <class T>
T* Add(const char* name, Component* parent, Vector2 at, Vector2 size) {
  SceneObject* object = SceneObject::Create(name);
  T* made = object->AddComponent<T>();
  auto& rect = static_cast<RectTransform&>(object->transform());
  rect.SetParent(&parent->transform(), false);
  // Placed by its upper left corner from the parent's upper left corner, y down.
  rect.SetPlacement({0, 1}, {0, 1}, {at.x, -at.y}, size, {0, 1});
  return made;
}

// Null tells the test to skip. The CJK font only has to exist, since the bytes stored here come
// from the Latin one.
Font* LoadFont() {
  const auto path = FindSystemFont(kDefaultLatinFont);
  if (!path || !FindSystemFont(kDefaultCjkFont)) return nullptr;
  std::ifstream file(*path, std::ios::binary);
  auto* font = Asset::Make<Font>("DejaVuSans");
  // Stream buffer iterators copy raw bytes; formatted reading would drop those that look like
  // white space.
  font->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return font;
}

// A picture for the image: a ring, drawn into a texture.
Sprite* MakeBadge() {
  auto* texture = Asset::Make<Texture>("badge");
  texture->width = texture->height = 32;
  // Four bytes a pixel, 4096 in all, have to be there before SetPixel writes into them.
  texture->pixels().resize(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // With 32 pixels a side the centre falls between two pixels, at 15.5. Pixel (16, 3) is about
      // 12.5 away and lands on the ring, while (16, 16) is 0.7 away and stays transparent.
      const float d = glm::length(Vector2(x - 15.5f, y - 15.5f));
      texture->SetPixel(x, y, d < 15 && d > 9 ? ByteColor{255, 200, 40, 255} : ByteColor{0, 0, 0, 0});
    }
  auto* sprite = Asset::Make<Sprite>("badge");
  sprite->texture = texture;
  sprite->rect = {0, 0, 32, 32};
  return sprite;
}

TEST(UiKitShowcase, ASmallScreenDrawsImageTextButtonAndAScrolledList) {
  Font* font = LoadFont();
  if (!font) GTEST_SKIP() << "the machine has no Latin and CJK system fonts";
  Camera::SetWindow(&OffscreenWindow());
  GpuRenderTarget target(kWidth, kHeight);
  auto* camera = SceneObject::Create("UICamera")->AddComponent<Camera>();
  camera->orthographic = true;
  camera->targetTexture = &target;
  camera->backgroundColor = {0.08f, 0.09f, 0.12f, 1};
  auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);

  auto* badge = Add<UIImage>("Badge", canvas, {16, 16}, {64, 64});
  badge->SetSprite(MakeBadge());
  auto* title = Add<Text>("Title", canvas, {96, 16}, {368, 72});
  title->SetFont(font);
  title->SetFontSize(22);
  title->SetText("Ormo UI kit\n<color=#7fd0ff>你好，世界</color> 안녕하세요");
  auto* button = Add<UIImage>("Button", canvas, {16, 240}, {160, 56});
  button->SetColor({0.2f, 0.55f, 0.95f, 1});
  button->sceneObject().AddComponent<Button>();
  auto* label = Add<Text>("Label", button, {0, 0}, {160, 56});
  label->SetFont(font);
  label->SetFontSize(20);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetText("<b>Play</b> 开始");

  auto* view = Add<UIImage>("View", canvas, {240, 104}, {224, 200});
  view->SetColor({0.16f, 0.17f, 0.22f, 1});
  view->sceneObject().AddComponent<RectClip>();
  auto* scroll = view->sceneObject().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  // The content starts with no height and the fitter supplies it. Twelve rows of 36, eleven gaps
  // of 6 and 8 of padding at both ends come to 514, well over the view's 200, so there is
  // something to scroll.
  auto* content = Add<VerticalLayoutGroup>("Content", view, {0, 0}, {224, 0});
  content->SetSpacing(6);
  content->SetPadding({8, 8, 8, 8});
  content->setChildHeights = false;
  content->sceneObject().AddComponent<FitToContent>()->SetVerticalFit(FitToContent::FitMode::PreferredSize);
  for (int i = 0; i < 12; ++i) {
    auto* row = Add<UIImage>("Row", content, {0, 0}, {0, 36});
    row->SetColor(i % 2 ? Color{0.3f, 0.7f, 0.4f, 1} : Color{0.85f, 0.4f, 0.35f, 1});
    auto* text = Add<Text>("Text", row, {8, 6}, {190, 30});
    text->SetFont(font);
    text->SetFontSize(16);
    text->SetText(fmt::format("Item {} 항목 {}", i + 1, i + 1));
  }
  scroll->content = &content->rectTransform();
  World::RunFrame(0.02);
  scroll->SetVerticalNormalizedPosition(0.5f);  // scrolled half way down the list
  World::RunFrame(0.02);

  GpuDevice& gpu = OffscreenGpu();
  gpu.SetTarget(&target);
  const auto pixels = gpu.ReadPixels({0, 0, kWidth, kHeight});
  WritePng(ArtifactPath("uikit_showcase.png"), kWidth, kHeight, pixels);
  const auto at = [&](int x, int y_from_top) {
    // The rows are stored bottom up, so a y counted from the top is turned over: (2, 2) reads
    // index 317 * 480 + 2.
    return pixels[size_t((kHeight - 1 - y_from_top) * kWidth + x)];
  };
  // A rendered pixel outside the controls serves as the reference, which spares converting the
  // camera's float colour by hand.
  const ByteColor background = at(2, 2);
  // The 32 pixel sprite is drawn at 64, so this point, 32 across and 6 down inside the badge,
  // falls on about (16, 3) of the texture.
  EXPECT_EQ(at(48, 22), (ByteColor{255, 200, 40, 255}));  // on the ring
  EXPECT_EQ(at(48, 48), background);                      // its hole is transparent
  EXPECT_EQ(at(20, 244), ByteColor::From(button->color()));
  // The title holds glyphs: bright pixels in its first line and the CJK line below it.
  const auto bright = [&](int top, int bottom) {
    // The tag's colour has a red of 0x7f, or 127, which is below 150. In the second line the count
    // therefore comes from the text after the closing tag.
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 96; x < 464; ++x) count += at(x, y).r > 150;
    return count;
  };
  EXPECT_GT(bright(16, 42), 100);
  EXPECT_GT(bright(42, 72), 100);
  // The list is clipped to its view: nothing of it shows below the view's bottom edge.
  EXPECT_EQ(at(300, 310), background);
  // The device and the camera hold the address of the local target, so it is detached and the
  // world cleared before it goes out of scope.
  gpu.SetTarget(nullptr);
  Camera::SetWindow(nullptr);
  World::Clear();
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::engine
