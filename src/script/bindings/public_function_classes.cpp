// The static script library, as the global `PublicFunction`.
#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/physics_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "entity/cutscene/animator_behaviour.h"
#include "entity/facade/entity_behavior.h"
#include "script/api/public_function.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

// PublicFunction is the only class bound here. The engine, UI and entity headers above add nothing
// to the list themselves; they make those types known in this file. Before removing one, check
// that no function signature of PublicFunction needs its type to be complete when the binding is
// instantiated.
const BindingList kPublicFunctionClasses = Classes<PublicFunction>("");

}  // namespace
}  // namespace ormo::script
