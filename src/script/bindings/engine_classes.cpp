// The engine classes that scripts see, under the table `Engine`.
#include "engine/assets/asset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

const BindingList kEngineClasses =
    Classes<engine::Object, engine::Component, engine::Transform, engine::SceneObject, engine::Asset,
            engine::Template, engine::SceneAsset, engine::Scene, engine::SceneLoad, engine::SceneManager,
            Vector2, Vector3, Vector4, Quaternion, Color>("Engine");

}  // namespace
}  // namespace ormo::script
