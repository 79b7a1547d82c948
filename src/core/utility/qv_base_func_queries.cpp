// QvBaseFunc's small queries of UI rectangles, pointers and colliders.
#include "core/utility/qv_base_func.h"
#include "engine/base/error.h"
#include "engine/device/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"

namespace ormo::core {

void QvBaseFunc::SetUIFocus(engine::SceneObject* goK) {
  if (!goK) return;
  engine::EventSystem* events = engine::EventSystem::current();
  // The order of the lookups decides: an object with both a button and a toggle focuses the
  // button.
  engine::Selectable* control = goK->GetComponent<engine::Button>();
  if (!control) control = goK->GetComponent<engine::InputField>();
  if (!control) control = goK->GetComponent<engine::Toggle>();
  if (!control) {
    if (events) events->SetSelection(goK);
    return;
  }
  // The selection is emptied before Select, so the control takes focus from a cleared state.
  // Without an event system Select is still called, whereas an object with no control is then left
  // alone.
  if (events) events->SetSelection(nullptr);
  control->Select();
}

bool QvBaseFunc::IsPointInWindow(const Vector2& vec2Pos, engine::RectTransform* kRTF) {
  if (!kRTF) return false;
  // The point is compared with world coordinates as it stands, so the caller must supply it in
  // that space; z plays no part. With corners (0, 0) and (100, 50), the point (100, 50) is inside
  // and (101, 50) is not.
  const std::array<Vector3, 4> corners = kRTF->GetWorldCorners();  // bottom left first, top right third
  return corners[0].x <= vec2Pos.x && vec2Pos.x <= corners[2].x && corners[0].y <= vec2Pos.y &&
         vec2Pos.y <= corners[2].y;
}

// A touch also holds the mouse button; the pointer asked about is then the first finger.
bool QvBaseFunc::IsHoldInUI() {
  const bool touched = engine::Input::touchCount() > 0;
  // The first touch is read only when the count says there is one.
  const bool began = touched && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
  if (!engine::Input::GetMouseButton(0) && !began) return false;
  engine::EventSystem* events = engine::EventSystem::current();
  // The finger's id is passed while there is a touch, otherwise -1 for the mouse. Without an event
  // system the answer is false.
  return events && events->IsPointerOverUI(touched ? engine::Input::GetTouch(0).fingerId : -1);
}

void QvBaseFunc::GetColliderExtendAndCenter(engine::Collider* kCld, Vector3& vec3Center, Vector3& vec3Ext,
                                            bool ignoreScale) {
  // Both outputs are cleared first, so a collider of another kind leaves zeros rather than the
  // caller's old values.
  vec3Center = Vector3(0);
  vec3Ext = Vector3(0);
  // A null collider raises only when its scale is needed. With ignoreScale the casts below all
  // fail on null and the outputs stay zero.
  if (!kCld && !ignoreScale) throw Error("GetColliderExtendAndCenter: the collider is null");
  const Vector3 scale = ignoreScale ? Vector3(1) : kCld->transform().lossyScale();
  if (auto* box = dynamic_cast<engine::BoxCollider*>(kCld)) {
    // A box of size (2, 4, 6) under scale (1, 2, 1) gives half extents (1, 4, 3). The centre is
    // scaled too, but the object's position and rotation are not applied.
    vec3Ext = scale * box->size() / 2.0f;
    vec3Center = scale * box->center();
  } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(kCld)) {
    // The radius is scaled for each axis separately, so an uneven scale gives uneven half extents.
    vec3Ext = scale * Vector3(sphere->radius());
    vec3Center = scale * sphere->center();
  } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(kCld)) {
    vec3Ext = scale * Vector3(capsule->radius(), capsule->height() / 2, capsule->radius());
    vec3Center = scale * capsule->center();
  }
}

}  // namespace ormo::core
