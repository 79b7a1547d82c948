/*
 * Follows a RectTransform from replacing an object's plain transform to being copied out of a
 * template, checking the numbers at each step. A rectangle's size is the span between its anchors
 * in the parent plus its size delta, and its local position follows from the anchor point plus the
 * anchored position. The tests change one of these values, or the parent, and expect the others to
 * be worked out again at once, without running a frame.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/data/json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_component.h"

namespace ormo::engine {
namespace {

class SizeProbe : public UIComponent {
 public:
  // Counts the calls since the probe was added, so it has to be added after the setup whose size
  // changes should not be counted.
  int resized = 0;
  void OnRectSizeChanged() override { ++resized; }
  static void Describe(auto& type) {
    type.Named("SizeProbe");
    type.Base(of<UIComponent>);
  }
};

class RectTransformTest : public testing::Test {
 protected:
  // The template test names this type only by a string in its JSON.
  void SetUp() override { ClassInfo::Register(ClassOf<RectTransform>()); }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  // A null parent leaves the object at the root. Anchors and pivot keep their defaults, and the
  // pivot's default is the centre: a root of 200 x 100 spans -100 to 100 and -50 to 50.
  static RectTransform* MakeRect(const char* name, Transform* parent, Vector2 size) {
    SceneObject* object = SceneObject::Create(name);
    auto* rect = object->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
  }
};

TEST_F(RectTransformTest, AddingOneReplacesThePlainTransformInPlace) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* first = SceneObject::Create("first");
  SceneObject* node = SceneObject::Create("node");
  SceneObject* last = SceneObject::Create("last");
  SceneObject* child = SceneObject::Create("child");
  // The node stands between two siblings, so a replacement that was appended at the end instead of
  // taking its place would show index 2.
  for (SceneObject* sibling : {first, node, last}) sibling->transform().SetParent(&parent->transform());
  child->transform().SetParent(&node->transform());
  parent->transform().SetPosition({10, 0, 0});
  node->transform().SetLocalPosition({3, 4, 5});
  node->transform().SetLocalEulerAngles({0, 0, 30});
  // Taken before the swap. The child hangs below a moved and rotated node, so it keeps this
  // position only if the new transform takes over the old local values.
  const Vector3 child_world = child->transform().position();
  const Handle<Transform> old(&node->transform());

  auto* rect = node->AddComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  // The old transform is gone as an object, so handles and pointers to it must be fetched again
  // after adding a RectTransform.
  EXPECT_FALSE(old);
  EXPECT_EQ(&node->transform(), rect);
  EXPECT_EQ(node->GetComponent<Transform>(), rect);
  EXPECT_EQ(node->components().size(), 1u);
  EXPECT_EQ(rect->parent(), &parent->transform());
  EXPECT_EQ(rect->GetSiblingIndex(), 1);
  EXPECT_EQ(child->transform().parent(), rect);
  EXPECT_THAT(rect->children(), testing::ElementsAre(&child->transform()));
  EXPECT_TRUE(Approximately(child->transform().position(), child_world));
  EXPECT_TRUE(Approximately(rect->localPosition(), {3, 4, 5}));
  // Under a plain parent the anchors meet at its origin: the anchored position is the local one.
  EXPECT_EQ(rect->anchoredPosition(), Vector2(3, 4));
  EXPECT_EQ(node->AddComponent<RectTransform>(), rect);  // a second one is the same

  // A UI component asks for one by itself, before it wakes.
  SceneObject* plain = SceneObject::Create("plain");
  plain->AddComponent<SizeProbe>();
  EXPECT_NE(dynamic_cast<RectTransform*>(&plain->transform()), nullptr);
  // Once the replaced transform is actually freed, its removal must not disturb the parent's list
  // of children.
  FreeDestroyedObjects();
  EXPECT_EQ(rect->GetSiblingIndex(), 1);
}

TEST_F(RectTransformTest, RectanglesFollowAnchorsPivotAndSize) {
  RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
  RectTransform* child = MakeRect("child", parent, {-20, -10});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  // The anchors span the whole 200 x 100 parent, so the size is 200 - 20 by 100 - 10. With the
  // pivot in the centre the rectangle starts at (-90, -45), an inset of 10 and 5 on each side.
  EXPECT_EQ(child->rect(), (Rect{-90, -45, 180, 90}));
  EXPECT_EQ(child->offsetMin(), Vector2(10, 5));
  EXPECT_EQ(child->offsetMax(), Vector2(-10, -5));

  // Moves the lower left corner only: the width becomes 200 - 20 - 10 = 170, the height 100 - 0 -
  // 5 = 95, and the upper right offset stays.
  child->SetOffsetMin({20, 0});
  EXPECT_EQ(child->rect().size(), Vector2(170, 95));
  EXPECT_EQ(child->offsetMax(), Vector2(-10, -5));
  // Sets the resulting width, not the size delta: under anchors that span 200 the delta has to
  // become -150.
  child->SetSizeAlong(RectTransform::Axis::Horizontal, 50);
  EXPECT_EQ(child->rect().width, 50);

  // Pinned to the top edge: 8 below it and 30 high, anchored at the parent's top.
  child->PlaceAtParentEdge(RectTransform::Edge::Top, 8, 30);
  EXPECT_EQ(child->anchorMin().y, 1);
  const auto corners = child->GetWorldCorners();
  EXPECT_FLOAT_EQ(corners[1].y, 50 - 8);   // upper left
  EXPECT_FLOAT_EQ(corners[0].y, 50 - 38);  // lower left

  child->SetPivot({0, 1});
  child->SetAnchorMin({0.5f, 0.5f});
  child->SetAnchorMax({0.5f, 0.5f});
  child->SetSizeDelta({40, 20});
  child->SetAnchoredPosition({5, 6});
  // With the pivot at the upper left the rectangle hangs below and to the right of it. Its lower
  // right corner is then at (5 + 40, 6 - 20) = (45, -14).
  EXPECT_EQ(child->rect(), (Rect{0, -20, 40, 20}));
  EXPECT_EQ(Vector2(child->localPosition()), Vector2(5, 6));
  EXPECT_EQ(child->GetWorldCorners()[3], Vector3(45, -14, 0));  // lower right
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
  RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
  RectTransform* corner = MakeRect("corner", parent, {20, 20});
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetAnchoredPosition({-10, -10});
  RectTransform* fill = MakeRect("fill", parent, {0, 0});
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  RectTransform* inner = MakeRect("inner", fill, {0, 0});
  inner->SetAnchorMin({0, 0});
  inner->SetAnchorMax({1, 0});
  inner->SetPivot({0, 0});
  // Added once the anchors are set, so only the parent's resize below is counted.
  auto* probe = fill->sceneObject().AddComponent<SizeProbe>();
  auto* corner_probe = corner->sceneObject().AddComponent<SizeProbe>();
  // The parent's upper right corner is at (100, 50), less 10 on each axis. After the resize that
  // corner is at (150, 100), which gives (140, 90).
  EXPECT_EQ(corner->localPosition(), Vector3(90, 40, 0));

  parent->SetSizeDelta({300, 200});
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
  EXPECT_EQ(corner->localPosition(), Vector3(140, 90, 0));
  EXPECT_EQ(fill->rect().size(), Vector2(300, 200));
  // The change passes through `fill` to its child, whose anchors span the bottom edge and whose
  // own size is zero.
  EXPECT_EQ(inner->rect().width, 300);
  EXPECT_EQ(inner->GetWorldCorners()[0], Vector3(-150, -100, 0));
  EXPECT_EQ(probe->resized, 1);
  EXPECT_EQ(corner_probe->resized, 0);  // its own rectangle kept its size

  // Setting the local position moves the anchored one with it.
  corner->SetLocalPosition({100, 50, 0});
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-50, -50));
  // Moving under another parent keeps the world position unless told to keep the local values.
  RectTransform* other = MakeRect("other", nullptr, {10, 10});
  other->SetPosition({1000, 0, 0});
  corner->SetParent(other, false);
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-50, -50));
  // The anchor in the new 10 x 10 parent is at (5, 5), so the kept anchored position of -50 puts
  // the corner at -45.
  EXPECT_EQ(corner->localPosition(), Vector3(-45, -45, 0));
  corner->SetParent(parent, true);
  EXPECT_TRUE(Approximately(corner->position(), {1000 - 45, -45, 0}));
}

TEST_F(RectTransformTest, CopiesOfTemplatesPlaceThemselvesFromTheirAnchoredPositions) {
  const Json content = Json::parse(R"({
    "name": "Panel",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [-20, -20]}],
    "children": [{"name": "Badge",
                  "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                  "anchoredPosition": [-5, -5], "sizeDelta": [10, 10]}]}]
  })");
  Template* made = Template::FromContent("panel", content, nullptr);
  RectTransform* screen = MakeRect("screen", nullptr, {400, 300});
  auto* copy = static_cast<SceneObject*>(Instantiate(made, screen, false));
  auto* panel = dynamic_cast<RectTransform*>(&copy->transform());
  ASSERT_NE(panel, nullptr);
  // The panel is 400 - 20 by 300 - 20. The badge's anchor is therefore at (190, 140), and 5 less
  // on each axis gives the local position (185, 135), which the JSON does not hold.
  EXPECT_EQ(panel->rect().size(), Vector2(380, 280));
  EXPECT_EQ(panel->localPosition(), Vector3(0, 0, 0));
  auto* badge = dynamic_cast<RectTransform*>(panel->Find("Badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->anchoredPosition(), Vector2(-5, -5));
  EXPECT_EQ(badge->localPosition(), Vector3(185, 135, 0));
  // A copy of the copy is a RectTransform tree too.
  auto* again = static_cast<SceneObject*>(Instantiate(copy, screen, false));
  EXPECT_EQ(dynamic_cast<RectTransform*>(again->transform().Find("Badge"))->localPosition(),
            Vector3(185, 135, 0));
  Asset::Unload(made);
}

}  // namespace
}  // namespace ormo::engine
