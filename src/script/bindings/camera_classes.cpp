// The camera rigs as scripts see them, as globals; the video rig's script keys run through the script host.
#include "core/logger.h"
#include "entity/camera/camera_follow.h"
#include "entity/camera/camera_follow_for_design.h"
#include "entity/camera/camera_follow_for_video.h"
#include "entity/camera/shake_camera.h"
#include "entity/camera/smooth_follow_camera.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"
#include "script/host/lua_manager.h"

namespace ormo::script {
namespace {

const BindingList kCameraClasses =
    Classes<entity::CameraFollow, entity::ShakeCamera, entity::SmoothFollowCamera,
            entity::CameraFollowForDesign, entity::CameraFollowForVideo>("");

const BindingList kCurveClasses = Classes<engine::AnimationCurve, engine::Keyframe>("Engine");

const bool kRunnerInstalled = [] {
  entity::CameraFollowForVideo::SetScriptRunner(+[](const std::string& chunk) {
    if (!LuaManager::HasInstance()) return;
    Guard("CameraFollowForVideo", [&] { LuaManager::Instance().DoString(chunk); });
  });
  return true;
}();

}  // namespace
}  // namespace ormo::script
