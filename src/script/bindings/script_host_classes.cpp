// The script host's classes that scripts see.
#include "script/binding/machine.h"
#include "script/host/coroutine_runner.h"
#include "script/host/lua_behaviour.h"

namespace ormo::script {
namespace {

const BindingList kScriptHostClasses = Classes<CoroutineRunner, RoutineHolder, LuaBehaviour, Injection>("");

}  // namespace
}  // namespace ormo::script
