/*
 * Gathers the direct children on enable and walks them round-robin in Update, switching each by a
 * box test against the camera's frustum. The list is fixed until the next enable, so children
 * added meanwhile are not tested.
 */
#include "render/effects/scene_effect_culling.h"

#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::render {
namespace {

// Shared by every culling component: each fills it before its own tests.
Global<std::array<engine::Plane, 6>> m_CullPlanes;

}  // namespace

void SceneEffectCulling::OnEnable() {
  m_EffectList.clear();
  for (engine::Transform* child : transform().children()) m_EffectList.emplace_back(&child->sceneObject());
  m_ProcessIndex = 0;
}

// The children keep the state their last test gave them.
void SceneEffectCulling::OnDisable() { m_EffectList.clear(); }

void SceneEffectCulling::Update() {
  engine::Camera* camera = engine::Camera::main();
  if (m_EffectList.empty() || !camera) return;
  const float far = camera->farClipPlane;
  // The planes come from the camera's own matrices, so its far plane is shortened for the
  // calculation and put back straight after; otherwise the camera would also render only to
  // cullDistance.
  camera->farClipPlane = cullDistance;
  std::array<engine::Plane, 6>& planes = *m_CullPlanes;
  engine::FrustumPlanes(camera->projectionMatrix() * camera->worldToCameraMatrix(), planes);
  camera->farClipPlane = far;
  const int count = int(m_EffectList.size());
  for (int i = 0; i < cullCountPerFrame; ++i) {
    // With 5 children and 2 tests a frame the indices run 0 1, 2 3, 4 0.
    const int index = m_ProcessIndex % count;
    // Keeps counting up without overflowing.
    m_ProcessIndex = (m_ProcessIndex + 1) % count;
    engine::SceneObject* child = m_EffectList[size_t(index)].get();
    // A destroyed child is passed over.
    if (!child) continue;
    m_CullBounds = {child->transform().position(), Vector3(cullSize)};
    child->SetActive(engine::BoundsInFrustum(planes, m_CullBounds));
  }
}

}  // namespace ormo::render
