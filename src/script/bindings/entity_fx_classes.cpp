// Effects, missiles, cutscenes and the role-creation scene as scripts see them, as globals.
#include "entity/cutscene/animator_behaviour.h"
#include "entity/cutscene/cutscene.h"
#include "entity/cutscene/cutscene_playable.h"
#include "entity/cutscene/playable_director_callback.h"
#include "entity/effect/fabao_effect.h"
#include "entity/effect/line_render_effect.h"
#include "entity/effect/particle_fly_effect.h"
#include "entity/effect/sfx_behavior.h"
#include "entity/effect/sfx_color.h"
#include "entity/missile/base_trace_move.h"
#include "entity/missile/missile_behavior.h"
#include "entity/rolecreate/cached_fake_behavior.h"
#include "entity/rolecreate/create_role_effect.h"
#include "entity/rolecreate/trigger.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

// The classes are template arguments, not strings: adding one takes its header above as well as
// its name here, and a renamed class stops the build instead of going missing at run time.
const BindingList kEffectClasses =
    Classes<entity::SfxBehavior, entity::LineRenderEffect, entity::MissileBehavior, entity::SfxColor,
            entity::ParticleFlyEffect, entity::FabaoEffect>("");

// CUTSCENE_STORY_INFO is written as its header spells it.
const BindingList kCutsceneClasses =
    Classes<entity::Cutscene, entity::CUTSCENE_STORY_INFO, entity::CutscenePlayable,
            entity::PlayableDirectorCallback, entity::AnimatorBehaviour>("");

const BindingList kRoleClasses =
    Classes<entity::CreateRoleEffect, entity::CachedFakeBehavior, entity::Trigger>("");

// PlayableBinding is an engine type, so it goes into the `Engine` table with the engine's other
// classes. Classes takes one destination for the whole list, which is why this type cannot join
// one of the lists above.
const BindingList kTimelineValues = Classes<engine::PlayableBinding>("Engine");

}  // namespace
}  // namespace ormo::script
