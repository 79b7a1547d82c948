// The paths a floating text can take: each gives, over the normalised time 0..1 of its duration, the
// offset from where the text stands, its opacity and its uniform scale. Paths are content, authored as
// curves; AnimationTextCurveList holds the set on a scene object for AnimationText to pick from.
// Main thread only.
#pragma once

#include <vector>

#include "engine/animation/curve.h"
#include "engine/scene/component.h"

namespace ormo::ui {

struct AnimationTextCurve {
  float time = 0;  // seconds the path lasts
  engine::AnimationCurve posX, posY;
  engine::AnimationCurve alpha;
  engine::AnimationCurve scale;

  static void Describe(auto& type) {
    type.Named("AnimationTextCurve");
    type.Constructor(
        +[] { return AnimationTextCurve{}; }, engine::Says("", "an empty path"));
    type.Saved("time", &AnimationTextCurve::time, engine::Says("seconds the path lasts"));
    type.Saved("posX", &AnimationTextCurve::posX, engine::Says("the sideways offset over the path's time"));
    type.Saved("posY", &AnimationTextCurve::posY, engine::Says("the upward offset over the path's time"));
    type.Saved("alpha", &AnimationTextCurve::alpha, engine::Says("the opacity over the path's time"));
    type.Saved("scale", &AnimationTextCurve::scale, engine::Says("the size over the path's time"));
  }
};

class AnimationTextCurveList : public engine::Component {
 public:
  std::vector<AnimationTextCurve> curves;

  static void Describe(auto& type) {
    type.Named("AnimationTextCurveList");
    type.Base(engine::of<engine::Component>);
    type.Saved("curves", &AnimationTextCurveList::curves, engine::Says("the paths a floating text can take"));
  }
};

}  // namespace ormo::ui
