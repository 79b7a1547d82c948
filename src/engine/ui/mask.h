// Masks: Mask shows its children only where its own graphic draws (through the stencil, so its shape and
// transparency count, and masks nest); RectClip shows its children only inside its rectangle (by a clip
// rectangle, without the stencil), and graphics wholly outside it are not drawn at all. Both let ray casts
// reach their children only inside them. Main thread only.
#pragma once

#include "engine/ui/graphic.h"

namespace ormo::engine {

class Mask : public UIComponent, public RaycastFilter {
 public:
  bool drawMask() const { return draw_mask_; }
  void SetDrawMask(bool show);
  Graphic* graphic() const { return GetComponent<Graphic>(); }
  // Enabled, with an enabled graphic beside it.
  bool MaskEnabled() const;

  bool IsRaycastLocationValid(const Vector2& screen_point, const Camera* camera) override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("Mask");
    type.Base(of<UIComponent>);
    type.Saved("drawMask", &Mask::draw_mask_,
               Says("whether the mask's own graphic is drawn, as content stores it"));
    type.Property("drawMask", &Mask::drawMask, &Mask::SetDrawMask,
                  Says("whether the mask's own graphic is drawn too, or only cuts its children's shape; true "
                       "unless set"));
    type.Method(
        "MaskEnabled", &Mask::MaskEnabled,
        Says("",
             "true while the mask is enabled with an enabled graphic beside it, and so masks its children"));
  }

 private:
  void Changed();
  bool draw_mask_ = true;
};

class RectClip : public UIComponent, public RaycastFilter {
 public:
  // The rectangle in the space of `canvas`'s transform.
  Rect CanvasRect(const Matrix4x4& world_to_canvas) const;

  bool IsRaycastLocationValid(const Vector2& screen_point, const Camera* camera) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRectSizeChanged() override;
  void OnTransformMoved() override;

  static void Describe(auto& type) {
    type.Named("RectClip");
    type.Base(of<UIComponent>);
  }

 private:
  void Changed();
};

}  // namespace ormo::engine
