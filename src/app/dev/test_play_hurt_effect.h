// TestPlayHurtEffect: a development component that plays one floating-text path of a curve list on its own
// node, to see a path without the game: when enabled it takes path `m_curIndex` and moves, scales and fades
// (through its text's alpha) the node along it for as long as it stays enabled; the motion does not end at
// the path's end. Without a list or a path at that index it switches itself off. Main thread only.
#pragma once

#include <optional>

#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "ui/floating/animation_text_curve.h"

namespace ormo::app {

class TestPlayHurtEffect final : public engine::Component {
 public:
  engine::Handle<ui::AnimationTextCurveList> m_CurveList;
  int m_curIndex = 0;
  std::optional<ui::AnimationTextCurve> m_Curve;
  float m_StartTime = 0;
  engine::Handle<engine::Text> m_textComp;

  void OnEnable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("TestPlayHurtEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("m_CurveList", &TestPlayHurtEffect::m_CurveList,
               engine::Says("the floating-text paths to choose from"));
    type.Saved("m_curIndex", &TestPlayHurtEffect::m_curIndex, engine::Says("which path to play"));
  }
};

}  // namespace ormo::app
