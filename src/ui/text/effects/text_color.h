// Colour effects on the glyphs of a text, acting only while enabled; the colours replace the vertices' own.
// TextColor paints each character's upper vertices one colour and its lower vertices another. TextColors
// lays one horizontal gradient through all its stops across the whole text: the stream is read as two
// samples per character (its left and its right edge), cut into one run per pair of neighbouring stops.
// With no stop TextColors changes nothing; one stop paints the text flat. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/graphic.h"

namespace ormo::ui {

class TextColor : public engine::MeshEffect {
 public:
  Color colorTop{1, 0, 0, 1};
  Color colorBottom{0, 1, 0, 1};

  void ModifyMesh(engine::MeshBuilder& mesh) override;
  void ModifyVertices(std::vector<engine::UIVertex>& verts) const;
  static void setColor(std::vector<engine::UIVertex>& verts, int index, const Color& color);

  static void Describe(auto& type) {
    type.Named("TextColor");
    type.Base(engine::of<engine::MeshEffect>);
    type.Saved("colorTop", &TextColor::colorTop, engine::Says("the colour of the characters' tops"));
    type.Saved("colorBottom", &TextColor::colorBottom, engine::Says("the colour of the characters' bottoms"));
  }
};

class TextColors : public engine::MeshEffect {
 public:
  std::vector<Color> colors;  // the gradient's stops, left to right

  void ModifyMesh(engine::MeshBuilder& mesh) override;
  void ModifyVertices(std::vector<engine::UIVertex>& verts) const;
  static void setColor(std::vector<engine::UIVertex>& verts, int index, const Color& color);

  static void Describe(auto& type) {
    type.Named("TextColors");
    type.Base(engine::of<engine::MeshEffect>);
    type.Saved("colors", &TextColors::colors, engine::Says("the gradient's colours, left to right"));
  }
};

}  // namespace ormo::ui
