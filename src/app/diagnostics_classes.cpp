// The app layer's measuring and debugging classes that scripts see, as globals.
#include "app/profile/profile_manager.h"
#include "script/binding/machine.h"

namespace ormo::app {
namespace {

const script::BindingList kDiagnosticsClasses = script::Classes<ProfileManager>("");

}  // namespace
}  // namespace ormo::app
