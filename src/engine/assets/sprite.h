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
    type.Property("texture", &Sprite::texture_property,
                  Says("the texture the sprite is cut from; nil when the texture's bundle was not loaded"));
    type.Field("rect", &Sprite::rect,
               Says("the sprite's rectangle in pixels of its texture, y up from its bottom row"));
    type.Field(
        "pivot", &Sprite::pivot,
        Says("the point the sprite turns about, in fractions of its rectangle; (0.5, 0.5) is its middle"));
    type.Field("border", &Sprite::border,
               Says("the pixels kept unstretched at the left, bottom, right and top when drawn nine-sliced"));
    type.Field("pixelsPerUnit", &Sprite::pixels_per_unit,
               Says("how many of its pixels make one world unit, 100 unless set"));
    type.Field("packed", &Sprite::packed,
               Says("true when the content's sprite packer cut it from a sheet that other sprites share"));
    type.Property("textureRect", &Sprite::textureRect, Says("the same as rect: sprites are never trimmed"));
    type.Property("textureRectOffset", &Sprite::textureRectOffset,
                  Says("always (0, 0): sprites are never trimmed"));
  }

 private:
  Texture* texture_property() const { return texture.get(); }
};

}  // namespace ormo::engine
