// PublicFunction: what lies under the pointer, in the UI and in the scene, and screen conversions.
#include <algorithm>
#include <vector>

#include "core/host/app_host.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/physics_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "script/api/public_function.h"
#include "ui/input/check_pointer_flag.h"

namespace ormo::script {
namespace {

// Finds what the pointer or the current selection touches and converts between screen, world and
// rectangle coordinates. The raycast checks wrap the mouse position in event data, run one
// raycaster and hand back a single object, or null when nothing is hit. When no raycaster exists
// yet, the lookups by canvas and by UI camera add one, which stays for later calls. The transform
// checks go by the event system's selection instead of a position.
engine::PointerEventData AtMouse() {
  engine::PointerEventData data;
  data.position = Vector2(engine::Input::mousePosition());
  return data;
}

// False when there is no event system, no selection or no transform, so callers need no checks of
// their own.
bool SelectedIsBelow(engine::Transform* transform) {
  engine::EventSystem* events = engine::EventSystem::current();
  engine::SceneObject* selected = events ? events->currentSelection() : nullptr;
  return transform && selected && selected->transform().IsChildOf(*transform);
}

}  // namespace

// True only while the first touch is in its Began phase, not for the rest of a press. The count is
// tested first because GetTouch(0) needs a touch to read, and the event system is asked by finger
// id, not by touch index.
bool PublicFunction::CheckGuiRaycastObjects() {
  if (engine::Input::touchCount() == 0) return false;
  const engine::Touch touch = engine::Input::GetTouch(0);
  engine::EventSystem* events = engine::EventSystem::current();
  return touch.phase == engine::TouchPhase::Began && events && events->IsPointerOverUI(touch.fingerId);
}

engine::SceneObject* PublicFunction::CheckGuiRaycastObjectsInCanvas(engine::Canvas* canvas) {
  if (!canvas) return nullptr;
  auto* raycaster = canvas->GetComponent<engine::UIRaycaster>();
  // The canvas's own raycaster wins, then the root canvas's. Only when both lack one is a new one
  // added, and it goes on the root, where the next call finds it.
  if (!raycaster) {
    engine::Canvas* root = canvas->rootCanvas();
    // A canvas that reports no root is treated as its own root.
    if (!root) root = canvas;
    raycaster = root->GetComponent<engine::UIRaycaster>();
    if (!raycaster) raycaster = root->sceneObject().AddComponent<engine::UIRaycaster>();
  }
  return CheckGuiRaycastObjectsWith(raycaster);
}

engine::SceneObject* PublicFunction::CheckGuiRaycastObjectsWith(engine::UIRaycaster* raycastInCanvas) {
  if (!raycastInCanvas) return nullptr;
  std::vector<engine::RaycastResult> results;
  raycastInCanvas->Raycast(AtMouse(), results);
  // The graphic drawn on top comes first.
  const auto top = std::max_element(results.begin(), results.end(),
                                    [](const auto& a, const auto& b) { return a.depth < b.depth; });
  // With equal depths max_element keeps the earliest result: depths 2, 7, 7 give the second entry.
  // An empty list gives end(), which must not be dereferenced.
  return top == results.end() ? nullptr : top->object();
}

engine::SceneObject* PublicFunction::CheckGui3DRaycastObjectsList() {
  core::AppHost* host = core::AppHost::Current();
  engine::Camera* camera = host ? host->UICamera() : nullptr;
  if (!camera) return nullptr;
  auto* raycaster = camera->GetComponent<engine::PhysicsRaycaster>();
  if (!raycaster) raycaster = camera->sceneObject().AddComponent<engine::PhysicsRaycaster>();
  return CheckGui3DRaycastObjectsWith(raycaster);
}

engine::SceneObject* PublicFunction::CheckGui3DRaycastObjectsWith(engine::PhysicsRaycaster* raycastInCanvas) {
  if (!raycastInCanvas) return nullptr;
  std::vector<engine::RaycastResult> results;
  raycastInCanvas->Raycast(AtMouse(), results);
  // Unlike the UI version, this compares no depths: the first result wins, so the answer rests on
  // the order in which the raycaster fills the list.
  return results.empty() ? nullptr : results.front().object();
}

// The position is not read; the answer depends only on what is selected. The 2D version below does
// the same.
bool PublicFunction::IsPointerInTransform(const Vector3&, engine::Transform* transform) {
  return SelectedIsBelow(transform);
}

bool PublicFunction::IsPointerInTransform2D(const Vector2&, engine::Transform* transform) {
  return SelectedIsBelow(transform);
}

bool PublicFunction::IsPointerInRectTransform(engine::Transform* transform, engine::Camera* uiCamera) {
  if (!transform) return false;
  const Vector2 pointer(engine::Input::mousePosition());
  for (const ui::CheckPointerFlag* flag :
       transform->sceneObject().GetComponentsInChildren<ui::CheckPointerFlag>())
    if (flag->isActiveAndEnabled() && flag->CheckPointerInRectTransform(pointer, uiCamera)) return true;
  return false;
}

Vector2 PublicFunction::ScreenPointToLocal(engine::RectTransform* rect, const Vector2& screenPoint,
                                           engine::Camera* uiCamera) {
  // Starts at zero so that a null rect yields (0, 0). That is also a valid local point, so the
  // result alone does not tell the two apart.
  Vector2 local(0);
  if (rect) engine::RectPoints::ScreenToLocal(*rect, screenPoint, uiCamera, local);
  return local;
}

Vector3 PublicFunction::GetScreenPoint(const Vector3& pos, engine::Camera* worldCamera) {
  return worldCamera ? worldCamera->WorldToScreenPoint(pos) : Vector3(0);
}

}  // namespace ormo::script
