/*
 * Lists the virtual cameras as they are enabled and disabled, and lets a driver follow the winner.
 * Live scans that shared list on each call, so a changed Priority counts at the next LateUpdate.
 */
#include "engine/virtual_camera/virtual_camera.h"

#include <vector>

#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::engine {
namespace {

struct VirtualCameras {
  std::vector<VirtualCamera*> enabled;
  unsigned long long next_order = 1;
};

Global<VirtualCameras> cameras;

}  // namespace

void VirtualCamera::OnEnable() {
  // A fresh number at each enabling settles ties: of two cameras at priority 10 with orders 1 and
  // 2 the second is live, until the first is enabled again and gets 3.
  enabled_order_ = cameras->next_order++;
  cameras->enabled.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(cameras->enabled, this); }

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* camera : cameras->enabled)
    if (!live || camera->Priority > live->Priority ||
        (camera->Priority == live->Priority && camera->enabled_order_ > live->enabled_order_))
      live = camera;
  return live;
}

void VirtualCameraDriver::LateUpdate() {
  VirtualCamera* live = VirtualCamera::Live();
  // Set before the early return, so that liveCamera() turns null once no virtual camera is
  // enabled.
  active_ = live;
  if (!live) return;
  const Transform& from = live->transform();
  transform().SetPositionAndRotation(from.position(), from.rotation());
  if (Camera* camera = sceneObject().GetComponent<Camera>()) {
    camera->fieldOfView = live->lens.FieldOfView;
    camera->nearClipPlane = live->lens.NearClipPlane;
    camera->farClipPlane = live->lens.FarClipPlane;
  }
}

}  // namespace ormo::engine
