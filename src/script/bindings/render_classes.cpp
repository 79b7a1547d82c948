// The rendering classes that scripts see, as globals.
#include "render/components/effects/animated_texture.h"
#include "render/components/effects/coin_effect.h"
#include "render/components/effects/curve_effect.h"
#include "render/components/effects/ui_model_effect.h"
#include "render/components/renderer/qv_billboard.h"
#include "render/components/renderer/qv_color_modulate.h"
#include "render/components/renderer/qv_rotation_ctrl.h"
#include "render/components/renderer/qv_uv_animation.h"
#include "render/components/renderer/qv_z_offset.h"
#include "render/components/ui/qv_canvas_renderer_clip_rect.h"
#include "render/components/ui/qv_model_render_on_ui.h"
#include "render/components/ui/qv_resolution_adapter_for_ui_effect.h"
#include "render/components/ui/qv_sort_layer.h"
#include "render/components/ui/qv_ui_for_progress_bar.h"
#include "render/components/ui/qv_ui_raw_image_frame_ani_by_uv.h"
#include "render/post/mrt_support.h"
#include "render/post/qv_outline.h"
#include "render/post/qv_render_image_opt.h"
#include "render/quality/game_setting.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

// Settings and post-processing stand in this list, and the components placed on templates and
// screens in the next one. A nested type needs an entry of its own under its qualified name, as
// QvBillboard::RendererBlock has below: naming the outer class does not name the inner one. Within
// one source file such constants are initialized from top to bottom, but the language promises no
// order between files, so building a list must not rely on a list from another file being there
// already.
const BindingList kRenderClasses =
    script::Classes<render::GAME_SETTING, render::QvRenderImageOpt, render::QvOutline, render::MrtSupport>(
        "");

// The effect components on templates and screens.
const BindingList kRenderEffectClasses =
    script::Classes<render::QvBillboard, render::QvBillboard::RendererBlock, render::QvColorModulate,
                    render::QvRotationCtrl, render::QvUVAnimation, render::QvZOffset, render::AnimatedTexture,
                    render::CoinEffect, render::CurveEffect, render::UIModelEffect, render::QvModelRenderOnUI,
                    render::QvSortLayer, render::QvResolutionAdapterForUIEffect,
                    render::QvCanvasRendererClipRect, render::QvUIForProgressBar,
                    render::QvUIRawImageFrameAniByUV>("");

}  // namespace
}  // namespace ormo::script
