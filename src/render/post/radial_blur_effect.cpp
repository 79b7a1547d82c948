/*
 * Plays timed radial blurs by advancing a small state machine once per Update and writing sample
 * distance and strength into the profile of a camera's post-processing stack. Both components
 * share the same arithmetic: BlurFade::Over turns target and duration into rates, and FadeIn and
 * FadeOut apply those rates to a copy of the settings, which Update then stores back. The rates
 * must therefore be recomputed before each fade begins. The stack is fetched anew in every call
 * and may be null, in which case Update leaves the sequence where it is.
 */
#include "render/post/radial_blur_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "render/settings/render_setting.h"

namespace ormo::render {
namespace {

constexpr float kShortest = 0.001f;

using BlurSettings = engine::RadialBlurModel::Settings;

// Dereferences the profile unchecked, so pass only a stack obtained from Stack(), which yields
// none when the profile is missing.
BlurSettings& Model(engine::PostProcessStack& stack) { return stack.profile()->radialBlur.settings; }

// One frame of a fade in: reaches the target, or moves towards it. Answers whether it arrived.
bool FadeIn(BlurSettings& blur, const BlurFade& speed, float dt, float sampleDistance, float strength) {
  // Strength alone decides arrival, and the sample distance snaps along with it. With strength 3
  // over 0.2 s the rate is 15 per second, so a 0.02 s frame moves 0.3 and the fade ends once less
  // than 0.3 remains. Snapping prevents overshoot.
  if (speed.m_StrengthChangeSpeed * dt > std::abs(blur.strength - strength)) {
    blur = {sampleDistance, strength};
    return true;
  }
  blur.sampleDistance += speed.m_SampleDistChangeSpeed * dt;
  blur.strength += speed.m_StrengthChangeSpeed * dt;
  return false;
}

// One frame of a fade out towards (0, 0). Answers whether it arrived.
bool FadeOut(BlurSettings& blur, const BlurFade& speed, float dt) {
  // Tested before subtracting, so the strength lands on exactly 0 instead of stepping below it.
  if (std::abs(blur.strength) < speed.m_StrengthChangeSpeed * dt) {
    blur = {0, 0};
    return true;
  }
  blur.sampleDistance -= speed.m_SampleDistChangeSpeed * dt;
  blur.strength -= speed.m_StrengthChangeSpeed * dt;
  return false;
}

}  // namespace

BlurFade BlurFade::Over(float sampleDistance, float strength, float fadeTime) {
  const float time = std::max(fadeTime, kShortest);
  return {std::max(sampleDistance, kShortest) / time, std::max(strength, kShortest) / time};
}

engine::PostProcessStack* RadialBlurEffect::Stack() {
  return Drivable(engine::KeepFound(m_Stack, [this] {
    engine::PostProcessStack* found = StackOf(engine::Camera::main());
    if (found) found->SetIsHorizontalBlur(isHorizonlBlur);  // the blur's direction, told once on finding
    return found;
  }));
}

void RadialBlurEffect::OnEnable() {
  const RenderSetting* setting = RenderSetting::Instance();
  // The step is still Stop here, from construction or from OnDisable, so Update does nothing at
  // LOW quality.
  if (setting && setting->renderQuality == RenderQuality::LOW) return;
  m_DelayTime = 0;
  m_CurrentStep = RadialBlurStep::Delay;
}

void RadialBlurEffect::OnDisable() {
  if (engine::PostProcessStack* stack = Stack()) stack->SetRadialBlurActive(false);
  m_CurrentStep = RadialBlurStep::Stop;
}

void RadialBlurEffect::StartBlur(engine::PostProcessStack& stack) {
  m_Speed = BlurFade::Over(blurSampleDistance, blurStrength, blurFadeInTime);
  m_CurrentStep = RadialBlurStep::FadeIn;
  // The stack may have played another effect's variant since it was first found.
  stack.SetIsHorizontalBlur(isHorizonlBlur);
  stack.SetRadialBlurActive(true);
  // FadeIn adds to whatever the model holds, so values left by an earlier blur would distort the
  // ramp.
  Model(stack) = {0, 0};
}

void RadialBlurEffect::EndBlur() {
  m_Speed = BlurFade::Over(blurSampleDistance, blurStrength, blurFadeOutTime);
  m_CurrentStep = RadialBlurStep::FadeOut;
}

void RadialBlurEffect::Update() {
  engine::PostProcessStack* stack = Stack();
  if (!stack || m_CurrentStep == RadialBlurStep::Stop) return;
  const float dt = engine::Time::deltaTime();
  if (m_CurrentStep == RadialBlurStep::Delay) {
    m_DelayTime += dt;
    if (m_DelayTime < blurDelayTime) return;
    // Control goes on into the switch with the step now FadeIn, so the first fade step happens in
    // this same frame. With a delay of 0 that is the first Update.
    StartBlur(*stack);
  }
  BlurSettings blur = Model(*stack);
  switch (m_CurrentStep) {
    case RadialBlurStep::FadeIn:
      if (FadeIn(blur, m_Speed, dt, blurSampleDistance, blurStrength)) {
        m_CurrentStep = RadialBlurStep::Show;
        m_ShowEndTime = engine::Time::time() + blurShowTime;
      }
      break;
    case RadialBlurStep::Show:
      if (engine::Time::time() > m_ShowEndTime) EndBlur();
      break;
    case RadialBlurStep::FadeOut:
      if (FadeOut(blur, m_Speed, dt)) {
        stack->SetRadialBlurActive(false);
        m_CurrentStep = RadialBlurStep::Stop;
      }
      break;
    default:
      break;
  }
  // The fades worked on a local copy; without this store their progress would be lost. In Show it
  // writes back unchanged values.
  Model(*stack) = blur;
}

void RadialBlurTimeline::OnEnable() {
  m_Speed = BlurFade::Over(blurSampleDistance, blurStrength, blurFadeInTime);
  m_CurrentStep = RadialBlurStep::FadeIn;
  if (engine::PostProcessStack* stack = Stack()) {
    stack->SetRadialBlurActive(true);
    Model(*stack) = {0, 0};
  }
}

void RadialBlurTimeline::OnDisable() {
  if (engine::PostProcessStack* stack = Stack()) stack->SetRadialBlurActive(false);
}

void RadialBlurTimeline::Update() {
  engine::PostProcessStack* stack = Stack();
  if (!stack) return;
  const float dt = engine::Time::deltaTime();
  BlurSettings blur = Model(*stack);
  switch (m_CurrentStep) {
    case RadialBlurStep::FadeIn:
      if (FadeIn(blur, m_Speed, dt, blurSampleDistance, blurStrength)) {
        m_CurrentStep = RadialBlurStep::Show;
        m_ShowEndTime = engine::Time::time() + blurShowTime;
      }
      break;
    case RadialBlurStep::Show:
      if (engine::Time::time() > m_ShowEndTime) {
        // The fade-out has its own duration, so the fade-in rates cannot be reused.
        m_Speed = BlurFade::Over(blurSampleDistance, blurStrength, blurFadeOutTime);
        m_CurrentStep = RadialBlurStep::FadeOut;
      }
      break;
    case RadialBlurStep::FadeOut:
      // At the end it rests at (0, 0) with the blur still on, until the component is disabled.
      FadeOut(blur, m_Speed, dt);
      break;
  }
  Model(*stack) = blur;
}

}  // namespace ormo::render
