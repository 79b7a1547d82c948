#include "entity/camera/camera_follow.h"

#include <cmath>

#include "core/containers/linked_list.h"
#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

using HandlerList = core::GameFrameworkLinkedList<UpdateAfterCamera>;
using HandlerNode = HandlerList::Node;

// The list and the state of the walk over it, which RemoveHandler repairs: `next` is the node the walk
// visits next, `last` the last node that was there when the walk began.
struct Handlers {
  std::unique_ptr<HandlerList> list;  // made on the first AddHandler
  HandlerNode* next = nullptr;
  HandlerNode* last = nullptr;
  bool walking = false;
};

Global<Handlers> handlers;

// Unlinks `node`, first moving the walk's cursors off it so that the walk goes on from its neighbours.
void Unlink(Handlers& state, HandlerNode* node) {
  if (state.walking) {
    if (state.next == node) state.next = node == state.last ? nullptr : node->Next();
    if (state.last == node) state.last = node->Previous();
  }
  state.list->Remove(node);
}

// A handler whose script machine was replaced, or whose object is gone, can never run again.
bool Dead(const UpdateAfterCamera& handler) { return handler.target() && !handler; }

}  // namespace

CameraFollow* MainCameraFollow() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->GetComponent<CameraFollow>() : nullptr;
}

void CameraFollow::Start() { distance = glm::length(offset); }

void CameraFollow::LateUpdate() {
  const bool placed = static_cast<bool>(role);
  m_shake.Undo(transform(), placed);
  UpdateCamera();
  m_shake.Apply(transform(), engine::Time::deltaTime());
  UpdateHandler();
}

void CameraFollow::UpdateCamera() {
  engine::Transform* followed = role.get();
  if (!followed) return;
  engine::Transform& camera = transform();
  targetPos = followed->position() + offset;
  Vector3 position = targetPos;
  if (m_IsSmoothFollow)
    position = Lerp(camera.position(), targetPos, engine::Time::deltaTime() * m_SmoothFollowSpeed);
  if (IsFinite(position)) camera.SetPosition(position);
  camera.SetRotation(Euler(rotation));
}

int CameraFollow::Shake(float rDuration, float rRange, Vector3 rStrength,
                        std::optional<engine::AnimationCurve> rStrenghtCurve, float rRotationRange,
                        Vector3 rRotationStrength,
                        std::optional<engine::AnimationCurve> rRotationStrenghtCurve) {
  return m_shake.Shake(rDuration, rRange, rStrength, std::move(rStrenghtCurve), rRotationRange,
                       rRotationStrength, std::move(rRotationStrenghtCurve));
}

void CameraFollow::RotateCameraAroundRole(float angle, Vector3 axis) {
  engine::Transform* followed = role.get();
  if (!followed || !std::isfinite(angle) || !IsFinite(axis)) return;
  engine::Transform& camera = transform();
  const Vector3 center = followed->position();
  // The pitch before the turn, kept by aiming at the height on the role's vertical line from which the
  // camera looks down as steeply as before: an orbit never tilts the view.
  const Vector3 forward = camera.forward();
  const float pitch = std::asin(Clamp(-forward.y, -1, 1));
  camera.RotateAround(center, axis, angle);
  const Vector3 position = camera.position();
  const Vector3 across(center.x - position.x, 0, center.z - position.z);
  const float reach = glm::length(across);
  if (reach > 1e-5f && std::abs(pitch) < kPi / 2 - 1e-4f)
    camera.LookAt(Vector3(center.x, position.y - reach * std::tan(pitch), center.z));
  offset = Normalize(camera.position() - center) * distance;
  rotation = camera.eulerAngles();
}

void CameraFollow::SetDistance(float dis) {
  distance += dis;
  offset = Normalize(offset) * distance;
}

void CameraFollow::SetOffset(Vector3 offsetDis) {
  const float yaw = transform().eulerAngles().y * kDegToRad;
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  offset.x += offsetDis.x * c + offsetDis.z * s;
  offset.y += offsetDis.y;
  offset.z += -offsetDis.x * s + offsetDis.z * c;
  distance = glm::length(offset);
}

void CameraFollow::AddHandler(UpdateAfterCamera handler) {
  if (!handler) return;
  Handlers& state = *handlers;
  if (!state.list) state.list = std::make_unique<HandlerList>();
  state.list->AddLast(std::move(handler));
}

void CameraFollow::RemoveHandler(UpdateAfterCamera handler) {
  Handlers& state = *handlers;
  if (!handler.target() || !state.list) return;
  for (HandlerNode* node = state.list->First(); node; node = node->Next())
    if (node->Value() == handler) {
      Unlink(state, node);
      return;
    }
}

int CameraFollow::HandlerCount() {
  Handlers& state = *handlers;
  return state.list ? state.list->Count() : 0;
}

void CameraFollow::UpdateHandler() {
  Handlers& state = *handlers;
  if (!state.list || state.walking || !state.list->First()) return;
  state.walking = true;
  state.next = state.list->First();
  state.last = state.list->Last();
  while (HandlerNode* node = state.next) {
    state.next = node == state.last ? nullptr : node->Next();
    if (Dead(node->Value())) {
      Unlink(state, node);
      continue;
    }
    // A copy: the node may be removed and handed out again while the handler runs.
    const UpdateAfterCamera handler = node->Value();
    Guard("CameraFollow handler", [&] { handler(); });
  }
  state.walking = false;
  state.next = state.last = nullptr;
}

}  // namespace ormo::entity
