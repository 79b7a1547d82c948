// CameraFollowForVideo: a development rig beside the follow camera for recording videos. Held keys orbit,
// pitch, zoom and shift the camera; pressed keys toggle the UI camera and send game events to the scripts
// as script strings. Camera keys need the follow camera on the same object; the script keys always run.
//
// Script strings go through the runner that the script layer installs; without one they are dropped.
// Main thread only.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::entity {

class CameraFollow;

class CameraFollowForVideo final : public engine::Component {
 public:
  using ScriptRunner = void (*)(const std::string& chunk);

  engine::Handle<CameraFollow> cameraFollow;
  engine::Handle<engine::Camera> camera;
  engine::Handle<engine::Camera> uiCamera;
  int hideCount = 0;
  bool hideNpc = false;
  float speedOffset = 2.5f;
  bool IsLeftRightArrow = false;

  // Installed once by the script layer; runs a chunk in the current script machine.
  static void SetScriptRunner(ScriptRunner runner);
  static ScriptRunner scriptRunner();

  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("CameraFollowForVideo");
    type.Base(engine::of<engine::Component>);
    type.Saved("speedOffset", &CameraFollowForVideo::speedOffset,
               engine::Says("how fast the keys move the camera's offset"));
  }

 private:
  void CameraKeys(float dt);
  void ScriptKeys();
};

}  // namespace ormo::entity
