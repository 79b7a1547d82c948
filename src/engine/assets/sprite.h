// A rectangle of a texture drawn as a picture of its own, with the point it turns about and the border that
// nine-slice drawing keeps unstretched. Main thread only.
#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/math/geometry.h"

namespace ormo::engine {

class Sprite : public Asset {
 public:
  AssetRef<Texture> texture;  // empty when the texture's bundle was not loaded
  Rect rect;                  // in pixels of the texture, y up from its bottom row
  Vector2 pivot{0.5f, 0.5f};  // in fractions of the rectangle
  Vector4 border{0};          // pixels kept at the left, bottom, right and top
  float pixels_per_unit = 100;

  void DropReferences() override { texture = nullptr; }

  static void Describe(auto& type) {
    type.Named("Sprite");
    type.Base(of<Asset>);
    type.Property("texture", &Sprite::texture_property);
    type.Field("rect", &Sprite::rect);
    type.Field("pivot", &Sprite::pivot);
    type.Field("border", &Sprite::border);
    type.Field("pixelsPerUnit", &Sprite::pixels_per_unit);
  }

 private:
  Texture* texture_property() const { return texture.get(); }
};

}  // namespace ormo::engine
