// CopyMgRuneTowerFollow: a simple follower for dungeon markers. Whenever its target moves it places the
// follower rectangle at the target's viewport position scaled to a given size. Scripts set its fields; it
// runs every frame and when scripts ask. Main thread only.
#pragma once

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {

class CopyMgRuneTowerFollow final : public engine::Component {
 public:
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Camera> uiCamera;  // kept for the scripts; the placement needs none
  engine::Handle<engine::RectTransform> follower;
  engine::Handle<engine::Transform> target;
  Vector3 fixPos{0, 0, 0};  // offset added to the target's position
  float width = 0;          // the size the viewport is scaled to
  float height = 0;
  Vector3 lastTargetPos{0, 0, 0};

  void NewUpdate();
  void Update() override { NewUpdate(); }

  static void Describe(auto& type) {
    type.Named("CopyMgRuneTowerFollow");
    type.Base(engine::of<engine::Component>);
    type.Saved("mainCamera", &CopyMgRuneTowerFollow::mainCamera);
    type.Saved("uiCamera", &CopyMgRuneTowerFollow::uiCamera);
    type.Saved("follower", &CopyMgRuneTowerFollow::follower);
    type.Saved("target", &CopyMgRuneTowerFollow::target);
    type.Saved("fixPos", &CopyMgRuneTowerFollow::fixPos);
    type.Saved("width", &CopyMgRuneTowerFollow::width);
    type.Saved("height", &CopyMgRuneTowerFollow::height);
    type.Field("mainCamera", &CopyMgRuneTowerFollow::mainCamera);
    type.Field("uiCamera", &CopyMgRuneTowerFollow::uiCamera);
    type.Field("follower", &CopyMgRuneTowerFollow::follower);
    type.Field("target", &CopyMgRuneTowerFollow::target);
    type.Field("fixPos", &CopyMgRuneTowerFollow::fixPos);
    type.Field("width", &CopyMgRuneTowerFollow::width);
    type.Field("height", &CopyMgRuneTowerFollow::height);
    type.Field("lastTargetPos", &CopyMgRuneTowerFollow::lastTargetPos);
    type.Method("NewUpdate", &CopyMgRuneTowerFollow::NewUpdate);
  }
};

}  // namespace ormo::ui
