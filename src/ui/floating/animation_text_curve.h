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
    type.Constructor(+[] { return AnimationTextCurve{}; });
    type.Saved("time", &AnimationTextCurve::time);
    type.Saved("posX", &AnimationTextCurve::posX);
    type.Saved("posY", &AnimationTextCurve::posY);
    type.Saved("alpha", &AnimationTextCurve::alpha);
    type.Saved("scale", &AnimationTextCurve::scale);
  }
};

class AnimationTextCurveList : public engine::Component {
 public:
  std::vector<AnimationTextCurve> curves;

  static void Describe(auto& type) {
    type.Named("AnimationTextCurveList");
    type.Base(engine::of<engine::Component>);
    type.Saved("curves", &AnimationTextCurveList::curves);
  }
};

}  // namespace ormo::ui
