/*
 * Works out the picture's size and the screen's size in design units, then enlarges the picture
 * until it covers the screen. OnEnable relies on the design ratio that Awake stored and on
 * SourceSize having run first. A size taken from the picture stays in imgWidth and imgHeight, so
 * later enables reuse it.
 */
#include "ui/widgets/bg_auto_scale.h"

#include "core/world/base_predefine.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"

namespace ormo::ui {
namespace {

float DesignWidth() { return static_cast<float>(core::BASE_PREDEFINE::REF_DESIGN_WIDTH()); }
float DesignHeight() { return static_cast<float>(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT()); }

}  // namespace

void BgAutoScale::Awake() { defaultRatio = DesignWidth() / DesignHeight(); }

void BgAutoScale::SourceSize() {
  img = GetComponent<engine::UIImage>();
  rimg = GetComponent<engine::RawImage>();
  // One missing dimension is enough to have both replaced.
  const bool unset = imgWidth <= 0 || imgHeight <= 0;
  if (img && img->overrideSprite() && img->overrideSprite()->texture) {
    if (unset) {
      imgWidth = img->preferredWidth();
      imgHeight = img->preferredHeight();
    }
  } else if (rimg && rimg->texture()) {
    if (unset) {
      imgWidth = static_cast<float>(rimg->texture()->width);
      imgHeight = static_cast<float>(rimg->texture()->height);
    }
  } else if (unset) {
    imgWidth = DesignWidth();
    imgHeight = DesignHeight();
  }
}

void BgAutoScale::OnEnable() {
  SourceSize();
  const float d = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // The design side that would fall short grows: for a 1920 by 1080 design, a screen ratio of 2
  // gives 2160 by 1080, and 1.5 gives 1920 by 1280.
  if (d > defaultRatio) {
    screenHeight = DesignHeight();
    screenWidth = DesignHeight() * d;
  } else {
    screenWidth = DesignWidth();
    screenHeight = DesignWidth() / d;
  }
  float w = imgWidth, h = imgHeight;
  // The side that needs the greater enlargement decides: a 1000 by 1000 picture on a 2160 by 1080
  // screen becomes 2160 by 2160. The test of h keeps the division from meeting zero.
  if ((w < screenWidth || h < screenHeight) && h > 0) {
    const float aspect = w / h;
    if (d > aspect) {
      w = screenWidth;
      h = screenWidth / aspect;
    } else {
      w = aspect * screenHeight;
      h = screenHeight;
    }
  }
  tf = dynamic_cast<engine::RectTransform*>(&transform());
  if (!tf) return;
  tf->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {w, h}, {0.5f, 0.5f});
  tf->SetLocalPosition(Vector3(0));
}

}  // namespace ormo::ui
