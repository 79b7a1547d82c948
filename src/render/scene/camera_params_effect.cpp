/*
 * Blends the follow camera and the main camera's field of view between a shared start record and
 * one volume's targets. The base's OnEnable saves the record and its Update calls Apply with a
 * fraction. Each volume enabled overwrites the record, so it holds the values of the latest save.
 */
#include "render/scene/camera_params_effect.h"

#include "engine/base/global.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "entity/camera/camera_follow.h"

namespace ormo::render {
namespace {

struct Shared {
  CameraParamsEffect::Begin begin;
  engine::Handle<entity::CameraFollow> follow;
};

Global<Shared> shared;

}  // namespace

entity::CameraFollow* CameraParamsEffect::Follow() {
  Shared& s = *shared;
  if (!s.follow) s.follow = entity::MainCameraFollow();
  return s.follow.get();
}

void CameraParamsEffect::SaveBeginFogParams() {
  entity::CameraFollow* follow = Follow();
  if (!follow) return;
  Begin& begin = shared->begin;
  begin.offset = follow->offset;
  begin.rotation = follow->rotation;
  if (engine::Camera* camera = engine::Camera::main()) begin.fov = camera->fieldOfView;
}

const CameraParamsEffect::Begin& CameraParamsEffect::begin() { return shared->begin; }

void CameraParamsEffect::Apply(float fraction, bool forward) {
  entity::CameraFollow* follow = Follow();
  if (!follow) return;
  const Begin& start = shared->begin;
  const Begin target{targetOffset, targetRotation, targetFov};
  // Leaving swaps the ends: with fov 60 at the start, target 43 and fraction 0.25, entering gives
  // 55.75 and leaving 47.25.
  const Begin& from = forward ? start : target;
  const Begin& to = forward ? target : start;
  follow->offset = Lerp(from.offset, to.offset, fraction);
  follow->rotation = Lerp(from.rotation, to.rotation, fraction);
  if (engine::Camera* camera = engine::Camera::main()) camera->fieldOfView = Lerp(from.fov, to.fov, fraction);
}

}  // namespace ormo::render
