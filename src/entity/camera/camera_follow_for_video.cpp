/*
 * Polls the keyboard once a frame and turns held keys into steps scaled by the frame time, and
 * single presses into script chunks. Start looks up the components that the later frames use;
 * Update then runs the camera half before the script half. The script runner is a static pointer
 * that all instances share, so installing one replaces it for each of them.
 */
#include "entity/camera/camera_follow_for_video.h"

#include <fmt/format.h>

#include "core/world/ui_camera.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "entity/camera/camera_follow.h"

namespace ormo::entity {
namespace {

using engine::Input;
using engine::KeyCode;

constexpr float kTurnSpeed = 50;  // degrees a second
constexpr float kZoomSpeed = 10;  // degrees of field of view a second

CameraFollowForVideo::ScriptRunner script_runner = nullptr;

void Run(const std::string& chunk) {
  if (script_runner) script_runner(chunk);
}

struct OffsetKey {
  KeyCode key;
  Vector3 direction;
};
const OffsetKey kOffsetKeys[] = {
    {KeyCode::U, kRight}, {KeyCode::J, -kRight},  {KeyCode::I, kUp},
    {KeyCode::K, -kUp},   {KeyCode::O, kForward}, {KeyCode::L, -kForward},
};

}  // namespace

void CameraFollowForVideo::SetScriptRunner(ScriptRunner runner) { script_runner = runner; }
CameraFollowForVideo::ScriptRunner CameraFollowForVideo::scriptRunner() { return script_runner; }

void CameraFollowForVideo::Start() {
  cameraFollow = GetComponent<CameraFollow>();
  camera = GetComponent<engine::Camera>();
  uiCamera = core::FindUICamera();
}

void CameraFollowForVideo::Update() {
  CameraKeys(engine::Time::deltaTime());
  ScriptKeys();
}

void CameraFollowForVideo::CameraKeys(float dt) {
  CameraFollow* follow = cameraFollow.get();
  if (!follow) return;
  // Cleared each frame before the arrows are read, so the flag holds only while one of them is
  // down.
  IsLeftRightArrow = false;
  if (Input::GetKey(KeyCode::LeftArrow)) {
    follow->RotateCameraAroundRole(dt * kTurnSpeed, kUp);
    IsLeftRightArrow = true;
  }
  if (Input::GetKey(KeyCode::RightArrow)) {
    follow->RotateCameraAroundRole(dt * kTurnSpeed, -kUp);
    IsLeftRightArrow = true;
  }
  // Called with false as well, so letting go of both arrows withdraws the request to ignore
  // shakes.
  follow->SetIgnoreShake(IsLeftRightArrow);
  if (Input::GetKey(KeyCode::UpArrow)) follow->SetCameraRotateX(-dt * kTurnSpeed);
  if (Input::GetKey(KeyCode::DownArrow)) follow->SetCameraRotateX(dt * kTurnSpeed);
  if (engine::Camera* lens = camera.get()) {
    // The two keys are joined by "or", so holding both zooms no faster than one: half a second
    // narrows the view by 5 degrees.
    if (Input::GetKey(KeyCode::N) || Input::GetKey(KeyCode::KeypadPlus)) lens->fieldOfView -= dt * kZoomSpeed;
    if (Input::GetKey(KeyCode::M) || Input::GetKey(KeyCode::KeypadMinus))
      lens->fieldOfView += dt * kZoomSpeed;
  }
  // With the default speedOffset of 2.5, a frame of 0.02 seconds passes the direction times 0.05.
  for (const OffsetKey& entry : kOffsetKeys)
    if (Input::GetKey(entry.key)) follow->SetOffset(entry.direction * dt * speedOffset);
}

void CameraFollowForVideo::ScriptKeys() {
  if (Input::GetKeyDown(KeyCode::Z))
    if (engine::Camera* ui = uiCamera.get()) ui->SetEnabled(!ui->enabled());
  if (Input::GetKeyDown(KeyCode::X)) Run("EM.Fire(NM.lg.playRoleLevelUpEffect)");
  if (Input::GetKeyDown(KeyCode::C)) {
    // Cycles 1, 2, 3, 1 with each press; the starting 0 is never sent.
    hideCount = hideCount >= 3 ? 1 : hideCount + 1;
    Run(fmt::format("EM.Fire(NM.lg.hideKingEntity,{})", hideCount));
  }
  if (Input::GetKeyDown(KeyCode::T)) Run("AM.SetCameraFollowKing()");
  // Key 1 is skill 7; keys 2 to 7 are skills 1 to 6.
  for (int key = 1; key <= 7; ++key) {
    // Relies on the digit key codes being consecutive, with Digit0 just before Digit1.
    const auto code = static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + key);
    const int skill = key == 1 ? 7 : key - 1;
    if (Input::GetKeyDown(code)) Run(fmt::format("EM.Fire(NM.ui.skillBtnDownForVideo, {})", skill));
    if (Input::GetKeyUp(code)) Run(fmt::format("EM.Fire(NM.ui.skillBtnUpForVideo, {})", skill));
  }
  if (Input::GetKeyDown(KeyCode::P)) {
    // Flipped before it is sent, so the first press sends 1 and the second sends 0.
    hideNpc = !hideNpc;
    Run(fmt::format("EM.Fire(NM.lg.hideNpcForVideo,{})", hideNpc ? 1 : 0));
  }
}

}  // namespace ormo::entity
