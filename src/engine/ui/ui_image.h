// The picture elements: UIImage (a sprite, drawn whole, nine-sliced or filled; scripts and content know it
// as "Image") and RawImage (a whole texture, or the part of it that uvRect names). Without a picture both
// draw their rectangle in their colour. Both report their picture's size to layouts. Main thread only.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/layout/layout_element.h"

namespace ormo::engine {

// A sprite as a UI element. Its setters compare before they store, so writing the same value every
// frame causes no rebuild. A new sprite marks everything dirty, since texture, mesh and layout
// size depend on it; the drawing options mark the vertices. The preferred sizes come from the
// sprite, the type and the canvas's scale, not from the rectangle, so the size a layout gives the
// image does not feed back into what it asks for.
class UIImage : public Graphic, public ILayoutElement {
 public:
  // Tiled shares Sliced's branch in the mesh and in the preferred sizes, so a change to one
  // reaches both. Simple and Filled ask for the sprite's whole size.
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  // The assigned sprite, even while an override hides it; code that needs the one on screen reads
  // overrideSprite().
  Sprite* sprite() const { return sprite_.get(); }
  // Null leaves a plain coloured rectangle, unless an override is set.
  void SetSprite(Sprite* sprite);
  // Shown instead of the sprite while set.
  Sprite* overrideSprite() const { return override_sprite_ ? override_sprite_.get() : sprite_.get(); }
  // Null takes the override away and the image shows sprite() again. The plain sprite is not
  // touched here, so callers have nothing to save or restore.
  void SetOverrideSprite(Sprite* sprite);
  Type type() const { return type_; }
  void SetType(Type type) { Set(type_, type); }
  bool preserveAspect() const { return preserve_aspect_; }
  // Has an effect for Simple alone: a Sliced image without a border is also drawn whole, but
  // stretched.
  void SetPreserveAspect(bool value) { Set(preserve_aspect_, value); }
  bool fillCenter() const { return fill_center_; }
  void SetFillCenter(bool value) { Set(fill_center_, value); }
  FillMethod fillMethod() const { return fill_method_; }
  // Leaves the fill origin as it is, so a caller switching between methods whose origins differ
  // sets both.
  void SetFillMethod(FillMethod method) { Set(fill_method_, method); }
  float fillAmount() const { return fill_amount_; }
  // Clamped before the comparison, so going from 1 to 1.5 is no change and causes no rebuild.
  void SetFillAmount(float amount) { Set(fill_amount_, Clamp01(amount)); }
  bool fillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool value) { Set(fill_clockwise_, value); }
  int fillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int origin) { Set(fill_origin_, origin); }
  float pixelsPerUnitMultiplier() const { return pixels_per_unit_multiplier_; }
  // Border sizes are divided by this, so 0 or a negative value is stored as 0.01.
  void SetPixelsPerUnitMultiplier(float value) { Set(pixels_per_unit_multiplier_, std::max(value, 0.01f)); }
  // Sprite pixels per canvas unit.
  float pixelsPerUnit() const;
  // Asks the shown sprite: an override without a border makes a Sliced image draw as a stretched
  // whole.
  bool hasBorder() const;

  // Gives the rectangle the sprite's size in canvas units; without a sprite the rectangle stays as
  // it is.
  void SetNativeSize() override;
  // Empty without a sprite, and also when the sprite has no texture.
  GraphicTexture mainTexture() const override;

  float preferredWidth() const override;
  float preferredHeight() const override;
  // No minimum: a layout short of room may shrink the image to nothing.
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  int layoutPriority() const override { return 0; }

  // Saved entries bind content to the fields themselves, while the properties go through getters
  // and setters, so a script's write is clamped and marks the image for rebuilding. The strings
  // are the names content and scripts use; changing one breaks those that use it, while renaming a
  // C++ member does not.
  static void Describe(auto& type) {
    type.Named("Image");
    type.Base(of<Graphic>);
    type.Saved("sprite", &UIImage::sprite_, Says("the sprite it shows, as content gives it"));
    type.Saved("imageType", &UIImage::type_,
               Says("how the sprite is drawn, as content stores it"));  // "type" names the class in content
    type.Saved("preserveAspect", &UIImage::preserve_aspect_,
               Says("whether a simple image keeps its sprite's shape, as content stores it"));
    type.Saved("fillCenter", &UIImage::fill_center_,
               Says("whether a sliced image draws its middle, as content stores it"));
    type.Saved("fillMethod", &UIImage::fill_method_, Says("how a filled image fills, as content stores it"));
    type.Saved("fillAmount", &UIImage::fill_amount_,
               Says("how much of a filled image shows, as content stores it"));
    type.Saved("fillClockwise", &UIImage::fill_clockwise_,
               Says("which way a radial fill turns, as content stores it"));
    type.Saved("fillOrigin", &UIImage::fill_origin_, Says("where a fill starts, as content stores it"));
    type.Saved("pixelsPerUnitMultiplier", &UIImage::pixels_per_unit_multiplier_,
               Says("how thick a sliced image's borders are drawn, as content stores it"));
    type.Property("sprite", &UIImage::sprite, &UIImage::SetSprite,
                  Says("the sprite it shows; without one it draws its rectangle in its colour"));
    // Reading does not tell whether an override is set. Writing back what was read can therefore
    // turn the plain sprite into an override that hides later changes of sprite.
    type.Property("overrideSprite", &UIImage::overrideSprite, &UIImage::SetOverrideSprite,
                  Says("a sprite shown instead of sprite while set (buttons use it for their states); reads "
                       "as sprite when none is set"));
    type.Property(
        "type", &UIImage::type, &UIImage::SetType,
        Says("how the sprite is drawn: Simple stretches it over the rectangle, Sliced keeps its border "
             "unstretched (Tiled draws as Sliced), Filled shows the part that fillAmount says"));
    type.Property(
        "preserveAspect", &UIImage::preserveAspect, &UIImage::SetPreserveAspect,
        Says("whether a Simple image keeps its sprite's shape inside the rectangle, centred on the pivot"));
    type.Property("fillCenter", &UIImage::fillCenter, &UIImage::SetFillCenter,
                  Says("whether a Sliced image draws its middle part; true unless set"));
    type.Property("fillMethod", &UIImage::fillMethod, &UIImage::SetFillMethod,
                  Says("how a Filled image fills: Horizontal, Vertical, or turning about a corner "
                       "(Radial90), an edge (Radial180) or the middle (Radial360, the default)"));
    type.Property("fillAmount", &UIImage::fillAmount, &UIImage::SetFillAmount,
                  Says("how much of a Filled image shows, from 0 to 1"));
    type.Property("fillClockwise", &UIImage::fillClockwise, &UIImage::SetFillClockwise,
                  Says("whether a radial fill turns clockwise; true unless set"));
    type.Property("fillOrigin", &UIImage::fillOrigin, &UIImage::SetFillOrigin,
                  Says("where a fill starts: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top; "
                       "for radial fills one of the four corners, edges or directions, 0 to 3"));
    type.Property("pixelsPerUnitMultiplier", &UIImage::pixelsPerUnitMultiplier,
                  &UIImage::SetPixelsPerUnitMultiplier,
                  Says("divides a Sliced image's border sizes: above 1, the borders are drawn thinner"));
    // This property and the three after it have no setter: they are worked out at each read from
    // the shown sprite.
    type.Property("pixelsPerUnit", &UIImage::pixelsPerUnit,
                  Says("sprite pixels per canvas unit: the sprite's own over the canvas's reference"));
    type.Property("hasBorder", &UIImage::hasBorder,
                  Says("true when the shown sprite has a nine-slice border"));
    type.Property("preferredWidth", &UIImage::preferredWidth,
                  Says("the width layouts ask for: the sprite's width (its borders alone when sliced), 0 "
                       "without a sprite"));
    type.Property("preferredHeight", &UIImage::preferredHeight,
                  Says("the height layouts ask for: the sprite's height (its borders alone when sliced), 0 "
                       "without a sprite"));
    type.Enum("Type",
              {{"Simple", Type::Simple},
               {"Sliced", Type::Sliced},
               {"Tiled", Type::Tiled},
               {"Filled", Type::Filled}},
              Says("the ways type draws the sprite"));
    type.Enum("FillMethod",
              {{"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial90", FillMethod::Radial90},
               {"Radial180", FillMethod::Radial180},
               {"Radial360", FillMethod::Radial360}},
              Says("the ways fillMethod fills"));
  }

 protected:
  void OnPopulateMesh(MeshBuilder& mesh) override;
  // Gathers what the image builders need from the shown sprite: uv, size, border and scale.
  // Without a sprite it answers a default frame, which OnPopulateMesh leaves unused.
  SpriteFrame Frame() const;

 private:
  // The common path of the option setters. The sprite setters stay outside it because they need
  // SetAllDirty, not just new vertices.
  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
  }

  AssetRef<Sprite> sprite_;
  AssetRef<Sprite> override_sprite_;
  Type type_ = Type::Simple;
  bool preserve_aspect_ = false;
  bool fill_center_ = true;
  FillMethod fill_method_ = FillMethod::Radial360;
  // Full by default, so switching the type to Filled hides nothing until the amount is lowered.
  float fill_amount_ = 1;
  bool fill_clockwise_ = true;
  int fill_origin_ = 0;
  float pixels_per_unit_multiplier_ = 1;
};

