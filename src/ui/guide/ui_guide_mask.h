// UIGuideMask: the dark layer of a tutorial step, stretched over the screen with a hole around the control
// that the player must press. Presses on that control pass through to it; presses anywhere else are
// caught by the mask.
//
// SetGuideRT arms it: the next update computes the hole (3 units larger than the target on every side)
// and rebuilds the mesh; the hole does not follow a target that moves later. SetGuideRTNoMask keeps the
// filter on a new target but draws nothing. Main thread only.
#pragma once

#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {

class UIGuideMask : public engine::Graphic, public engine::RaycastFilter {
 public:
  static constexpr float kHoleMargin = 3;  // units of hole beyond the target on each side

  engine::Handle<engine::RectTransform> arrow;
  Vector2 center{0};  // of the hole, in the mask's space
  Vector2 size{100, 100};
  Color maskColor{0, 0, 0, 0.5f};
  bool isDirty = false;  // the hole must be computed again from arrow
  bool isMask = false;   // whether the dark layer is drawn

  void SetGuideRT(engine::RectTransform* rt);
  void SetGuideRTNoMask(engine::RectTransform* rt);
  void DoUpdate();

  bool IsRaycastLocationValid(const Vector2& screen_point, const engine::Camera* camera) override;
  bool RaycastLocationValid(const Vector2& screenPoint, engine::Camera* eventCamera) {
    return IsRaycastLocationValid(screenPoint, eventCamera);
  }

  void Update() override { DoUpdate(); }

  static void Describe(auto& type) {
    using M = UIGuideMask;
    type.Named("UIGuideMask");
    type.Base(engine::of<engine::Graphic>);
    type.Saved("arrow", &M::arrow, engine::Says("the control the hole shows"));
    type.Saved("center", &M::center, engine::Says("the hole's centre, in the mask's space"));
    type.Saved("size", &M::size, engine::Says("the hole's width and height"));
    type.Saved("maskColor", &M::maskColor, engine::Says("the colour of the darkened area"));
    type.Method("SetGuideRT", &M::SetGuideRT,
                engine::Says("rt", "shows the control through a hole in the dark mask"));
    type.Method("SetGuideRTNoMask", &M::SetGuideRTNoMask,
                engine::Says("rt", "points at the control without darkening"));
    type.Method("DoUpdate", &M::DoUpdate, engine::Says("", "fits the hole to the control now"));
    type.Method(
        "IsRaycastLocationValid", &M::RaycastLocationValid,
        engine::Says("screenPoint, eventCamera", "true outside the hole: touches reach only the control"));
  }

 protected:
  void OnPopulateMesh(engine::MeshBuilder& mesh) override;
};

}  // namespace ormo::ui
