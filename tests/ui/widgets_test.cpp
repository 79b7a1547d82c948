// The small UI components: the sliced image that fills from the left with its caps kept, backgrounds that
// cover any screen, raycast filters, input tips, renderer orders and curve records.
#include <gmock/gmock.h>

#include <array>
#include <vector>

#include "core/world/base_predefine.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/device/screen.h"
#include "engine/render/renderer.h"
#include "engine/scene/template.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/text.h"
#include "ui/widgets/bg_auto_scale.h"
#include "ui/widgets/curve_data.h"
#include "ui/widgets/empty4_raycast.h"
#include "ui/widgets/filled_sliced_image.h"
#include "ui/widgets/input_field_tips.h"
#include "ui/widgets/raycast_filters.h"
#include "ui/widgets/renderer_order.h"
#include "ui_fixture.h"

namespace ormo::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// The fixture sets the screen back to 1334 x 750 before each test, so a test may change the size
// without restoring it.
class WidgetsTest : public test::UiTest {
 protected:
  // Makes a sprite with 20-pixel caps at its left and right ends and none above or below. The size
  // is that of the texture; area picks a part of it, and a zero width, the default, means the
  // whole.
  static engine::Sprite* Sliced(int width, int height, bool packed = false, Rect area = {}) {
    auto* texture = engine::Asset::Make<engine::Texture>("strip");
    texture->width = width;
    texture->height = height;
    if (area.width == 0) area = {0, 0, float(width), float(height)};
    engine::Sprite* sprite = engine::Sprite::Create(texture, area);
    sprite->border = Vector4(20, 0, 20, 0);
    sprite->packed = packed;
    return sprite;
  }
  // The x edges of the quads of the mesh, relative to the rectangle's left, quad by quad.
  static std::vector<float> QuadEdges(FilledSlicedImage& image) {
    // The mesh is only brought up to date here, so a changed fill amount or sprite would otherwise
    // be measured on the old vertices.
    image.Rebuild();
    std::vector<float> edges;
    const auto& vertices = image.mesh().vertices();
    // The rectangle is centred on its pivot, so a 200-wide bar starts at -100; subtracting the
    // left edge makes the results run from 0.
    const float left = image.PixelSnappedRect().x;
    // Written as quad + 3 < size so that an empty mesh gives no edges; size() - 3 would wrap
    // round, being unsigned.
    for (size_t quad = 0; quad + 3 < vertices.size(); quad += 4) {
      // Corner 0 holds the smallest x and corner 2 the largest, so each quad adds its left and
      // then its right edge.
      edges.push_back(vertices[quad].position.x - left);
      edges.push_back(vertices[quad + 2].position.x - left);
    }
    return edges;
  }
};

TEST_F(WidgetsTest, FilledSlicedImageKeepsItsCapsAndSharesThemWhenTheyNoLongerFit) {
  auto* image = Add<FilledSlicedImage>("bar", Vector2(0), Vector2(200, 40));
  image->SetSprite(Sliced(100, 40));
  image->SetType(engine::UIImage::Type::Sliced);
  image->SetFillAmount(0.5f);
  // Half of 200 is 100 units: a cap of 20, a middle of 60 and a cap of 20.
  EXPECT_THAT(QuadEdges(*image), ElementsAre(0, 20, 20, 80, 80, 100));
  image->SetFillAmount(0.1f);
  // A tenth of 200 is 20 units, less than the 40 that both caps need, so each gets 10. The middle
  // quad stays in the mesh with no width, from 10 to 10.
  EXPECT_THAT(QuadEdges(*image), ElementsAre(0, 10, 10, 10, 10, 20));
  // The caps' texture coordinates shrink with them: 10 units of a 100-pixel picture from each end.
  const auto& vertices = image->mesh().vertices();
  // Vertices 0 to 3 are the left cap, 4 to 7 the middle and 8 to 11 the right cap. Index 2 is
  // therefore the left cap's right edge, and 8 and 10 are the right cap's two edges.
  EXPECT_THAT(vertices[2].uv0.x, FloatNear(0.1f, 1e-6f));
  EXPECT_THAT(vertices[8].uv0.x, FloatNear(0.9f, 1e-6f));
  EXPECT_THAT(vertices[10].uv0.x, FloatNear(1, 1e-6f));
  // Order of each quad: (min x, min y), (min x, max y), (max x, max y), (max x, min y).
  EXPECT_LT(vertices[0].position.y, vertices[1].position.y);
  // Three quads of six indices each, so the empty middle is counted too.
  EXPECT_THAT(image->mesh().indices(), testing::SizeIs(18));
  image->SetType(engine::UIImage::Type::Simple);
  image->Rebuild();
  EXPECT_EQ(image->mesh().vertices().size(), 4u) << "any other type is a plain image";
}

