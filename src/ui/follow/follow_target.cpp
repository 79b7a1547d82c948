/*
 * Keeps a UI node over a world target. BeginFllow registers NewUpdate with the camera follower and
 * StopFllow takes it off again; in between, each update decides whether the node should show, then
 * either switches that state or projects the target from the main camera's viewport into the UI
 * camera's. Hiding deactivates the object or parks it at STOP_POS, depending on m_deActiveOnStop.
 */
#include "ui/follow/follow_target.h"

#include "core/world/layer_mask.h"
#include "engine/scene/scene_object.h"

namespace ormo::ui {

int FollowTarget::ENTITY_LAYERS() {
  // The layer table is fixed, so the mask never changes once built.
  static const int mask = core::LayerMask::GetMask({"King", "Player", "Monster", "Boss", "Npc", "Mount"});
  return mask;
}

void FollowTarget::Show(bool active) {
  if (m_deActiveOnStop) {
    if (sceneObject().activeFlag() != active) sceneObject().SetActive(active);
  } else if (!active && m_lastInScreenRect) {
    transform().SetLocalPosition(STOP_POS);
  }
  m_lastInScreenRect = active;
}

void FollowTarget::BeginFllow() {
  if (m_show) return;
  m_show = true;
  if (!m_mainCamera) m_mainCamera = engine::Camera::main();
  // Made once and kept, so that RemoveHandler gets the same handler that was added.
  if (!m_OnNewUpdate) m_OnNewUpdate = entity::UpdateAfterCamera::Method(this, &FollowTarget::NewUpdate);
  Show(true);
  entity::CameraFollow::AddHandler(m_OnNewUpdate);
}

void FollowTarget::StopFllow() {
  if (!m_show) return;
  m_show = false;
  // Show moves nothing when it deactivates the object instead, so the node is parked here first.
  transform().SetLocalPosition(STOP_POS);
  Show(false);
  entity::CameraFollow::RemoveHandler(m_OnNewUpdate);
}

void FollowTarget::ResetComponent() {
  m_target = nullptr;
  m_fixPosY = 0;
  m_entityBehavior = nullptr;
  m_fakeBehavior = nullptr;
  StopFllow();
}

void FollowTarget::OnDestroy() {
  if (m_OnNewUpdate) entity::CameraFollow::RemoveHandler(m_OnNewUpdate);
}

// Judges by the entity's visible flag, the target's layer and its distance from the camera,
// without a viewport test.
bool FollowTarget::IsInScreenRect() const {
  const entity::EntityBehavior* entity = m_entityBehavior.get();
  if (entity && !entity->m_isVisiable) return false;
  if (!entity && !m_fakeBehavior) return false;
  const engine::Transform* target = m_target.get();
  if (!target) return false;
  const int layer = target->sceneObject().layer();
  // Shifting an int by a negative count or by 32 and more is undefined, hence the range test;
  // layer 9 tests bit 512. A match skips the distance limit.
  if (layer >= 0 && layer < 32 && (ENTITY_LAYERS() & (1 << layer))) return true;
  const engine::Camera* camera = m_mainCamera.get();
  return camera && glm::length(target->position() - camera->transform().position()) <= kFarDistance;
}

void FollowTarget::NewUpdate() {
  const engine::Transform* target = m_target.get();
  if (!target || !m_show) return;
  const bool visible = IsInScreenRect();
  if (visible != m_lastInScreenRect) {
    // A change of state uses up this update, so a node that has just appeared is placed on the
    // next one.
    Show(visible);
    return;
  }
  if (!visible) return;
  const engine::Camera* eye = m_mainCamera.get();
  const engine::Camera* ui = m_uiCamera.get();
  if (!eye || !ui) return;
  const Vector3 viewport = eye->WorldToViewportPoint(target->position() + Vector3(0, m_fixPosY, 0));
  Vector3 world = ui->ViewportToWorldPoint(viewport);
  if (const engine::Transform* parent = transform().parent()) world = parent->WorldToLocalPoint(world);
  transform().SetLocalPosition(Vector3(world.x, world.y, 0));
}

}  // namespace ormo::ui
