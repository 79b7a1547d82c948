// The UI toolkit as scripts see it: globals under their own names.
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"
#include "ui/binding/button_click_effect.h"
#include "ui/binding/misc_func.h"
#include "ui/binding/non_rectangular_button_image.h"
#include "ui/binding/object_extension.h"
#include "ui/binding/ui_binding.h"
#include "ui/binding/ui_event_listener.h"
#include "ui/filter/keyword_filter.h"
#include "ui/floating/animation_text.h"
#include "ui/follow/copy_mg_rune_tower_follow.h"
#include "ui/follow/follow_target.h"
#include "ui/follow/ui_effect.h"
#include "ui/list/long_scroll_item_source.h"
#include "ui/list/long_scroll_rect.h"
#include "ui/list/loop_scroll_rect.h"
#include "ui/loaders/image_loaders.h"
#include "ui/loaders/raw_image_loaders.h"
#include "ui/text/emoji_text.h"
#include "ui/text/text_extend.h"
#include "ui/widgets/bg_auto_scale.h"
#include "ui/widgets/empty4_raycast.h"
#include "ui/widgets/filled_sliced_image.h"
#include "ui/widgets/input_field_tips.h"
#include "ui/widgets/raycast_filters.h"
#include "ui/widgets/renderer_order.h"
#include "ui/widgets/ui_tabbar.h"

namespace ormo::script {
namespace {

using namespace ui;

// The names resolve through the using-directive above, which makes ui's names visible as if they
// stood in ormo. A class of the same name declared directly in ormo::script would hide the ui one
// without an error, so a clash has to be settled by writing ui:: in front. ScrollRectEvent is
// nested in LongScrollRect and needs its own entry.
const BindingList kUiClasses =
    Classes<UIBinding, UIEventType, UIEventListener, ButtonClickEffect, ObjectExtension, MiscFunc,
            NonRectangularButtonImage, HrefClickEvent, EmojiText, KeywordFilter, LoopScrollTemplateSource,
            LoopScrollDataSource, LoopScrollCallLua, LoopScrollSendIndexSource, LoopScrollArraySource,
            LoopScrollRect, LoopHorizontalScrollRect, LoopVerticalScrollRect, InitOnStart,
            LongScrollItemSource, PoolObject, LongSR, LongScrollRect::ScrollRectEvent, LongScrollRect,
            LongHorizontalScrollRect, LongVerticalScrollRect>("");

// The lists in this file pass Classes the same second argument, so the split is by subject only,
// and moving a class from one to another does not change where scripts find it.
const BindingList kUiFollowClasses = Classes<FollowTarget, CopyMgRuneTowerFollow, UIEffect>("");

// The loader bases are listed beside the concrete loaders, as types that scripts see in their own
// right.
const BindingList kUiImageClasses =
    Classes<ImageLoaderBase, SpriteLoaderBase, TextureLoaderBase, ImageLoader, ImageTemplateLoader,
            RawImageLoader, RawImageTemplateLoader, BgAutoScale, FilledSlicedImage, Empty4Raycast, TouchMask,
            UIFocus, InputFieldTips, RendererOrder>("");

// AnimationTextCurve and AnimationTextCurveList are listed along with AnimationText, so all three
// are described to scripts.
const BindingList kUiWidgetClasses =
    Classes<TextExtend, UITabbar, AnimationTextCurve, AnimationTextCurveList, AnimationText>("");

}  // namespace
}  // namespace ormo::script
