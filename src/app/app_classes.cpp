// The app layer's classes that scripts see, as globals.
#include "app/boot/app_driver.h"
#include "app/boot/game_init.h"
#include "app/boot/ormo_app.h"
#include "script/binding/machine.h"

namespace ormo::app {
namespace {

const script::BindingList kAppClasses = script::Classes<AppDriver, GameInit, OrmoApp>("");

}  // namespace
}  // namespace ormo::app
