// The development components are known by name to content, so that a developer can put them on an object
// of a scene or template; scripts do not see them.
#include "app/dev/box_collider_drawer.h"
#include "app/dev/empty_components.h"
#include "app/dev/export_jpg.h"
#include "app/dev/test_play_hurt_effect.h"
#include "app/dev/test_run_ui.h"
#include "app/dev/ui_rebuild_tracker.h"
#include "engine/describe/describe.h"

namespace ormo::app {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<ExportJPG>()),
                          engine::ClassInfo::Register(engine::ClassOf<BoxColliderDrawer>()),
                          engine::ClassInfo::Register(engine::ClassOf<UIRebuildTracker>()),
                          engine::ClassInfo::Register(engine::ClassOf<NewBehaviourScript>()),
                          engine::ClassInfo::Register(engine::ClassOf<PingClickObj>()),
                          engine::ClassInfo::Register(engine::ClassOf<TestRunUI>()),
                          engine::ClassInfo::Register(engine::ClassOf<TestPlayHurtEffect>()), true);

}  // namespace
}  // namespace ormo::app
