// The network engine's classes that scripts see, as globals.
#include "net/http/http_manager.h"
#include "script/binding/machine.h"

namespace ormo::script {
namespace {

const BindingList kNetClasses = Classes<net::HttpManager>("");

}  // namespace
}  // namespace ormo::script
