// QvColorModulate: animates the colour of everything below its object along a curve, between a start and an
// end colour, multiplied with, added to or taken from each item's own colour. On a UI node it colours the
// UI graphics; elsewhere it writes "_TintColor" into the property block of each renderer whose material has
// one. The items and their colours are recorded when the component is made, inactive ones included.
//
// Enabling it starts a pass; a pass loops or ends on its last colour. Main thread only.
#pragma once

#include <vector>

#include "engine/animation/curve.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace ormo::render {

class QvColorModulate final : public engine::Component {
 public:
  enum METHOD : int32_t { MUL = 0, ADD = 1, SUB = 2 };

  struct UI_ORG_INFO {
    engine::Handle<engine::Graphic> kG;
    Color kOrgColor;
  };
  struct RENDER_ORG_INFO {
    engine::Handle<engine::Renderer> renderer;
    engine::MaterialPropertyBlock kMPB;
    Color kOrgColor;
  };

  METHOD _Method = MUL;
  engine::AnimationCurve _Curve;  // the blend from start to end colour over a pass; none: a rise and fall
  float _Factor = 1;
  float _Time = 1;  // seconds a pass; 0 or less reaches the end at once
  bool _Loop = true;
  Color _StartColor{1, 1, 1, 1};
  Color _EndColor{1, 1, 1, 0};

  // Starts a pass when stopped, or over again when `bRestart`.
  void Play(bool bRestart);
  void Stop() { m_fTick = -1; }
  void Pause() { m_bPause = true; }
  void Resume() { m_bPause = false; }
  // Gives the graphics their recorded colours back and clears the renderers' blocks.
  void Restore();

  bool playing() const { return m_fTick >= 0; }

  void Awake() override;
  void OnEnable() override { m_fTick = 0; }
  void Update() override;

  static void Describe(auto& type) {
    type.Named("QvColorModulate");
    type.Base(engine::of<engine::Component>);
    type.Saved("_Method", &QvColorModulate::_Method,
               engine::Says("how the colour is applied: MUL 0, ADD 1, SUB 2"));
    type.Saved("_Curve", &QvColorModulate::_Curve,
               engine::Says("the blend from start to end colour over a pass"));
    type.Saved("_Factor", &QvColorModulate::_Factor, engine::Says("the colour's strength"));
    type.Saved("_Time", &QvColorModulate::_Time, engine::Says("seconds a pass takes"));
    type.Saved("_Loop", &QvColorModulate::_Loop, engine::Says("repeat the pass"));
    type.Saved("_StartColor", &QvColorModulate::_StartColor, engine::Says("the colour at the start"));
    type.Saved("_EndColor", &QvColorModulate::_EndColor, engine::Says("the colour at the end"));
    type.Method("Play", &QvColorModulate::Play,
                engine::Says("bRestart", "starts a pass, or starts it over when bRestart"));
    type.Method("Stop", &QvColorModulate::Stop, engine::Says("", "stops the pass"));
    type.Method("Pause", &QvColorModulate::Pause, engine::Says("", "pauses the pass"));
    type.Method("Resume", &QvColorModulate::Resume, engine::Says("", "resumes the pass"));
    type.Method("Restore", &QvColorModulate::Restore,
                engine::Says("", "gives the graphics their own colours back"));
    type.Property("playing", &QvColorModulate::playing, engine::Says("true while a pass runs"));
    type.Enum("METHOD", {{"MUL", 0}, {"ADD", 1}, {"SUB", 2}},
              engine::Says("ways of applying the colour: MUL 0, ADD 1, SUB 2"));
  }

 private:
  Color Combine(const Color& own, const Color& k) const;

  int m_iTintColorID = 0;
  bool m_bIsUI = false;
  float m_fTick = -1;  // seconds into the current pass; negative: stopped
  bool m_bPause = false;
  std::vector<UI_ORG_INFO> m_listUOI;
  std::vector<RENDER_ORG_INFO> m_mapROI;
};

}  // namespace ormo::render
