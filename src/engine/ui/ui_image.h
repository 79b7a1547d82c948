// The picture elements: UIImage (a sprite, drawn whole, nine-sliced or filled; scripts and content know it
// as "Image") and RawImage (a whole texture, or the part of it that uvRect names). Without a picture both
// draw their rectangle in their colour. Both report their picture's size to layouts. Main thread only.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/layout/layout_element.h"

namespace ormo::engine {

class UIImage : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* sprite);
  // Shown instead of the sprite while set.
  Sprite* overrideSprite() const { return override_sprite_ ? override_sprite_.get() : sprite_.get(); }
  void SetOverrideSprite(Sprite* sprite);
  Type type() const { return type_; }
  void SetType(Type type) { Set(type_, type); }
  bool preserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool value) { Set(preserve_aspect_, value); }
  bool fillCenter() const { return fill_center_; }
  void SetFillCenter(bool value) { Set(fill_center_, value); }
  FillMethod fillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod method) { Set(fill_method_, method); }
  float fillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount) { Set(fill_amount_, Clamp01(amount)); }
  bool fillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool value) { Set(fill_clockwise_, value); }
  int fillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int origin) { Set(fill_origin_, origin); }
  float pixelsPerUnitMultiplier() const { return pixels_per_unit_multiplier_; }
  void SetPixelsPerUnitMultiplier(float value) { Set(pixels_per_unit_multiplier_, std::max(value, 0.01f)); }
  // Sprite pixels per canvas unit.
  float pixelsPerUnit() const;
  bool hasBorder() const;

  void SetNativeSize() override;
  GraphicTexture mainTexture() const override;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  int layoutPriority() const override { return 0; }

  static void Describe(auto& type) {
    type.Named("Image");
    type.Base(of<Graphic>);
    type.Saved("sprite", &UIImage::sprite_);
    type.Saved("imageType", &UIImage::type_);  // "type" names the class in content
    type.Saved("preserveAspect", &UIImage::preserve_aspect_);
    type.Saved("fillCenter", &UIImage::fill_center_);
    type.Saved("fillMethod", &UIImage::fill_method_);
    type.Saved("fillAmount", &UIImage::fill_amount_);
    type.Saved("fillClockwise", &UIImage::fill_clockwise_);
    type.Saved("fillOrigin", &UIImage::fill_origin_);
    type.Saved("pixelsPerUnitMultiplier", &UIImage::pixels_per_unit_multiplier_);
    type.Property("sprite", &UIImage::sprite, &UIImage::SetSprite);
    type.Property("overrideSprite", &UIImage::overrideSprite, &UIImage::SetOverrideSprite);
    type.Property("type", &UIImage::type, &UIImage::SetType);
    type.Property("preserveAspect", &UIImage::preserveAspect, &UIImage::SetPreserveAspect);
    type.Property("fillCenter", &UIImage::fillCenter, &UIImage::SetFillCenter);
    type.Property("fillMethod", &UIImage::fillMethod, &UIImage::SetFillMethod);
    type.Property("fillAmount", &UIImage::fillAmount, &UIImage::SetFillAmount);
    type.Property("fillClockwise", &UIImage::fillClockwise, &UIImage::SetFillClockwise);
    type.Property("fillOrigin", &UIImage::fillOrigin, &UIImage::SetFillOrigin);
    type.Property("pixelsPerUnitMultiplier", &UIImage::pixelsPerUnitMultiplier,
                  &UIImage::SetPixelsPerUnitMultiplier);
    type.Property("pixelsPerUnit", &UIImage::pixelsPerUnit);
    type.Property("hasBorder", &UIImage::hasBorder);
    type.Property("preferredWidth", &UIImage::preferredWidth);
    type.Property("preferredHeight", &UIImage::preferredHeight);
    type.Enum("Type", {{"Simple", Type::Simple},
                       {"Sliced", Type::Sliced},
                       {"Tiled", Type::Tiled},
                       {"Filled", Type::Filled}});
    type.Enum("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                             {"Vertical", FillMethod::Vertical},
                             {"Radial90", FillMethod::Radial90},
                             {"Radial180", FillMethod::Radial180},
                             {"Radial360", FillMethod::Radial360}});
  }

 protected:
  void OnPopulateMesh(MeshBuilder& mesh) override;
  SpriteFrame Frame() const;

 private:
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
  float fill_amount_ = 1;
  bool fill_clockwise_ = true;
  int fill_origin_ = 0;
  float pixels_per_unit_multiplier_ = 1;
};

class RawImage : public Graphic, public ILayoutElement {
 public:
  Texture* texture() const { return texture_.get(); }
  void SetTexture(Texture* texture);
  const Rect& uvRect() const { return uv_rect_; }
  void SetUvRect(const Rect& rect);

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
    type.Saved("texture", &RawImage::texture_);
    type.Saved("uvRect", &RawImage::uv_rect_);
    type.Property("texture", &RawImage::texture, &RawImage::SetTexture);
    type.Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
  }

 protected:
  void OnPopulateMesh(MeshBuilder& mesh) override;

 private:
  AssetRef<Texture> texture_;
  Rect uv_rect_{0, 0, 1, 1};
};

}  // namespace ormo::engine
