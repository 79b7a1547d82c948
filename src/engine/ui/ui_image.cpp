/*
 * Turns a sprite or texture into quads and works out the size the picture asks of layouts. The
 * setters store a real change and mark what must be rebuilt; OnPopulateMesh then builds from the
 * fields as they stand at that time. For UIImage, mesh, texture and sizes all start from
 * overrideSprite(), so an override changes them together, and pixelsPerUnit() is their common
 * scale from pixels to canvas units.
 */
#include "engine/ui/ui_image.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {

// UIImage.

void UIImage::SetSprite(Sprite* sprite) {
  if (sprite == sprite_.get()) return;
  sprite_ = sprite;
  SetAllDirty();
}

void UIImage::SetOverrideSprite(Sprite* sprite) {
  // Compares with the override itself, not with overrideSprite(): an override equal to the plain
  // sprite must still be stored, so that it stays when the sprite changes later.
  if (sprite == override_sprite_.get()) return;
  override_sprite_ = sprite;
  SetAllDirty();
}

// Both parts fall back to 100, so without sprite and canvas the answer is 1. A sprite of 200 under
// a reference of 100 gives 2: 64 sprite pixels take 32 canvas units.
float UIImage::pixelsPerUnit() const {
  const Sprite* shown = overrideSprite();
  const float sprite_ppu = shown ? shown->pixels_per_unit : 100;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100;
  // The floor keeps a reference of zero from dividing by zero.
  return sprite_ppu / std::max(reference, 1e-4f);
}

bool UIImage::hasBorder() const {
  const Sprite* shown = overrideSprite();
  return shown && shown->border != Vector4(0);
}

GraphicTexture UIImage::mainTexture() const {
  const Sprite* shown = overrideSprite();
  if (!shown || !shown->texture) return {};
  return {shown->texture->id(), nullptr};
}

SpriteFrame UIImage::Frame() const {
  SpriteFrame frame;
  const Sprite* shown = overrideSprite();
  if (!shown) return frame;
  const Texture* texture = shown->texture.get();
  const Vector2 texture_size = texture && texture->width > 0 && texture->height > 0
                                   ? Vector2(texture->width, texture->height)
                                   : shown->rect.size();
  // A sprite at (64, 0) sized 32 by 32 in a 128 by 64 texture gets u from 0.5 to 0.75 and v from 0
  // to 0.5. With a zero size the frame keeps its default uv.
  if (texture_size.x > 0 && texture_size.y > 0)
    frame.uv = Rect::MinMax(shown->rect.min() / texture_size, shown->rect.max() / texture_size);
  frame.size = shown->rect.size();
  frame.border = shown->border;
  frame.pixels_per_unit = pixelsPerUnit();
  return frame;
}

void UIImage::OnPopulateMesh(MeshBuilder& mesh) {
  std::vector<UIVertex> quads;
  const Rect rect = PixelSnappedRect();
  const ByteColor color = ByteColor::From(color_);
  const SpriteFrame frame = Frame();
  if (!overrideSprite()) {
    AppendQuad(quads, rect, {0, 0, 1, 1}, color);
  } else {
    switch (type_) {
      case Type::Simple:
        BuildSimpleImage(quads, rect, frame, color, preserve_aspect_, rectTransform().pivot());
        break;
      case Type::Sliced:
      case Type::Tiled:
        // With no border there is nothing to keep unstretched, so the sprite is drawn whole over
        // the rectangle.
        if (hasBorder())
          BuildSlicedImage(quads, rect, frame, color, fill_center_, pixels_per_unit_multiplier_);
        else
          BuildSimpleImage(quads, rect, frame, color, false);
        break;
      case Type::Filled:
        BuildFilledImage(quads, rect, frame, color,
                         {fill_method_, fill_origin_, fill_amount_, fill_clockwise_});
        break;
    }
  }
  mesh.AddQuads(quads);
}

void UIImage::SetNativeSize() {
  const Sprite* shown = overrideSprite();
  if (!shown) return;
  const Vector2 size = shown->rect.size() / pixelsPerUnit();
  RectTransform& rect = rectTransform();
  // Both anchors get the same point, so the rectangle no longer stretches with its parent and size
  // is its full size.
  rect.SetPlacement(rect.anchorMin(), rect.anchorMin(), rect.anchoredPosition(), size, rect.pivot());
  SetAllDirty();
}

float UIImage::preferredWidth() const {
  const Sprite* shown = overrideSprite();
  if (!shown) return 0;
  // Only the borders count here, as the middle can stretch: borders of 10 and 12 pixels at 2
  // pixels per unit ask for 11 units.
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (shown->border.x + shown->border.z) / pixelsPerUnit();
  return shown->rect.width / pixelsPerUnit();
}

float UIImage::preferredHeight() const {
  const Sprite* shown = overrideSprite();
  if (!shown) return 0;
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (shown->border.y + shown->border.w) / pixelsPerUnit();
  return shown->rect.height / pixelsPerUnit();
}

// RawImage.

void RawImage::SetTexture(Texture* texture) {
  if (texture == texture_.get()) return;
  texture_ = texture;
  // The mesh is marked too, not just the material, because the uv rectangle applies to the new
  // texture.
  SetVerticesDirty();
  SetMaterialDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
  if (rect == uv_rect_) return;
  uv_rect_ = rect;
  SetVerticesDirty();
}

GraphicTexture RawImage::mainTexture() const {
  return texture_ ? GraphicTexture{texture_->id(), nullptr} : GraphicTexture{};
}

void RawImage::OnPopulateMesh(MeshBuilder& mesh) {
  std::vector<UIVertex> quad;
  AppendQuad(quad, PixelSnappedRect(), uv_rect_, ByteColor::From(color_));
  mesh.AddQuads(quad);
}

void RawImage::SetNativeSize() {
  const Texture* shown = texture_.get();
  if (!shown) return;
  // A 256 pixel wide texture with a uv width of 0.5 becomes 128 units wide.
  const Vector2 size(float(shown->width) * uv_rect_.width, float(shown->height) * uv_rect_.height);
  RectTransform& rect = rectTransform();
  rect.SetPlacement(rect.anchorMin(), rect.anchorMin(), rect.anchoredPosition(), size, rect.pivot());
  SetAllDirty();
}

float RawImage::preferredWidth() const { return texture_ ? float(texture_->width) * uv_rect_.width : 0; }
float RawImage::preferredHeight() const { return texture_ ? float(texture_->height) * uv_rect_.height : 0; }

}  // namespace ormo::engine
