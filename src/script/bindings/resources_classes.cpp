// The resource layer's classes that scripts see, as globals.
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "resources/registry/file_reflector_manager.h"
#include "resources/update/download_manager.h"
#include "script/binding/machine.h"
#include "script/host/coroutine_runner.h"

namespace ormo::script {
namespace {

const BindingList kResourcesClasses =
    Classes<resources::PathUtil, resources::FileUtil, resources::RefKeyData, resources::FileReflectorManager,
            resources::JsonInfo, resources::FileInfo, resources::CWebClient, resources::DownloadManager>("");

}  // namespace
}  // namespace ormo::script
