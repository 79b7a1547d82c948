// The engine's world as scripts see it, under the table `Engine`: physics, animation, navigation,
// particles and effects, timelines and virtual cameras.
#include "engine/animation/animator.h"
#include "engine/effects/bone_physics.h"
#include "engine/effects/sun_shadow.h"
#include "engine/effects/trail_renderer.h"
#include "engine/effects/weapon_trail.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/flat_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/timeline/playable_director.h"
#include "engine/virtual_camera/virtual_camera.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

// The `Engine` table is filled from several files, not only from this list: the renderers and
// Light come from entity_classes.cpp, PlayableBinding from entity_fx_classes.cpp and AudioListener
// from platform_classes.cpp. Look there before adding an engine class, so that it is not bound
// twice. Including a header binds nothing: scene_object.h and transform.h are included above, yet
// neither has an entry here. The string applies to the whole list, so a class meant for another
// table needs a list of its own.
const BindingList kWorldClasses =
    Classes<engine::Collider, engine::FlatCollider, engine::FlatBoxCollider, engine::FlatPolygonCollider,
            engine::BoxCollider, engine::SphereCollider, engine::CapsuleCollider, engine::MeshCollider,
            engine::Rigidbody, engine::Animator, engine::AnimationClipAsset, engine::AnimatorControllerAsset,
            engine::StateHook, engine::NavMeshAgent, engine::NavMeshSurface, engine::NavMeshData,
            engine::ParticleSystem, engine::ParticleSystemRenderer, engine::TrailRenderer,
            engine::LineRenderer, engine::WeaponTrail, engine::BonePhysics, engine::SunShadow,
            engine::SunShadowCamera, engine::PlayableDirector, engine::PlayableBehaviour,
            engine::TimelineAsset, engine::VirtualCamera, engine::VirtualCameraDriver, engine::Physics,
            engine::RaycastHit>("Engine");

}  // namespace
}  // namespace ormo::script
