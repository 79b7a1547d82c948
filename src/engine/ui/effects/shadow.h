// Shadow and Outline: mesh effects that draw copies of a graphic's mesh beneath it, moved by effectDistance
// and painted effectColor (its alpha times the vertex's when useGraphicAlpha): one copy for a shadow, four
// (the corners of the distance) for an outline. They act only while enabled. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/graphic.h"

namespace ormo::engine {

class Shadow : public MeshEffect {
 public:
  const Color& effectColor() const { return effect_color_; }
  void SetEffectColor(const Color& color);
  const Vector2& effectDistance() const { return effect_distance_; }
  void SetEffectDistance(const Vector2& distance);
  bool useGraphicAlpha() const { return use_graphic_alpha_; }
  void SetUseGraphicAlpha(bool value);

  void ModifyMesh(std::vector<UIVertex>& stream) override;

  static void Describe(auto& type) {
    type.Named("Shadow");
    type.Base(of<MeshEffect>);
    type.Saved("effectColor", &Shadow::effect_color_, Says("the copy's colour, as content stores it"));
    type.Saved("effectDistance", &Shadow::effect_distance_,
               Says("how far the copy is moved, as content stores it"));
    type.Saved("useGraphicAlpha", &Shadow::use_graphic_alpha_,
               Says("whether the copy fades with the graphic, as content stores it"));
    type.Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor,
                  Says("the colour of the copy drawn beneath the graphic"));
    type.Property(
        "effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance,
        Says("how far the copy is moved, in canvas units (an outline draws one at each corner of it)"));
    type.Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha,
                  Says("whether the copy's alpha is multiplied by the graphic's own; true unless set"));
  }

 protected:
  // Appends the vertices [start, end) of the stream once more, moved by (x, y) and coloured.
  void ApplyShadow(std::vector<UIVertex>& stream, const Color& color, size_t start, size_t end, float x,
                   float y) const;
  void Changed();

 private:
  Color effect_color_{0, 0, 0, 0.5f};
  Vector2 effect_distance_{1, -1};
  bool use_graphic_alpha_ = true;
};

class Outline : public Shadow {
 public:
  void ModifyMesh(std::vector<UIVertex>& stream) override;

  static void Describe(auto& type) {
    type.Named("Outline");
    type.Base(of<Shadow>);
  }
};

}  // namespace ormo::engine
