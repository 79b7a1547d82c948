// Colour effects placed on UI elements in the editor, acting only while enabled. BlendColor blends every
// vertex's red, green and blue with one colour (the alpha stays). GradientColor multiplies every vertex
// colour by a vertical and a horizontal blend of two colours each, across the bounds of the whole stream or
// of each character; GradientAlpha does the same to the alpha. Blend factors are clamped to 0..1, and an
// axis without extent takes its offset alone. Main thread only.
#pragma once

#include "engine/ui/graphic.h"

namespace ormo::ui::UiEffect {

class BlendColor : public engine::MeshEffect {
 public:
  enum class BlendMode { Multiply = 0, Additive = 1, Subtractive = 2, Override = 3 };

  BlendMode m_blendMode = BlendMode::Multiply;
  Color m_color = kWhite;

  void ModifyMesh(engine::MeshBuilder& mesh) override;

  static void Describe(auto& type) {
    type.Named("BlendColor");
    type.Base(engine::of<engine::MeshEffect>);
    type.Saved("m_blendMode", &BlendColor::m_blendMode,
               engine::Says("how m_color is blended: Multiply 0, Additive 1, Subtractive 2, Override 3"));
    type.Saved("m_color", &BlendColor::m_color, engine::Says("the colour blended in"));
  }
};

class GradientColor : public engine::MeshEffect {
 public:
  Color m_colorTop = kWhite, m_colorBottom = kWhite;
  Color m_colorLeft = kWhite, m_colorRight = kWhite;
  float m_gradientOffsetVertical = 0, m_gradientOffsetHorizontal = 0;
  bool m_splitTextGradient = false;  // per character (six stream vertices) instead of the whole stream

  void ModifyMesh(engine::MeshBuilder& mesh) override;

  static void Describe(auto& type) {
    type.Named("GradientColor");
    type.Base(engine::of<engine::MeshEffect>);
    type.Saved("m_colorTop", &GradientColor::m_colorTop, engine::Says("the colour at the top"));
    type.Saved("m_colorBottom", &GradientColor::m_colorBottom, engine::Says("the colour at the bottom"));
    type.Saved("m_colorLeft", &GradientColor::m_colorLeft, engine::Says("the colour at the left"));
    type.Saved("m_colorRight", &GradientColor::m_colorRight, engine::Says("the colour at the right"));
    type.Saved("m_gradientOffsetVertical", &GradientColor::m_gradientOffsetVertical,
               engine::Says("shifts the upright gradient"));
    type.Saved("m_gradientOffsetHorizontal", &GradientColor::m_gradientOffsetHorizontal,
               engine::Says("shifts the sideways gradient"));
    type.Saved("m_splitTextGradient", &GradientColor::m_splitTextGradient,
               engine::Says("one gradient per character instead of the whole text"));
  }
};

class GradientAlpha : public engine::MeshEffect {
 public:
  float m_alphaTop = 1, m_alphaBottom = 1;
  float m_alphaLeft = 1, m_alphaRight = 1;
  float m_gradientOffsetVertical = 0, m_gradientOffsetHorizontal = 0;
  bool m_splitTextGradient = false;

  void ModifyMesh(engine::MeshBuilder& mesh) override;

  static void Describe(auto& type) {
    type.Named("GradientAlpha");
    type.Base(engine::of<engine::MeshEffect>);
    type.Saved("m_alphaTop", &GradientAlpha::m_alphaTop, engine::Says("the opacity at the top"));
    type.Saved("m_alphaBottom", &GradientAlpha::m_alphaBottom, engine::Says("the opacity at the bottom"));
    type.Saved("m_alphaLeft", &GradientAlpha::m_alphaLeft, engine::Says("the opacity at the left"));
    type.Saved("m_alphaRight", &GradientAlpha::m_alphaRight, engine::Says("the opacity at the right"));
    type.Saved("m_gradientOffsetVertical", &GradientAlpha::m_gradientOffsetVertical,
               engine::Says("shifts the upright gradient"));
    type.Saved("m_gradientOffsetHorizontal", &GradientAlpha::m_gradientOffsetHorizontal,
               engine::Says("shifts the sideways gradient"));
    type.Saved("m_splitTextGradient", &GradientAlpha::m_splitTextGradient,
               engine::Says("one gradient per character instead of the whole text"));
  }
};

}  // namespace ormo::ui::UiEffect
