// Letter spacing: every character's quad moves along x by a multiple of the spacing, counted over the whole
// text (not per line) and anchored by the text's alignment: left-aligned texts grow to the right,
// right-aligned ones to the left, and centred ones both ways about their middle.
//
// TextSpacing applies it as a mesh effect to the text element on its object (looked up at each build; none,
// nothing), whether or not it is enabled. ArtText (art_text.h) applies it to its own mesh. Main thread only.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace ormo::ui {

// Moves the quads of `mesh` for a text of that alignment.
void ApplyLetterSpacing(engine::MeshBuilder& mesh, engine::TextAnchor alignment, float spacing);

class TextSpacing : public engine::MeshEffect {
 public:
  float _textSpacing = 1;

  void ModifyMesh(engine::MeshBuilder& mesh) override;
  // The quad vertex that stream vertex `i` is a copy of.
  static int GetIndex(int i);

  static void Describe(auto& type) {
    type.Named("TextSpacing");
    type.Base(engine::of<engine::MeshEffect>);
    type.Saved("_textSpacing", &TextSpacing::_textSpacing,
               engine::Says("the spacing between characters (1)"));
  }
};

}  // namespace ormo::ui
