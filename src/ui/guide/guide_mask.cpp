/*
 * Turns a target's bounds into two hole corners and draws the mask around them. SetTarget and
 * UpdateTarget raise _canRefresh, Refresh consumes it and measures the target, and SetHole stores
 * the corners and requests the rebuild in which OnPopulateMesh reads them.
 */
#include "ui/guide/guide_mask.h"

#include "ui/guide/guide_hole.h"

namespace ormo::ui {

void GuideMask::Awake() { _cacheTrans = &transform(); }

void GuideMask::SetTarget(engine::RectTransform* target) {
  _canRefresh = true;
  _target = target;
  Refresh();
}

void GuideMask::UpdateTarget() {
  _canRefresh = true;
  Refresh();
}

void GuideMask::Refresh() {
  if (!_canRefresh) return;
  _canRefresh = false;
  const engine::RectTransform* target = _target.get();
  if (!target) {
    SetHole(Vector3(0), Vector3(0));
    // SetHole requests no rebuild when the corners were already zero, so it is requested here as
    // well.
    SetAllDirty();
    return;
  }
  // Falls back to the component's own transform while the handle is not set.
  const engine::Transform& own = _cacheTrans ? *_cacheTrans : transform();
  const Bounds bounds = engine::RectPoints::BoundsRelativeTo(own, *target);
  SetHole(bounds.min(), bounds.max());
}

void GuideMask::SetHole(const Vector3& min, const Vector3& max) {
  if (min == _targetMin && max == _targetMax) return;
  _targetMin = min;
  _targetMax = max;
  SetAllDirty();
}

bool GuideMask::IsRaycastLocationValid(const Vector2& screen_point, const engine::Camera* camera) {
  return guide::CatchesPress(_target.get(), screen_point, camera);
}

void GuideMask::OnPopulateMesh(engine::MeshBuilder& mesh) {
  // Two zero corners mean no hole, so the base class draws the full rectangle.
  if (_targetMin == Vector3(0) && _targetMax == Vector3(0)) {
    Graphic::OnPopulateMesh(mesh);
    return;
  }
  mesh.Clear();
  const Rect outer = rectTransform().rect();
  const Vector2 low(_targetMin), high(_targetMax);
  // Vertices 0 to 3 are the outer corners clockwise from the top left, 4 to 7 the hole's in the
  // same order; each pair of triangles fills one band, the first pair the top one.
  guide::AddFrame(mesh,
                  {Vector2(outer.x, outer.max().y), outer.max(), Vector2(outer.max().x, outer.y), outer.min(),
                   Vector2(low.x, high.y), high, Vector2(high.x, low.y), low},
                  ByteColor::From(color()),
                  {{{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6}, {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}}});
}

}  // namespace ormo::ui
