// The follow camera and the video rig as scripts see them, as globals (the other rigs are content's only);
// the video rig's script keys run through the script host.
#include "core/logger.h"
#include "entity/camera/camera_follow.h"
#include "entity/camera/camera_follow_for_video.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"
#include "script/host/lua_manager.h"

namespace ormo::script {
namespace {

const BindingList kCameraClasses = Classes<entity::CameraFollow, entity::CameraFollowForVideo>("");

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
