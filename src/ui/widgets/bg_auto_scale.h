// BgAutoScale: sizes a full-screen background so that it covers the screen at any aspect ratio, keeping the
// picture's own aspect; one already large enough keeps its size. Sized each time it is enabled, from the
// image's or raw image's picture unless imgWidth and imgHeight say otherwise. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ormo::ui {

class BgAutoScale : public engine::Component {
 public:
  float imgWidth = 0;  // the background's own size; 0 or less: taken from the picture
  float imgHeight = 0;
  float screenWidth = 0;  // the screen in design units, computed
  float screenHeight = 0;
  float defaultRatio = 0;  // design width over design height when the component was made

  void Awake() override;
  void OnEnable() override;

  static void Describe(auto& type) {
    type.Named("BgAutoScale");
    type.Base(engine::of<engine::Component>);
    type.Saved("imgWidth", &BgAutoScale::imgWidth,
               engine::Says("the background's own width; 0 or less: the picture's"));
    type.Saved("imgHeight", &BgAutoScale::imgHeight,
               engine::Says("the background's own height; 0 or less: the picture's"));
    type.Field("imgWidth", &BgAutoScale::imgWidth,
               engine::Says("the background's own width; 0 or less: the picture's"));
    type.Field("imgHeight", &BgAutoScale::imgHeight,
               engine::Says("the background's own height; 0 or less: the picture's"));
  }

 private:
  void SourceSize();

  engine::Handle<engine::UIImage> img;
  engine::Handle<engine::RawImage> rimg;
  engine::Handle<engine::RectTransform> tf;
};

}  // namespace ormo::ui
