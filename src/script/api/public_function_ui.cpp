// PublicFunction: UI rectangles and colours by plain numbers, and world points on the UI.
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

// Reads and writes UI rectangles and colours as plain numbers. Calls that take a scene object pass
// through this cast, which gives null for a null object or one whose transform is not a
// RectTransform; setters then do nothing and getters write a default. Colours go through the
// object's Graphic component instead. World points reach the UI by way of the viewport that the
// two cameras share.
engine::RectTransform* RectOf(engine::SceneObject* go) {
  return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

// The pivot reported for an object without a rectangle: its middle, (0.5, 0.5).
constexpr float kCentre = 0.5f;

}  // namespace

// Takes the rectangle itself, so no cast is needed; SetObjUISize() does the same from a scene
// object.
void PublicFunction::SetSizeDelta(engine::RectTransform* rect, float width, float height) {
  if (rect) rect->SetSizeDelta({width, height});
}

void PublicFunction::SetObjUIPos(engine::SceneObject* go, float x, float y) {
  if (auto* rect = RectOf(go)) rect->SetAnchoredPosition({x, y});
}

void PublicFunction::SetObjUIPosX(engine::SceneObject* go, float x) {
  // The position is written as a pair, so the other coordinate is read back first: x = 5 on (10,
  // 20) gives (5, 20).
  if (auto* rect = RectOf(go)) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

void PublicFunction::SetObjUIPosY(engine::SceneObject* go, float y) {
  if (auto* rect = RectOf(go)) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void PublicFunction::GetObjUIPos(engine::SceneObject* go, float& x, float& y) {
  const auto* rect = RectOf(go);
  const Vector2 at = rect ? rect->anchoredPosition() : Vector2(0);
  x = at.x, y = at.y;
}

void PublicFunction::SetObjUISize(engine::SceneObject* go, float width, float height) {
  if (auto* rect = RectOf(go)) rect->SetSizeDelta({width, height});
}

void PublicFunction::GetObjUISize(engine::SceneObject* go, float& width, float& height) {
  const auto* rect = RectOf(go);
  // This is the size of the rectangle itself, whereas SetObjUISize() writes the size delta. They
  // are separate properties, so do not count on reading back the numbers that were set.
  const Vector2 size = rect ? rect->rect().size() : Vector2(0);
  width = size.x, height = size.y;
}

void PublicFunction::SetObjUIPivot(engine::SceneObject* go, float x, float y) {
  if (auto* rect = RectOf(go)) rect->SetPivot({x, y});
}

void PublicFunction::GetObjUIPivot(engine::SceneObject* go, float& x, float& y) {
  const auto* rect = RectOf(go);
  // The default differs from the zeros of the other rectangle getters, since (0, 0) would name a
  // corner as the pivot.
  const Vector2 pivot = rect ? rect->pivot() : Vector2(kCentre);
  x = pivot.x, y = pivot.y;
}

void PublicFunction::SetObjUIOffsetMin(engine::SceneObject* go, float x, float y) {
  if (auto* rect = RectOf(go)) rect->SetOffsetMin({x, y});
}

void PublicFunction::SetObjUIOffsetMax(engine::SceneObject* go, float x, float y) {
  if (auto* rect = RectOf(go)) rect->SetOffsetMax({x, y});
}

void PublicFunction::SetObjUIAnchorMin(engine::SceneObject* go, float x, float y) {
  if (auto* rect = RectOf(go)) rect->SetAnchorMin({x, y});
}

void PublicFunction::SetObjUIAnchorMax(engine::SceneObject* go, float x, float y) {
  if (auto* rect = RectOf(go)) rect->SetAnchorMax({x, y});
}

void PublicFunction::SetObjUIColor(engine::SceneObject* go, float r, float g, float b, float a) {
  // The channels are passed on as given, with no scaling from 0-255 and no clamping here.
  if (auto* graphic = go ? go->GetComponent<engine::Graphic>() : nullptr) graphic->SetColor({r, g, b, a});
}

void PublicFunction::GetObjUIColor(engine::SceneObject* go, float& r, float& g, float& b, float& a) {
  const auto* graphic = go ? go->GetComponent<engine::Graphic>() : nullptr;
  // Without a graphic the result is black with alpha 0, which a real graphic may also have.
  const Color color = graphic ? graphic->color() : Color{0, 0, 0, 0};
  r = color.r, g = color.g, b = color.b, a = color.a;
}

Vector3 PublicFunction::WorldPos2UIPos(const Vector3& worldPos, engine::RectTransform* rt,
                                       engine::Camera* worldCam, engine::Camera* uiCam) {
  // The conversion needs both cameras and the rectangle; if one is missing the result is the zero
  // vector, the same as a point at the local origin.
  if (!rt || !worldCam || !uiCam) return Vector3(0);
  // The viewport is the common ground: the point's place in the world camera's view is taken as
  // the same place in the UI camera's view, then expressed in rt's local space. The depth from the
  // first camera travels along in z.
  const Vector3 viewport = worldCam->WorldToViewportPoint(worldPos);
  const Vector3 onUi = uiCam->ViewportToWorldPoint(viewport);
  return rt->WorldToLocalPoint(onUi);
}

}  // namespace ormo::script
