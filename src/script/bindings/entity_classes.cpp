// Entity presentation as scripts see it, as globals: the facade with its statics and callbacks, and the
// skills and handlers that it hands out as opaque values.
#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/effects/bone_physics.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "entity/facade/entity_behavior.h"
#include "entity/skill/skill.h"
#include "entity/state/action/state_skilling_new.h"
#include "entity/state/movement/state_link_new.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"
#include "script/bindings/entity_values.h"

namespace ormo::script {
namespace {

const BindingList kRendererClasses =
    Classes<engine::Renderer, engine::MeshFilter, engine::MeshRenderer, engine::SkinnedMeshRenderer,
            engine::MaterialPropertyBlock, engine::Light>("Engine");

const BindingList kEntityClasses =
    Classes<entity::EntityBehavior, entity::Skill, entity::StateSkillingNew, entity::StateLinkNew>("");

}  // namespace

}  // namespace ormo::script