TEST_F(WidgetsTest, FilledSlicedImageTakesTheUvAreaOfEachSpriteItShows) {
  auto* image = Add<FilledSlicedImage>("bar", Vector2(0), Vector2(200, 40));
  image->SetType(engine::UIImage::Type::Sliced);
  // The area starts halfway across the 200 x 80 texture and covers half of each side, which gives
  // 0.5 four times.
  image->SetSprite(Sliced(200, 80, true, {100, 40, 100, 40}));
  image->Rebuild();
  EXPECT_EQ(image->uvRect, (Rect{0.5f, 0.5f, 0.5f, 0.5f}));
  // The second sprite goes to the same image, so an area remembered from the first would show up
  // as 0.5 here.
  image->SetSprite(Sliced(100, 40));
  image->Rebuild();
  EXPECT_EQ(image->uvRect, (Rect{0, 0, 1, 1})) << "not packed: the whole texture";
}

TEST_F(WidgetsTest, BackgroundsCoverTheScreenKeepingTheirAspect) {
  // The first two rows work out as follows. At 2400 x 1080, a height of 750 makes the screen 750 *
  // 2400 / 1080 = 1666.7 wide; the picture grows by 1666.7 / 1334 to a height of 937. At 1600 x
  // 1200, a width of 1334 makes it 1000.5 high, and the picture grows by 1000.5 / 750 to a width
  // of 1779.6. In the last row the picture already covers the screen and keeps its size.
  const struct {
    int screen_width, screen_height;
    float width, height, covered_width, covered_height;
  } cases[] = {
      {2400, 1080, 1334, 750, 1666.7f, 937.0f},
      {1600, 1200, 1334, 750, 1779.6f, 1000.5f},
      {1334, 750, 2000, 1200, 2000, 1200},
  };
  for (const auto& c : cases) {
    engine::Screen::SetSize(c.screen_width, c.screen_height);
    engine::SceneObject* object = engine::SceneObject::Create("bg");
    object->AddComponent<engine::RectTransform>();
    // The object is put to sleep before the component is added, so the component wakes only after
    // both image sizes are set. The size is read straight after activation, with no frame in
    // between.
    object->SetActive(false);
    auto* scale = object->AddComponent<BgAutoScale>();
    scale->imgWidth = c.width;
    scale->imgHeight = c.height;
    object->SetActive(true);
    const Vector2 size = static_cast<engine::RectTransform&>(object->transform()).sizeDelta();
    EXPECT_THAT(size.x, FloatNear(c.covered_width, 0.05f)) << c.screen_width << " x " << c.screen_height;
    EXPECT_THAT(size.y, FloatNear(c.covered_height, 0.05f)) << c.screen_width << " x " << c.screen_height;
  }
}

TEST_F(WidgetsTest, RaycastFiltersPassTouchesByTheirRule) {
  auto* focus_area = Add<Empty4Raycast>("focus");
  auto* focus = focus_area->sceneObject().AddComponent<UIFocus>();
  // 300 units to the right, well clear of the first area, which is 100 wide, so each point tests
  // one filter.
  auto* mask_area = Add<Empty4Raycast>("mask", Vector2(300, 0));
  mask_area->sceneObject().AddComponent<TouchMask>();
  Frame();
  const Vector2 centre(667, 375);
  EXPECT_FALSE(focus_area->Raycast(centre, nullptr)) << "without focus touches pass through";
  focus->isFocus = true;
  EXPECT_TRUE(focus_area->Raycast(centre, nullptr));
  EXPECT_TRUE(mask_area->Raycast(centre + Vector2(300, 0), nullptr));
  mask_area->Rebuild();
  EXPECT_TRUE(mask_area->mesh().vertices().empty()) << "an invisible touch area draws nothing";
}

