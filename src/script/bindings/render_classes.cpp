// The rendering classes that scripts see, as globals.
#include "render/post/mrt_support.h"
#include "render/post/qv_outline.h"
#include "render/post/qv_render_image_opt.h"
#include "render/quality/game_setting.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

const BindingList kRenderClasses =
    script::Classes<render::GAME_SETTING, render::QvRenderImageOpt, render::QvOutline, render::MrtSupport>(
        "");

}  // namespace
}  // namespace ormo::script
