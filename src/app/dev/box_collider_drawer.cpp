/*
 * Start makes the material and looks up the collider, while OnEnable and OnDisable add and remove
 * Draw on the cameras' post-render event. Draw returns early unless both the collider and the
 * material are there, so a picture finished before Start shows no outline. The corners are worked
 * out anew at each draw, so the outline follows the node and the box.
 */
#include "app/dev/box_collider_drawer.h"

#include "core/utility/qv_base_func.h"
#include "engine/assets/shader.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/immediate_draw.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::app {

std::array<Vector3, 8> BoxColliderDrawer::WorldCorners(const engine::BoxCollider& box) {
  const Vector3 half = box.size() * 0.5f;
  // The order must match the corner numbers in kEdges. With centre 0 and size (2, 4, 6), corner 6
  // is (1, 2, 3) before the node's transform.
  const std::array<Vector3, 8> signs = {
      {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}};
  std::array<Vector3, 8> corners;
  const engine::Transform& node = box.transform();
  for (size_t i = 0; i < corners.size(); ++i)
    corners[i] = node.TransformPoint(box.center() + signs[i] * half);
  return corners;
}

void BoxColliderDrawer::Start() {
  engine::Shader* shader = engine::Shader::Find(kShader);
  if (!shader) shader = engine::Shader::Find(engine::kShaderUnlitColor);
  engine::Material* material = engine::Asset::Make<engine::Material>("BoxColliderLines");
  material->shader = shader;
  material->SetColor("_Color", color);
  lineMat = material;
  mCollider = GetComponent<engine::BoxCollider>();
}

// Every camera's picture, after the scene is drawn.
void BoxColliderDrawer::OnEnable() {
  engine::Camera::onPostRender().Add(
      engine::Callback<void(engine::Camera&)>::Method(this, &BoxColliderDrawer::Draw));
}

void BoxColliderDrawer::OnDisable() {
  // Names the same object and method as OnEnable; left registered, Draw would still be called on a
  // disabled component.
  engine::Camera::onPostRender().Remove(
      engine::Callback<void(engine::Camera&)>::Method(this, &BoxColliderDrawer::Draw));
}

void BoxColliderDrawer::OnDestroy() {
  if (engine::Material* material = lineMat.get()) {
    lineMat = nullptr;
    engine::Asset::Unload(material);
  }
}

void BoxColliderDrawer::Draw(engine::Camera&) {
  const engine::BoxCollider* box = mCollider.get();
  engine::Material* material = lineMat.get();
  if (!box || !material) return;
  const std::array<Vector3, 8> corners = WorldCorners(*box);
  // Set again at each draw so that a change to the colour after Start shows.
  material->SetColor("_Color", color);
  for (const auto& [from, to] : kEdges) {
    engine::ImmediateDraw::SetPass(material, 0);
    core::QvBaseFunc::DrawLine(corners[from], corners[to], color);
  }
}

}  // namespace ormo::app
