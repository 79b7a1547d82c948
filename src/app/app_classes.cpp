// The app layer's classes that scripts see, as globals.
#include "app/boot/app_driver.h"
#include "app/boot/game_init.h"
#include "app/boot/ormo_app.h"
#include "app/parser/script_parser.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::app {
namespace {

const script::BindingList kAppClasses = script::Classes<AppDriver, GameInit, OrmoApp>("");
// A placeholder is a component like any other to a script, and its curve list holds curve records.
const script::BindingList kParserClasses =
    script::Classes<ScriptParser, ScrollEventHandler, ui::CurveData>("");

}  // namespace
}  // namespace ormo::app
