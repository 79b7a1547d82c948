// NonRectangularButtonImage: an image that the pointer hits only inside the 2D collider on its object, so
// that round or odd-shaped buttons do not catch presses at their corners. Main thread only.
#pragma once

#include "engine/physics/flat_collider.h"
#include "engine/ui/ui_image.h"

namespace ormo::ui {

class NonRectangularButtonImage : public engine::UIImage, public engine::RaycastFilter {
 public:
  bool IsRaycastLocationValid(const Vector2& screen_point, const engine::Camera* camera) override;
  void Awake() override;

  static void Describe(auto& type) {
    type.Named("NonRectangularButtonImage");
    type.Base(engine::of<engine::UIImage>);
  }

 private:
  engine::Handle<engine::FlatCollider> myCollider;
};

}  // namespace ormo::ui
