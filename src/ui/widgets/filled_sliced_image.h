// FilledSlicedImage: a sliced picture that fills from the left while keeping its end caps. At fill amount f
// it draws three quads over the first f of its width: the left cap, the stretched middle and the right cap;
// once the caps no longer fit, the two share the filled width between them and the middle vanishes. The
// vertical borders do not slice it. Any other image type draws as a plain image. Main thread only.
#pragma once

#include "engine/object/object.h"
#include "engine/ui/ui_image.h"

namespace ormo::ui {

class FilledSlicedImage : public engine::UIImage {
 public:
  // The active sprite's area within its texture: its texture rectangle over the texture's size when it
  // is packed in a sheet, the whole texture otherwise.
  Rect uvRect{0, 0, 1, 1};
  bool uvFlag = false;  // uvRect is computed for the active sprite

  static void Describe(auto& type) {
    type.Named("FilledSlicedImage");
    type.Base(engine::of<engine::UIImage>);
  }

 protected:
  void OnPopulateMesh(engine::MeshBuilder& mesh) override;

 private:
  void UpdateUvRect(const engine::Sprite& sprite);

  engine::ObjectId uvSprite_;  // the sprite uvRect was computed for
};

}  // namespace ormo::ui
