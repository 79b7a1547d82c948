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
    type.Saved("mainCamera", &CopyMgRuneTowerFollow::mainCamera,
               engine::Says("the camera that sees the target"));
    type.Saved("uiCamera", &CopyMgRuneTowerFollow::uiCamera,
               engine::Says("kept for the scripts; the placement needs none"));
    type.Saved("follower", &CopyMgRuneTowerFollow::follower,
               engine::Says("the UI rectangle placed over the target"));
    type.Saved("target", &CopyMgRuneTowerFollow::target, engine::Says("the followed transform"));
    type.Saved("fixPos", &CopyMgRuneTowerFollow::fixPos,
               engine::Says("an offset added to the target's position"));
    type.Saved("width", &CopyMgRuneTowerFollow::width, engine::Says("the width the viewport is scaled to"));
    type.Saved("height", &CopyMgRuneTowerFollow::height,
               engine::Says("the height the viewport is scaled to"));
    type.Field("mainCamera", &CopyMgRuneTowerFollow::mainCamera,
               engine::Says("the camera that sees the target"));
    type.Field("uiCamera", &CopyMgRuneTowerFollow::uiCamera,
               engine::Says("kept for the scripts; the placement needs none"));
    type.Field("follower", &CopyMgRuneTowerFollow::follower,
               engine::Says("the UI rectangle placed over the target"));
    type.Field("target", &CopyMgRuneTowerFollow::target, engine::Says("the followed transform"));
    type.Field("fixPos", &CopyMgRuneTowerFollow::fixPos,
               engine::Says("an offset added to the target's position"));
    type.Field("width", &CopyMgRuneTowerFollow::width, engine::Says("the width the viewport is scaled to"));
    type.Field("height", &CopyMgRuneTowerFollow::height,
               engine::Says("the height the viewport is scaled to"));
    type.Field("lastTargetPos", &CopyMgRuneTowerFollow::lastTargetPos,
               engine::Says("the target's position at the last placement"));
    type.Method("NewUpdate", &CopyMgRuneTowerFollow::NewUpdate,
                engine::Says("", "places the follower over the target when it has moved"));
  }
};

}  // namespace ormo::ui
