// FollowTarget: keeps a UI element over a world object. While following it runs, after the follow camera
// has reached its final pose of the frame, a step that projects the target through the scene camera onto
// the UI camera's plane and places the element there. The element hides while its entity is invisible, or,
// for an object that is no entity, while it lies farther than 40 units from the camera; it hides by being
// deactivated, or by being parked far off screen.
//
// A change between shown and hidden takes one step: the element is placed from the next frame on. The
// element is the follower's own object. Scripts drive it; main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "entity/camera/camera_follow.h"
#include "entity/facade/entity_behavior.h"
#include "entity/rolecreate/cached_fake_behavior.h"

namespace ormo::ui {

class FollowTarget final : public engine::Component {
 public:
  static inline const Vector3 STOP_POS{-10000, 0, 0};  // the local position of a parked element
  static constexpr float kFarDistance = 40;            // units from the camera beyond which objects hide

  engine::Handle<engine::Camera> m_mainCamera;  // sees the target; the main camera when following starts
  engine::Handle<engine::Camera> m_uiCamera;    // renders the element
  engine::Handle<engine::Transform> m_target;
  float m_fixPosY = 0;  // height added to the target's position
  bool m_show = false;  // following
  bool m_lastInScreenRect = false;
  engine::Handle<entity::EntityBehavior> m_entityBehavior;
  engine::Handle<entity::CachedFakeBehavior> m_fakeBehavior;
  bool m_deActiveOnStop = true;  // hide by deactivating the element, else by parking it
  entity::UpdateAfterCamera m_OnNewUpdate;

  void BeginFllow();
  void StopFllow();
  // The after-camera step; nothing without a target or when not following.
  void NewUpdate();
  bool IsInScreenRect() const;
  void ResetComponent();
  void SetFixPosY(float y) { m_fixPosY = y; }
  void SetEntityBehavior(entity::EntityBehavior* beh) { m_entityBehavior = beh; }
  void SetDeActiveOnStop(bool flag) { m_deActiveOnStop = flag; }

  // The layers of the world's entities: an element over one of them shows at any distance.
  static int ENTITY_LAYERS();
  static Vector3 stopPos() { return STOP_POS; }

  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("FollowTarget");
    type.Base(engine::of<engine::Component>);
    type.Saved("m_mainCamera", &FollowTarget::m_mainCamera, engine::Says("the camera that sees the target"));
    type.Saved("m_uiCamera", &FollowTarget::m_uiCamera, engine::Says("the camera that draws the element"));
    type.Saved("m_target", &FollowTarget::m_target, engine::Says("the followed transform"));
    type.Saved("m_fixPosY", &FollowTarget::m_fixPosY, engine::Says("height added to the target's position"));
    type.Saved("m_deActiveOnStop", &FollowTarget::m_deActiveOnStop,
               engine::Says("hide by deactivating the element, else by parking it off-screen"));
    type.Field("m_mainCamera", &FollowTarget::m_mainCamera, engine::Says("the camera that sees the target"));
    type.Field("m_uiCamera", &FollowTarget::m_uiCamera, engine::Says("the camera that draws the element"));
    type.Field("m_target", &FollowTarget::m_target, engine::Says("the followed transform"));
    type.Field("m_fixPosY", &FollowTarget::m_fixPosY, engine::Says("height added to the target's position"));
    type.Field("m_show", &FollowTarget::m_show, engine::Says("true while following"));
    type.Field("m_lastInScreenRect", &FollowTarget::m_lastInScreenRect,
               engine::Says("whether the element showed at the last check"));
    type.Field("m_entityBehavior", &FollowTarget::m_entityBehavior,
               engine::Says("the entity whose visibility shows or hides the element"));
    type.Field("m_fakeBehavior", &FollowTarget::m_fakeBehavior,
               engine::Says("a light proxy entity, used when no real entity is set"));
    type.Field("m_deActiveOnStop", &FollowTarget::m_deActiveOnStop,
               engine::Says("hide by deactivating the element, else by parking it off-screen"));
    type.Field("m_OnNewUpdate", &FollowTarget::m_OnNewUpdate,
               engine::Says("the handler run after the follow camera moves"));
    type.StaticProperty("STOP_POS", &FollowTarget::stopPos, engine::Says("the off-screen parking position"));
    type.StaticProperty("ENTITY_LAYERS", &FollowTarget::ENTITY_LAYERS,
                        engine::Says("the layers of the world's entities"));
    type.Method("BeginFllow", &FollowTarget::BeginFllow,
                engine::Says("", "starts placing the element over its target each frame"));
    type.Method("StopFllow", &FollowTarget::StopFllow,
                engine::Says("", "stops following and hides the element"));
    type.Method(
        "NewUpdate", &FollowTarget::NewUpdate,
        engine::Says("", "places the element over the target, shown only while the target is visible"));
    type.Method("IsInScreenRect", &FollowTarget::IsInScreenRect,
                engine::Says("", "true when the target is visible"));
    type.Method("ResetComponent", &FollowTarget::ResetComponent,
                engine::Says("", "stops following and forgets the target"));
    type.Method("SetFixPosY", &FollowTarget::SetFixPosY,
                engine::Says("y", "sets the height added to the target's position"));
    type.Method("SetEntityBehavior", &FollowTarget::SetEntityBehavior,
                engine::Says("beh", "the entity whose visibility gates the element"));
    type.Method("SetDeActiveOnStop", &FollowTarget::SetDeActiveOnStop,
                engine::Says("flag", "hide by deactivating (true) or by parking"));
  }

 private:
  void Show(bool active);
};

}  // namespace ormo::ui
