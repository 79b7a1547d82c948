#include "ui/guide/guide_mask.h"

#include <gmock/gmock.h>

#include "engine/ui/graphic.h"
#include "lua_fixture.h"
#include "ui/guide/ui_guide_mask.h"

namespace ormo::ui::test {
namespace {

// Counts the mesh builds of the graphic beside it.
class BuildCounter : public engine::MeshEffect {
 public:
  int builds = 0;
  void ModifyMesh(engine::MeshBuilder&) override { ++builds; }
  static void Describe(auto& type) {
    type.Named("BuildCounter");
    type.Base(engine::of<engine::MeshEffect>);
  }
};

// A 100 x 40 button at (200, 100) from the screen's middle, with a 40 x 40 badge that sticks out 30 to its
// right, and a second button at (-300, -200); a guide mask over the whole screen, drawn on top.
constexpr const char* kGuide = R"(
  canvas = Engine.SceneObject.Find("Canvas")
  function node(name, parent, kind, w, h, x, y)
    local object = Engine.SceneObject(name)
    local made = object:AddComponent(kind)
    object.transform:SetParent(parent.transform, false)
    object.transform.sizeDelta = Engine.Vector2(w, h)
    object.transform.anchoredPosition = Engine.Vector2(x or 0, y or 0)
    return made
  end
  clicks = {}
  function button(name, x, y)
    local image = node(name, canvas, Engine.Image, 100, 40, x, y)
    image.sceneObject:AddComponent(Engine.Button).onClick:AddListener(function()
      clicks[#clicks + 1] = name
    end)
    return image.transform
  end
  target = button("btnGo", 200, 100)
  node("Badge", target.sceneObject, Engine.Image, 40, 40, 60, 0).pointerTarget = false
  other = button("btnOther", -300, -200)
  function cover(kind)
    local shade = Engine.SceneObject("Guide")
    local mask = shade:AddComponent(kind)
    shade.transform:SetParent(canvas.transform, false)
    shade.transform.anchorMin = Engine.Vector2(0, 0)
    shade.transform.anchorMax = Engine.Vector2(1, 1)
    shade.transform.sizeDelta = Engine.Vector2(0, 0)
    return mask
  end
  function clicked() return table.concat(clicks, ",") end
)";

class GuideMaskTest : public UiLuaTest {
 protected:
  void SetUp() override {
    UiLuaTest::SetUp();
    ASSERT_EQ(Fails(kGuide), "");
  }
  template <class M>
  M& Mask() {
    return *engine::SceneObject::Find("Guide")->GetComponent<M>();
  }
  static std::vector<Vector2> Corners(const engine::Graphic& graphic) {
    std::vector<Vector2> corners;
    for (const engine::UIVertex& vertex : graphic.mesh().vertices()) corners.emplace_back(vertex.position);
    return corners;
  }
  // Screen points from the screen's middle.
  static Vector2 At(float x, float y) { return {667 + x, 375 + y}; }
};

TEST_F(GuideMaskTest, TheHoleIsThreeUnitsWiderThanTheTargetAndOnlyTheTargetTakesPresses) {
  ASSERT_EQ(Fails("mask = cover(UIGuideMask)"), "");
  Frame();
  EXPECT_TRUE(Mask<UIGuideMask>().mesh().vertices().empty()) << "nothing drawn before a target is set";
  Tap(At(200, 100));
  EXPECT_EQ(Fails("assert(clicked() == '', 'no target: every press is caught')"), "");

  ASSERT_EQ(Fails("mask:SetGuideRT(target)"), "");
  Frame();
  EXPECT_EQ(Fails(R"(
    assert(mask.size.x == 106 and mask.size.y == 46, tostring(mask.size))
    assert(mask.center.x == 200 and mask.center.y == 100, tostring(mask.center))
  )"),
            "");
  const auto& mesh = Mask<UIGuideMask>().mesh();
  EXPECT_THAT(
      Corners(Mask<UIGuideMask>()),
      testing::ElementsAre(Vector2(-667, -375), Vector2(147, 77), Vector2(-667, 375), Vector2(147, 123),
                           Vector2(667, 375), Vector2(253, 123), Vector2(667, -375), Vector2(253, 77)));
  EXPECT_EQ(mesh.indexCount(), 24);
  EXPECT_EQ(mesh.vertices()[0].color.a, 128);
  EXPECT_THAT(std::vector<uint32_t>(mesh.indices().begin(), mesh.indices().begin() + 6),
              testing::ElementsAre(0, 2, 1, 1, 2, 3));

  // On the target: through. In the drawn margin beside it, or anywhere else: caught.
  Tap(At(200, 100));
  Tap(At(252, 100));
  Tap(At(-300, -200));
  EXPECT_EQ(Fails("assert(clicked() == 'btnGo', clicked())"), "");

  // The hole does not follow a target that moves until it is set again; an off-centre pivot shifts it by
  // half the enlarged size.
  ASSERT_EQ(Fails("target.pivot = Engine.Vector2(0, 0); mask:SetGuideRT(target)"), "");
  Frame();
  EXPECT_EQ(Fails(R"(
    local at = target.localPosition
    assert(mask.center.x == at.x + 53 and mask.center.y == at.y + 23, tostring(mask.center) .. " " .. tostring(at))
  )"),
            "");
}

TEST_F(GuideMaskTest, WithoutDrawingItStillFiltersAndAMissingTargetLeavesTheHole) {
  ASSERT_EQ(Fails("mask = cover(UIGuideMask); mask:SetGuideRT(target)"), "");
  Frame();
  // No longer drawn, and at once: the old frame goes at the next rebuild; input follows the new target.
  ASSERT_EQ(Fails("mask:SetGuideRTNoMask(other)"), "");
  Frame();
  EXPECT_TRUE(Mask<UIGuideMask>().mesh().vertices().empty());
  Tap(At(-300, -200));
  Tap(At(200, 100));
  EXPECT_EQ(Fails("assert(clicked() == 'btnOther', clicked())"), "");

  // No target, or a destroyed one: every frame passes quietly and the hole stays.
  EXPECT_EQ(Fails(R"(
    mask:SetGuideRT(nil)
    mask:DoUpdate()
    assert(mask.center.x == 200 and mask.size.x == 106)
    mask:SetGuideRT(other)
    Engine.Object.DestroyImmediate(other.sceneObject)
  )"),
            "");
  Frames(3);
  EXPECT_EQ(Fails("assert(mask.center.x == 200 and mask.size.x == 106, tostring(mask.center))"), "");
  Tap(At(200, 100));
  EXPECT_EQ(Fails("assert(clicked() == 'btnOther', 'a dead target catches everything')"), "");
  // Colours written from scripts show at the next rebuild.
  EXPECT_EQ(Fails("mask.maskColor = Engine.Color(1, 0, 0, 1); mask:SetGuideRT(target)"), "");
  Frame();
  EXPECT_EQ(Mask<UIGuideMask>().mesh().vertices().at(0).color.r, 255);
}

TEST_F(GuideMaskTest, TheBoundsMaskCutsAroundTheTargetAndItsChildren) {
  ASSERT_EQ(Fails("mask = cover(GuideMask); mask.color = Engine.Color(0, 0, 0, 0.75)"), "");
  auto* counter = engine::SceneObject::Find("Guide")->AddComponent<BuildCounter>();
  Frame();
  EXPECT_EQ(Mask<GuideMask>().mesh().vertices().size(), 4u) << "no hole: the whole rectangle";
  Tap(At(200, 100));
  EXPECT_EQ(Fails("assert(clicked() == '')"), "");

  ASSERT_EQ(Fails("mask:SetTarget(target)"), "");
  Frame();
  EXPECT_THAT(
      Corners(Mask<GuideMask>()),
      testing::ElementsAre(Vector2(-667, 375), Vector2(667, 375), Vector2(667, -375), Vector2(-667, -375),
                           Vector2(150, 120), Vector2(280, 120), Vector2(280, 80), Vector2(150, 80)));
  EXPECT_EQ(Mask<GuideMask>().mesh().vertices()[0].color.a, 191);
  // The badge lies in the hole but outside the target's own rectangle: its press is caught.
  Tap(At(270, 100));
  Tap(At(200, 100));
  EXPECT_EQ(Fails("assert(clicked() == 'btnGo', clicked())"), "");

  const int builds = counter->builds;
  ASSERT_EQ(Fails("mask:UpdateTarget()"), "");
  Frame();
  EXPECT_EQ(counter->builds, builds) << "an unmoved target asks for no rebuild";
  ASSERT_EQ(Fails("target.anchoredPosition = Engine.Vector2(0, 0); mask:UpdateTarget()"), "");
  Frame();
  EXPECT_GT(counter->builds, builds);
  EXPECT_EQ(Mask<GuideMask>().targetMin(), Vector3(-50, -20, 0));

  ASSERT_EQ(Fails("mask:SetTarget(nil)"), "");
  Frame();
  EXPECT_EQ(Mask<GuideMask>().mesh().vertices().size(), 4u);
  Tap(At(0, 0));
  EXPECT_EQ(Fails("assert(clicked() == 'btnGo', clicked())"), "");
}

}  // namespace
}  // namespace ormo::ui::test