TEST_F(WidgetsTest, InputTipsHideThePlaceholderWhileTheFieldIsSelected) {
  auto* field = Add<engine::InputField>("field");
  auto* placeholder = Add<engine::Text>("placeholder", Vector2(0), Vector2(100, 30), field);
  placeholder->SetText("Type here");
  field->SetPlaceholder(placeholder);
  field->sceneObject().AddComponent<InputFieldTips>();
  Frame();
  engine::EventSystem& events = *engine::EventSystem::current();
  events.SetSelection(&field->sceneObject());
  EXPECT_EQ(placeholder->text(), "");
  events.SetSelection(nullptr);
  EXPECT_EQ(placeholder->text(), "Type here");
  // Done while nothing is selected, so the next SetSelection is a fresh selection of a field that
  // is already unusable.
  field->SetInteractable(false);
  events.SetSelection(&field->sceneObject());
  EXPECT_EQ(placeholder->text(), "Type here") << "a field that cannot be used keeps its tip";
}

// The order comes from content and reaches the renderer when the copy wakes: an inactive part waits for
// its activation, and the template itself never wakes.
TEST_F(WidgetsTest, RendererOrdersSortTheirMeshWhenTheyWake) {
  const Json content = Json::parse(R"({
    "name": "Model",
    "components": [{"type": "MeshRenderer"}, {"type": "RendererOrder", "renderOrder": 5}],
    "children": [{"name": "Glow", "active": false,
                  "components": [{"type": "MeshRenderer"}, {"type": "RendererOrder", "renderOrder": 7}]},
                 {"name": "Plain", "components": [{"type": "RendererOrder"}]}]
  })");
  engine::Template* made = engine::Template::FromContent("model", content, nullptr);
  auto* copy = static_cast<engine::SceneObject*>(engine::Instantiate(made));
  const auto order = [](engine::SceneObject& object) {
    return object.GetComponent<engine::MeshRenderer>()->sortingOrder;
  };
  EXPECT_EQ(order(*copy), 5);
  // The template's own renderer is untouched, so later copies start from the same state.
  EXPECT_EQ(order(*made->root()), 0);
  engine::SceneObject& glow = copy->transform().Find("Glow")->sceneObject();
  EXPECT_EQ(order(glow), 0);
  glow.SetActive(true);
  EXPECT_EQ(order(glow), 7);
  // Plain has no saved order and keeps the default of 1. It has no renderer either, so waking must
  // cope with that.
  EXPECT_EQ(copy->transform().Find("Plain")->sceneObject().GetComponent<RendererOrder>()->renderOrder, 1);

  glow.GetComponent<RendererOrder>()->renderOrder = 9;
  glow.SetActive(false);
  glow.SetActive(true);
  EXPECT_EQ(order(glow), 7) << "applied once, on waking";
  engine::Asset::Unload(made);
}

TEST_F(WidgetsTest, CurvesRunOverTheirTotalTime) {
  CurveData data;
  data.cure = engine::AnimationCurve::Linear(0, 0, 2, 10);
  data.totalTime = 4;
  // Time is scaled to the curve's own length: 2 of 4 seconds is halfway, which is 1 on a curve
  // that ends at 2, and the value there is 5.
  EXPECT_FLOAT_EQ(data.Evaluate(2), 5) << "the curve at 1";
  EXPECT_FALSE(data.IsComplete(3.9f));
  EXPECT_TRUE(data.IsComplete(4));
  EXPECT_TRUE(data.IsStarted(0));
  data.cure.post_wrap = engine::CurveWrap::Loop;
  EXPECT_FALSE(data.IsComplete(8)) << "a looping curve never completes";
  // The end is clamped again, so the repeating start alone must keep the curve from completing.
  data.cure.post_wrap = engine::CurveWrap::Clamp;
  data.cure.pre_wrap = engine::CurveWrap::PingPong;
  EXPECT_FALSE(data.IsComplete(8));

  data.max_value = 100;
  EXPECT_EQ(data.GetMaxValue(), 100) << "nothing to draw";
  data.random_value = 5;
  const int drawn = data.GetMaxValue();
  // With a spread of 5 around 100, the draw is a whole number from 95 to 104; the upper end is
  // left out.
  EXPECT_GE(drawn, 95);
  EXPECT_LT(drawn, 105);
  // A draw of exactly 100 looks the same as no draw at all, so the repeat is only checked for
  // other values.
  if (drawn != 100) {
    EXPECT_EQ(data.GetMaxValue(), drawn) << "drawn once";
  }
}

}  // namespace
}  // namespace ormo::ui
