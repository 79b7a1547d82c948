/*
 * Projects a target's world position through the main camera and scales it to an anchored
 * position, skipping the work while the target stands still.
 */
#include "ui/follow/copy_mg_rune_tower_follow.h"

namespace ormo::ui {

void CopyMgRuneTowerFollow::NewUpdate() {
  const engine::Transform* goal = target.get();
  engine::RectTransform* rect = follower.get();
  const engine::Camera* camera = mainCamera.get();
  if (!goal || !rect || !camera) return;
  const Vector3 position = goal->position();
  if (Approximately(position, lastTargetPos)) return;
  lastTargetPos = position;
  const Vector3 viewport = camera->WorldToViewportPoint(position + fixPos);
  // With a size of 1920 by 1080, viewport (0.5, 0.25) gives (960, 270).
  rect->SetAnchoredPosition(Vector2(viewport.x * width, viewport.y * height));
}

}  // namespace ormo::ui