// A texture with no sprite between: no border, no fill and no pixels per unit, so one texture
// pixel counts as one canvas unit. The uv rectangle goes to the quad as it is and also scales the
// native and preferred sizes.
class RawImage : public Graphic, public ILayoutElement {
 public:
  Texture* texture() const { return texture_.get(); }
  void SetTexture(Texture* texture);
  const Rect& uvRect() const { return uv_rect_; }
  // Takes fractions, not pixels: (0.5, 0, 0.5, 1) is the right half. Nothing is clamped, so a
  // width of 2 asks layouts for twice the texture's width.
  void SetUvRect(const Rect& rect);

  // Does nothing without a texture, which leaves the rectangle's anchors and size alone.
  void SetNativeSize() override;
  GraphicTexture mainTexture() const override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  int layoutPriority() const override { return 0; }

  static void Describe(auto& type) {
    type.Named("RawImage");
    type.Base(of<Graphic>);
    type.Saved("texture", &RawImage::texture_, Says("the texture it shows, as content gives it"));
    type.Saved("uvRect", &RawImage::uv_rect_, Says("the part of the texture it shows, as content stores it"));
    type.Property("texture", &RawImage::texture, &RawImage::SetTexture,
                  Says("the texture it shows whole (or the part uvRect names); without one it draws its "
                       "rectangle in its colour"));
    type.Property(
        "uvRect", &RawImage::uvRect, &RawImage::SetUvRect,
        Says("the part of the texture it shows, in fractions of the texture: (0, 0, 1, 1) is all of it"));
  }

 protected:
  // Adds one quad, with or without a texture; only mainTexture() differs between the two.
  void OnPopulateMesh(MeshBuilder& mesh) override;

 private:
  AssetRef<Texture> texture_;
  Rect uv_rect_{0, 0, 1, 1};
};

}  // namespace ormo::engine
