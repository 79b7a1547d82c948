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
  bool packed = false;  // cut by the content's sprite packer from a sheet that other sprites share

  // A sprite of `texture` over `area`, made by code; counted like any asset.
  static Sprite* Create(Texture* texture, const Rect& area, Vector2 pivot = {0.5f, 0.5f},
                        float pixelsPerUnit = 100);

  // Sprites are never trimmed: the pixels they draw are their whole rectangle.
  const Rect& textureRect() const { return rect; }
  Vector2 textureRectOffset() const { return Vector2(0); }

  void DropReferences() override { texture = nullptr; }

  static void Describe(auto& type) {
    type.Named("Sprite");
    type.Base(of<Asset>);
    type.Property("texture", &Sprite::texture_property);
    type.Field("rect", &Sprite::rect);
    type.Field("pivot", &Sprite::pivot);
    type.Field("border", &Sprite::border);
    type.Field("pixelsPerUnit", &Sprite::pixels_per_unit);
    type.Field("packed", &Sprite::packed);
    type.Property("textureRect", &Sprite::textureRect);
    type.Property("textureRectOffset", &Sprite::textureRectOffset);
  }

 private:
  Texture* texture_property() const { return texture.get(); }
};

}  // namespace ormo::engine
