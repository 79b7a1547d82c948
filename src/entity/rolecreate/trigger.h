// Trigger: a trigger volume that tells a script callback about every collider that enters it, with the
// volume's id. The setters place the volume and do nothing once its transform is gone. Main thread only.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::entity {

class Trigger final : public engine::Component {
 public:
  std::string triggerId;
  engine::Callback<void(std::string, engine::SceneObject*)> onTriggerEnterAction;

  void AddListener(engine::Callback<void(std::string, engine::SceneObject*)> callback) {
    onTriggerEnterAction = std::move(callback);
  }
  void SetPos(float x, float y, float z);
  void SetScale(float x, float y, float z);
  void SetRotation(float x, float y, float z);

  void Awake() override { thisTf = &transform(); }
  void OnTriggerEnter(engine::Component& other) override;

  static void Describe(auto& type) {
    type.Named("Trigger");
    type.Base(engine::of<engine::Component>);
    type.Saved("triggerId", &Trigger::triggerId, engine::Says("the trigger's id, handed to the callback"));
    type.Field("triggerId", &Trigger::triggerId, engine::Says("the trigger's id, handed to the callback"));
    type.Field("onTriggerEnterAction", &Trigger::onTriggerEnterAction,
               engine::Says("function(triggerId, object) when something enters the trigger"));
    type.Method("AddListener", &Trigger::AddListener, engine::Says("callback", "sets onTriggerEnterAction"));
    type.Method("SetPos", &Trigger::SetPos, engine::Says("x, y, z", "sets the world position"));
    type.Method("SetScale", &Trigger::SetScale, engine::Says("x, y, z", "sets the local scale"));
    type.Method("SetRotation", &Trigger::SetRotation,
                engine::Says("x, y, z", "sets the world rotation from Euler degrees"));
  }

 private:
  engine::Handle<engine::Transform> thisTf;
};

}  // namespace ormo::entity
