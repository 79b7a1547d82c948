#include "ui/loaders/raw_image_loaders.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {

engine::RawImage* TextureLoaderBase::GetRawImage() {
  if (!rmg) {
    rmg = GetComponent<engine::RawImage>();
    cr = rmg ? &rmg->canvasRenderer() : nullptr;
    if (rmg) {
      const Rect area = rmg->rectTransform().rect();
      rmgWidth = area.width;
      rmgHeight = area.height;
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
  engine::RectTransform& rect = rmg->rectTransform();
  rect.SetAnchoredPosition(
      {r.width * 0.5f - (rmgWidth * 0.5f - o.x), r.height * 0.5f - (rmgHeight * 0.5f - o.y)});
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetSizeDelta({r.width, r.height});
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
