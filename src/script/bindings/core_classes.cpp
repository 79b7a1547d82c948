// The application core's classes that scripts see, as globals.
#include "core/config/config_manager.h"
#include "core/device/device_info.h"
#include "core/input/input_manager.h"
#include "core/logger.h"
#include "core/logging/log_util.h"
#include "core/logging/send_player_log_manager.h"
#include "core/timing/timer_manager.h"
#include "core/world/base_predefine.h"
#include "core/world/common_tool.h"
#include "core/world/layer_mask.h"
#include "engine/device/android_host.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

const BindingList kCoreClasses =
    Classes<core::Logger, core::TimerManager, core::GameConfig, core::ConfigManager,
            core::SendPlayerLogManager, core::InputManager, core::DeviceInfo, core::LogUtil, core::CommonTool,
            core::LayerMask, core::BASE_PREDEFINE, core::LogRecord, core::TextBuilder>("");

}  // namespace
}  // namespace ormo::script
