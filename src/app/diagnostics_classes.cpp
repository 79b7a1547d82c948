// The app layer's measuring and debugging classes that scripts see, as globals.
#include "app/debug/debug_console.h"
#include "app/profile/fps_info.h"
#include "app/profile/profile_manager.h"
#include "script/binding/machine.h"

namespace ormo::app {
namespace {

const script::BindingList kDiagnosticsClasses =
    script::Classes<ProfileManager, FpsInfo, DebugConsole, DebugConsoleScrollbar, DebugUILine>("");

}  // namespace
}  // namespace ormo::app
