// The radial blur drivers: RadialBlurEffect (on effect templates and scene objects) plays a blur on the main
// camera's post-processing stack: delay, fade in, show, fade out, then the blur is switched off.
// RadialBlurTimeline (for cutscenes) does the same on a camera of its own choosing, from its enable on,
// and keeps the blur switched on at strength 0 until it is disabled.
//
// A stack without a profile counts as no stack. Fade times of 0 count as a thousandth of a second.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/scene/component.h"
#include "render/post/camera_stack.h"

namespace ormo::render {

// The per-second rates at which a blur's sample distance and strength move over a fade.
struct BlurFade {
  float m_SampleDistChangeSpeed = 0;
  float m_StrengthChangeSpeed = 0;
  static BlurFade Over(float sampleDistance, float strength, float fadeTime);
};

class RadialBlurEffect : public engine::Component {
 public:
  enum class RadialBlurStep : int32_t { Delay = 0, FadeIn = 1, Show = 2, FadeOut = 3, Stop = 4 };

  float blurDelayTime = 0;  // seconds
  float blurFadeInTime = 0.2f;
  float blurShowTime = 0.5f;
  float blurFadeOutTime = 0.2f;
  float blurSampleDistance = 0.2f;
  float blurStrength = 3;
  bool isHorizonlBlur = false;

  RadialBlurStep step() const { return m_CurrentStep; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("RadialBlurEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("blurDelayTime", &RadialBlurEffect::blurDelayTime,
               engine::Says("seconds before the blur begins"));
    type.Saved("blurFadeInTime", &RadialBlurEffect::blurFadeInTime, engine::Says("seconds it grows"));
    type.Saved("blurShowTime", &RadialBlurEffect::blurShowTime, engine::Says("seconds it holds"));
    type.Saved("blurFadeOutTime", &RadialBlurEffect::blurFadeOutTime, engine::Says("seconds it fades"));
    type.Saved("blurSampleDistance", &RadialBlurEffect::blurSampleDistance,
               engine::Says("how far it samples"));
    type.Saved("blurStrength", &RadialBlurEffect::blurStrength, engine::Says("its strength"));
    type.Saved("isHorizonlBlur", &RadialBlurEffect::isHorizonlBlur,
               engine::Says("blur sideways instead of from the centre"));
  }

 private:
  engine::PostProcessStack* Stack();
  void StartBlur(engine::PostProcessStack& stack);
  void EndBlur();

  BlurFade m_Speed;
  double m_ShowEndTime = 0;  // game time
  float m_DelayTime = 0;
  // A fresh component plays nothing until it is enabled at a quality that allows it.
  RadialBlurStep m_CurrentStep = RadialBlurStep::Stop;
  engine::Handle<engine::PostProcessStack> m_Stack;
};

class RadialBlurTimeline : public engine::Component {
 public:
  enum class RadialBlurStep : int32_t { FadeIn = 0, Show = 1, FadeOut = 2 };

  engine::Handle<engine::Camera> customeCamera;
  float blurFadeInTime = 0.2f;
  float blurShowTime = 0.5f;
  float blurFadeOutTime = 0.2f;
  float blurSampleDistance = 0.2f;
  float blurStrength = 3;

  RadialBlurStep step() const { return m_CurrentStep; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("RadialBlurTimeline");
    type.Base(engine::of<engine::Component>);
    type.Saved("customeCamera", &RadialBlurTimeline::customeCamera,
               engine::Says("the camera whose post-processing it drives"));
    type.Saved("blurFadeInTime", &RadialBlurTimeline::blurFadeInTime, engine::Says("seconds it grows"));
    type.Saved("blurShowTime", &RadialBlurTimeline::blurShowTime, engine::Says("seconds it holds"));
    type.Saved("blurFadeOutTime", &RadialBlurTimeline::blurFadeOutTime, engine::Says("seconds it fades"));
    type.Saved("blurSampleDistance", &RadialBlurTimeline::blurSampleDistance,
               engine::Says("how far it samples"));
    type.Saved("blurStrength", &RadialBlurTimeline::blurStrength, engine::Says("its strength"));
  }

 private:
  engine::PostProcessStack* Stack() const { return DrivableStack(customeCamera.get()); }

  BlurFade m_Speed;
  double m_ShowEndTime = 0;
  RadialBlurStep m_CurrentStep = RadialBlurStep::FadeIn;
};

}  // namespace ormo::render
