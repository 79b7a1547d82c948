// The application core's classes that scripts see, as globals.
#include "core/config/config_manager.h"
#include "core/device/device_info.h"
#include "core/input/input_manager.h"
#include "core/logger.h"
#include "core/logging/log_util.h"
#include "core/logging/send_player_log_manager.h"
#include "core/timing/timer_manager.h"
#include "script/binding/machine.h"

namespace ormo::script {
namespace {

const BindingList kCoreClasses =
    Classes<core::Logger, core::TimerManager, core::GameConfig, core::ConfigManager,
            core::SendPlayerLogManager, core::InputManager, core::DeviceInfo, core::LogUtil>("");

}  // namespace
}  // namespace ormo::script
