// ScreenOffset: an image effect of the main camera, apart from the post-processing stack, that cuts the
// picture along a slanted line and slides the halves apart, timed in stages: delay, fade in, hold, fade out,
// then it switches itself off. ScreenOffsetEffect starts one from an effect template; it plays only at
// PERFECT render quality.
//
// Without its shader the sequence still runs and the picture passes unchanged. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/assets/asset.h"
#include "engine/assets/material.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/component.h"

namespace ormo::render {

class ScreenOffset : public engine::Component, public engine::CameraStageListener {
 public:
  static constexpr std::string_view SHADER_NAME = "Hidden/Post FX/Screen Offset";
  enum class EScreenCutStage : int32_t {
    None = 0,
    Delay = 1,
    FadeIn = 2,
    Persistent = 3,
    FadeOut = 4,
    Finished = 5
  };

  float delay = 0;  // seconds
  float fadeInTime = 0;
  float persistentTime = 0;
  float fadeOutTime = 0;

  void InitParams(float yLeft, float yRight, float offsetStrength, float midBlack, float delay, float fadein,
                  float persistent, float fadeout);

  EScreenCutStage stage() const { return m_CurrentStage; }
  float offsetPercent() const { return m_CurrentOffsetPercent; }
  // Null until the first InitParams, and while the shader cannot be found.
  engine::Material* material() const { return m_Material.get(); }

  void Update() override;
  bool imageEffect() const override { return true; }
  bool OnImageRendered(engine::Camera& camera, engine::GpuRenderTarget* source,
                       engine::GpuRenderTarget* destination) override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("ScreenOffset");
    type.Base(engine::of<engine::Component>);
  }

 private:
  engine::Material* EnsureMaterial();
  // Moves the stage clock; answers whether `length` is reached, then starting the next stage's clock.
  bool Advance(float dt, float length);

  engine::AssetRef<engine::Material> m_Material;
  float m_CurrentOffsetPercent = 0;
  EScreenCutStage m_CurrentStage = EScreenCutStage::None;
  float m_StageTime = 0;
  engine::ShaderProperties m_Values;  // the material's values as the blit takes them, kept between frames
};

class ScreenOffsetEffect : public engine::Component {
 public:
  float delay = 0;  // seconds
  float fadeInTime = 1;
  float persistentTime = 1;
  float fadeOutTime = 1;
  float yLeft = 1;
  float yRight = 0;
  float offsetStrength = 1;  // hundredths of the screen
  float midBlack = 1;        // hundredths of the screen

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("ScreenOffsetEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("delay", &ScreenOffsetEffect::delay, engine::Says("seconds before it begins"));
    type.Saved("fadeInTime", &ScreenOffsetEffect::fadeInTime,
               engine::Says("seconds the screen splits apart"));
    type.Saved("persistentTime", &ScreenOffsetEffect::persistentTime, engine::Says("seconds it stays split"));
    type.Saved("fadeOutTime", &ScreenOffsetEffect::fadeOutTime, engine::Says("seconds it joins again"));
    type.Saved("yLeft", &ScreenOffsetEffect::yLeft, engine::Says("the split line's height at the left"));
    type.Saved("yRight", &ScreenOffsetEffect::yRight, engine::Says("the split line's height at the right"));
    type.Saved("offsetStrength", &ScreenOffsetEffect::offsetStrength,
               engine::Says("how far the halves move, in hundredths of the screen"));
    type.Saved("midBlack", &ScreenOffsetEffect::midBlack,
               engine::Says("the black gap, in hundredths of the screen"));
  }

 private:
  // Starts the sequence on the main camera's screen offset; false when there is none to be had.
  bool Play();

  engine::Handle<ScreenOffset> m_ScreenOffset;
};

}  // namespace ormo::render
