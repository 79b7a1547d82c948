// ArtText: a text element with letter spacing (see effects/text_spacing.h), used for titles and numbers
// drawn in picture fonts. It never wraps: setting the spacing switches horizontal overflow on. Its preferred
// width counts the spacing between its characters. Main thread only.
#pragma once

#include "engine/ui/text.h"

namespace ormo::ui {

class ArtText : public engine::Text {
 public:
  float Spacing() const { return spacing; }
  void SetSpacing(float value);
  float preferredWidth() const override;
  // The quad vertex that stream vertex `i` is a copy of.
  static int GetIndex(int i);

  static void Describe(auto& type) {
    type.Named("ArtText");
    type.Base(engine::of<engine::Text>);
    type.Saved("spacing", &ArtText::spacing, engine::Says("extra space between characters"));
  }

 protected:
  void OnPopulateMesh(engine::MeshBuilder& mesh) override;

 private:
  float spacing = 0;  // canvas units between neighbouring characters
};

}  // namespace ormo::ui
