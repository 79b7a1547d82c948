/*
 * Derives rectangles from anchors, size delta and pivot, and keeps each local position equal to
 * the anchor reference point plus the anchored position. Setters that can alter a rectangle go
 * through ChangeRect, which places the whole subtree again and then tells listeners. The transform
 * hooks keep the two positions in step when the pose or the parent changes, and ask for new
 * layouts. The conversions at the end cast a ray from a screen point onto a rectangle's plane.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/base/error.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/ui_component.h"

namespace ormo::engine {

// Without a RectTransform as parent the result is empty, so anchors add nothing and the size is
// size_delta_ alone.
Rect RectTransform::parentRect() const {
  if (const auto* parent_rect = dynamic_cast<const RectTransform*>(parent())) return parent_rect->rect();
  return {};
}

Rect RectTransform::rect() const {
  const Rect outer = parentRect();
  // In a parent 400 wide, anchors at 0.25 and 0.75 with a size delta of -20 give a width of 180; a
  // pivot of 0.5 then puts the left edge at -90.
  const Vector2 size = outer.size() * (anchor_max_ - anchor_min_) + size_delta_;
  const Vector2 min = -size * pivot_;
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  const Rect outer = parentRect();
  // The pivot picks the point between the anchors. In a parent reaching from -200 to 200, anchors
  // at 0.25 and 0.75 give -100 for pivot 0 and 0 for pivot 0.5.
  return outer.min() + outer.size() * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0), Vector3(r.x + r.width, r.y + r.height, 0),
          Vector3(r.x + r.width, r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4& to_world = localToWorldMatrix();
  for (Vector3& corner : corners) corner = MultiplyPoint(to_world, corner);
  return corners;
}

std::vector<Vector3> RectTransform::GetWorldCornersList() const {
  const auto corners = GetWorldCorners();
  return {corners.begin(), corners.end()};
}

// Writes the local position from the anchored one, leaving z alone; OnLocalPoseSet goes the other
// way. Nothing is set when x and y already match.
void RectTransform::KeepAnchoredPosition() {
  const Vector2 xy = AnchorReference() + anchored_position_;
  const Vector3& local = rawLocalPosition();
  if (local.x != xy.x || local.y != xy.y) SetLocalPositionQuietly({xy, local.z});
}

namespace {

struct RectState {
  RectTransform* node;
  Rect rect;
};

// Lists a node before its children. The descent stops at a child that is a plain Transform, since
// rectangles under it see an empty parent rectangle and cannot depend on this one.
void CollectRects(RectTransform& node, std::vector<RectState>& out) {
  out.push_back({&node, node.rect()});
  for (Transform* child : node.children())
    if (auto* rect = dynamic_cast<RectTransform*>(child)) CollectRects(*rect, out);
}

}  // namespace

// Records the subtree's rectangles before the change, because afterwards the old sizes could no
// longer be derived for the comparison.
template <class Change>
void RectTransform::ChangeRect(Change change) {
  std::vector<RectState> before;
  CollectRects(*this, before);
  change();
  // Parents come before their children in the list, so each one's rectangle is final when its children
  // are placed in it.
  for (const RectState& state : before) state.node->KeepAnchoredPosition();
  // A separate pass, so that listeners find the whole subtree already placed.
  for (const RectState& state : before)
    if (!(state.node->rect() == state.rect))
      UIComponent::Tell(state.node->sceneObject(),
                        [](UIComponent& listener) { listener.OnRectSizeChanged(); });
}

void RectTransform::SetAnchorMin(const Vector2& value) {
  if (value != anchor_min_) ChangeRect([&] { anchor_min_ = value; });
}
void RectTransform::SetAnchorMax(const Vector2& value) {
  if (value != anchor_max_) ChangeRect([&] { anchor_max_ = value; });
}
void RectTransform::SetSizeDelta(const Vector2& value) {
  if (value != size_delta_) ChangeRect([&] { size_delta_ = value; });
}
void RectTransform::SetPivot(const Vector2& value) {
  if (value != pivot_) ChangeRect([&] { pivot_ = value; });
}

// Needs no ChangeRect: the rectangle has its pivot at the origin, so moving it alters neither its
// own rect nor those of its children.
void RectTransform::SetAnchoredPosition(const Vector2& value) {
  if (value == anchored_position_) return;
  anchored_position_ = value;
  const Vector2 xy = AnchorReference() + anchored_position_;
  SetLocalPositionQuietly({xy, rawLocalPosition().z});
}

void RectTransform::SetAnchoredPositionAndZ(const Vector3& value) {
  // This step carries the old z along; the new z is set afterwards, and only if it differs.
  SetAnchoredPosition(Vector2(value));
  if (rawLocalPosition().z != value.z)
    SetLocalPositionQuietly({rawLocalPosition().x, rawLocalPosition().y, value.z});
}

// Moves the lower left corner while the upper right one stays. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives an offset of 20, size 80 and position 10, so offsetMax
// is still 50. The offset is taken first because the change alters the values offsetMin is derived
// from.
void RectTransform::SetOffsetMin(const Vector2& value) {
  const Vector2 offset = value - offsetMin();
  ChangeRect([&] {
    size_delta_ -= offset;
    anchored_position_ += offset * (Vector2(1) - pivot_);
  });
}

// The mirror case, holding the lower left corner: from 50 to 70 the same rectangle gets size 120
// and position 10, and offsetMin stays -50.
void RectTransform::SetOffsetMax(const Vector2& value) {
  const Vector2 offset = value - offsetMax();
  ChangeRect([&] {
    size_delta_ += offset;
    anchored_position_ += offset * pivot_;
  });
}

void RectTransform::SetPlacement(const Vector2& anchor_min, const Vector2& anchor_max,
                                 const Vector2& anchored_position, const Vector2& size_delta,
                                 const Vector2& pivot) {
  ChangeRect([&] {
    anchor_min_ = anchor_min;
    anchor_max_ = anchor_max;
    anchored_position_ = anchored_position;
    size_delta_ = size_delta;
    pivot_ = pivot;
  });
}

void RectTransform::SetSizeAlong(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  // The number indexes two-component vectors below, so other values must be turned away first.
  if (i != 0 && i != 1) throw Error("axis {} is neither Horizontal (0) nor Vertical (1)", i);
  // What the anchors alone provide. If they span a parent 400 wide, asking for 300 stores a size
  // delta of -100.
  const float given = parentRect().size()[i] * (anchor_max_[i] - anchor_min_[i]);
  Vector2 delta = size_delta_;
  delta[i] = size - given;
  SetSizeDelta(delta);
}

void RectTransform::PlaceAtParentEdge(Edge edge, float inset, float size) {
  if (static_cast<int>(edge) < 0 || static_cast<int>(edge) > 3)
    throw Error("edge {} is none of Left (0), Right (1), Top (2) and Bottom (3)", static_cast<int>(edge));
  const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  // From the top or right edge, inset counts inwards, towards negative coordinates.
  const bool from_end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = from_end ? 1.f : 0.f;
  ChangeRect([&] {
    anchor_min_[axis] = anchor;
    anchor_max_[axis] = anchor;
    size_delta_[axis] = size;
    // The position names the pivot, not the edge. With inset 10, size 100 and pivot 0.5 it is 60
    // from the left edge and -60 from the right, where the rectangle then spans -110 to -10. The
    // other axis keeps its values.
    anchored_position_[axis] = from_end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  });
}

void RectTransform::OnLocalPoseSet() { anchored_position_ = Vector2(rawLocalPosition()) - AnchorReference(); }

void RectTransform::OnWorldPoseChanged() {
  UIComponent::Tell(sceneObject(), [](UIComponent& listener) { listener.OnTransformMoved(); });
}

void RectTransform::OnChildrenChanged() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

void RectTransform::OnParentChanged(Transform* old_parent, bool world_position_stays) {
  // The parent left behind has lost a child, so its layout is marked as well as the new one's.
  if (auto* old_rect = dynamic_cast<RectTransform*>(old_parent))
    LayoutRebuilder::MarkLayoutForRebuild(*old_rect);
  // Has to come before ChangeRect, which places from the anchored position: one still counted from
  // the old parent would move an object that should keep its world position.
  if (world_position_stays)
    OnLocalPoseSet();
  else
    KeepAnchoredPosition();
  // The rectangles below depend on the new parent's size.
  ChangeRect([] {});
  UIComponent::TellBelow(sceneObject(), [](UIComponent& listener) { listener.OnParentChanged(); });
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnFieldsLoaded() {
  // Saved fields name the anchored position, also for the copy of a template placed under another parent:
  // the local positions are placed from them.
  ChangeRect([] {});
  Transform::OnFieldsLoaded();
}

// Conversions.

namespace {

bool RayToRectPlane(const RectTransform& rect, const Vector2& screen_point, const Camera* camera,
                    Vector3& hit) {
  // Without a camera the ray runs along z through the screen point, starting far in front of the
  // canvas.
  Ray ray =
      camera ? camera->ScreenPointToRay(screen_point) : Ray{Vector3(screen_point, -1e5f), Vector3(0, 0, 1)};
  const Vector3 normal = rect.rotation() * kForward;
  const float facing = glm::dot(normal, ray.direction);
  // The ray runs almost parallel to the plane, and the division below would give a huge or
  // infinite distance.
  if (std::abs(facing) < 1e-6f) return false;
  const float distance = glm::dot(rect.position() - ray.origin, normal) / facing;
  // With a camera, a plane behind the ray's start is a miss; without one the whole line counts.
  if (distance < 0 && camera) return false;
  hit = ray.origin + ray.direction * distance;
  return true;
}

}  // namespace

bool RectPoints::ScreenToWorldOnRect(const RectTransform& rect, const Vector2& screen_point,
                                     const Camera* camera, Vector3& world_point) {
  return RayToRectPlane(rect, screen_point, camera, world_point);
}

bool RectPoints::ScreenToLocal(const RectTransform& rect, const Vector2& screen_point, const Camera* camera,
                               Vector2& local_point) {
  Vector3 hit;
  if (!RayToRectPlane(rect, screen_point, camera, hit)) return false;
  local_point = Vector2(rect.WorldToLocalPoint(hit));
  return true;
}

bool RectPoints::ContainsScreenPoint(const RectTransform& rect, const Vector2& screen_point,
                                     const Camera* camera) {
  Vector2 local;
  if (!ScreenToLocal(rect, screen_point, camera, local)) return false;
  const Rect r = rect.rect();
  // Compared in the rectangle's own space, so rotation and scale are already accounted for. Points
  // exactly on an edge count as inside.
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

Vector2 RectPoints::WorldToScreenPoint(const Camera* camera, const Vector3& world_point) {
  return camera ? Vector2(camera->WorldToScreenPoint(world_point)) : Vector2(world_point);
}

// Visits child and everything below it with a stack. Plain transforms add no corners, but their
// children are still visited.
Bounds RectPoints::BoundsRelativeTo(const Transform& root, const Transform& child) {
  const Matrix4x4 to_root = root.worldToLocalMatrix();
  bool any = false;
  Vector3 low(0), high(0);
  std::vector<const Transform*> stack = {&child};
  while (!stack.empty()) {
    const Transform* node = stack.back();
    stack.pop_back();
    if (const auto* rect = dynamic_cast<const RectTransform*>(node)) {
      for (const Vector3& corner : rect->GetWorldCorners()) {
        const Vector3 p = MultiplyPoint(to_root, corner);
        // The first corner replaces the zero start values; otherwise the bounds would stretch to
        // root's origin.
        low = any ? glm::min(low, p) : p;
        high = any ? glm::max(high, p) : p;
        any = true;
      }
    }
    for (const Transform* next : node->children()) stack.push_back(next);
  }
  return any ? Bounds::MinMax(low, high) : Bounds{};
}

}  // namespace ormo::engine
