// The resource layer's caches, facade and pools that scripts see, as globals.
#include "resources/cache/asset_ref_base.h"
#include "resources/cache/loader_component.h"
#include "resources/cache/resource_manager.h"
#include "resources/counting/asset_counter.h"
#include "resources/counting/asset_ref_component.h"
#include "resources/pool/object_manager.h"
#include "resources/scene/scene_node_data.h"
#include "resources/scene/verify_map_replace.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"
#include "script/host/coroutine_runner.h"

namespace ormo::script {
namespace {

// ElementDataDict is nested in SceneNodeDataScriptable and is listed in its own right. The names
// are types and follow their declarations letter by letter, LigthMapInfo included.
// CoroutineRunner's header is included above, but that class is bound by the list in
// script_host_classes.cpp and does not belong here too.
const BindingList kResourceCacheClasses =
    Classes<resources::ResourceManager, resources::ObjectManager, resources::AssetRefBase,
            resources::LoaderComponent, resources::AssetCounter, resources::AssetRefComponent,
            resources::VerifyMapReplace, resources::SceneNodeDataScriptable,
            resources::SceneNodeDataScriptable::ElementDataDict, resources::Clist, resources::SceneResInfo,
            resources::LigthMapInfo>("");

}  // namespace
}  // namespace ormo::script
