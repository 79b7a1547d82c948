#include "ui/loaders/raw_image_loaders.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {
namespace {

// The middle of a rectangle, in its parent's space (rect() is relative to the pivot).
Vector2 CentreInParent(const engine::RectTransform& rect) {
  const Rect area = rect.rect();
  return Vector2(rect.localPosition()) + Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
}

}  // namespace

engine::RawImage* TextureLoaderBase::GetRawImage() {
  if (!rmg) {
    rmg = GetComponent<engine::RawImage>();
    cr = rmg ? &rmg->canvasRenderer() : nullptr;
    if (rmg) {
      const engine::RectTransform& rect = rmg->rectTransform();
      const Rect area = rect.rect();
      rmgWidth = area.width;
      rmgHeight = area.height;
      rmgCentre_ = CentreInParent(rect);
    }
  }
  return rmg.get();
}

bool TextureLoaderBase::Ready() const { return !destroyed() && rmg && cr; }

TextureLoaderBase::Shown TextureLoaderBase::Show(engine::Object* obj) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(obj)) return SetSprite(sprite) ? Shown::Yes : Shown::No;
  if (auto* texture = dynamic_cast<engine::Texture*>(obj))
    return SetTexture(texture) ? Shown::Yes : Shown::No;
  return Shown::Unshowable;
}

bool TextureLoaderBase::SetSprite(engine::Sprite* sprite) {
  GetRawImage();
  engine::Texture* texture = sprite ? sprite->texture.get() : nullptr;
  if (!texture || !Ready() || texture->width <= 0 || texture->height <= 0) return false;
  cr->SetAlpha(1);
  rmg->SetTexture(texture);
  const Rect& r = sprite->textureRect();
  const Vector2 o = sprite->textureRectOffset();
  const auto width = static_cast<float>(texture->width), height = static_cast<float>(texture->height);
  if (!replacedUv_) replacedUv_ = rmg->uvRect();
  rmg->SetUvRect({r.x / width, r.y / height, r.width / width, r.height / height});
  // A sprite of a whole picture is shown as that picture, where the element stands and at its size.
  if (r.x == 0 && r.y == 0 && r.width == width && r.height == height) {
    SetNativeSize(sceneObject(), *rmg);
    return true;
  }
  // A cell of a shared sheet takes its own size, its lower left corner at its offset from the element's
  // lower left corner, within the rectangle the element had when it was looked up.
  engine::RectTransform& rect = rmg->rectTransform();
  const Vector2 centre = rmgCentre_ + Vector2(r.width * 0.5f - (rmgWidth * 0.5f - o.x),
                                              r.height * 0.5f - (rmgHeight * 0.5f - o.y));
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetSizeDelta({r.width, r.height});
  const Vector2 pivot = rect.pivot();
  const Vector3 at = rect.localPosition();
  rect.SetLocalPosition(Vector3(centre + (pivot - Vector2(0.5f)) * Vector2(r.width, r.height), at.z));
  SetNativeSize(sceneObject(), *rmg);
  return true;
}

bool TextureLoaderBase::SetTexture(engine::Texture* texture) {
  GetRawImage();
  if (!texture || !Ready()) return false;
  cr->SetAlpha(1);
  rmg->SetTexture(texture);
  if (replacedUv_) {
    rmg->SetUvRect(*replacedUv_);
    replacedUv_.reset();
  }
  SetNativeSize(sceneObject(), *rmg);
  return true;
}

void TextureLoaderBase::SetNativeSize(engine::SceneObject& object, engine::RawImage& element) {
  if (!setNativeSize) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform());
  const engine::Texture* shown = element.texture();
  if (!rect || !shown) return;
  const Rect area = rect->rect();
  if (area.width == static_cast<float>(shown->width) && area.height == static_cast<float>(shown->height))
    return;
  element.SetNativeSize();
}

void TextureLoaderBase::ClearElement() {
  if (GetRawImage()) rmg->SetTexture(nullptr);
}

}  // namespace ormo::ui
