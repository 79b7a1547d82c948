// The engine classes that scripts see, under the table `Engine`.
#include "engine/assets/asset.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/device/input.h"
#include "engine/device/random.h"
#include "engine/device/screen.h"
#include "engine/device/stack_trace.h"
#include "engine/device/system_info.h"
#include "engine/render/camera.h"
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
            engine::Time, engine::Application, engine::Screen, engine::SystemInfo, engine::Input,
            engine::Touch, engine::Random, engine::StackTrace, engine::Camera, Vector2, Vector3, Vector4,
            Quaternion, Color, Bounds, Ray, engine::AndroidHost>("Engine");

}  // namespace
}  // namespace ormo::script
