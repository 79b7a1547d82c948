/*
 * Turns a screen point into a world point on the image's rectangle and lets the collider on the
 * same object decide whether it hits.
 */
#include "ui/binding/non_rectangular_button_image.h"

#include "engine/ui/rect_transform.h"

namespace ormo::ui {

void NonRectangularButtonImage::Awake() {
  engine::UIImage::Awake();
  myCollider = GetComponent<engine::FlatCollider>();
}

bool NonRectangularButtonImage::IsRaycastLocationValid(const Vector2& screen_point,
                                                       const engine::Camera* camera) {
  // A collider added after Awake is still found here; with none at all, no point hits.
  if (!myCollider) myCollider = GetComponent<engine::FlatCollider>();
  engine::FlatCollider* collider = myCollider.get();
  Vector3 world;
  if (!collider || !engine::RectPoints::ScreenToWorldOnRect(rectTransform(), screen_point, camera, world))
    return false;
  return collider->OverlapPoint(Vector2(world));
}

}  // namespace ormo::ui
