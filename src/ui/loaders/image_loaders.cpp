/*
 * Puts sprites on a UIImage for the base class's load cycle. Show turns the answer into a sprite
 * for SetSprite, whose result decides whether the base may hold the counter. GetImage must run
 * before img or cr is used, as it looks both up together and caches them.
 */
#include "ui/loaders/image_loaders.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "ui/atlas/dynamic_atlas_manager.h"

namespace ormo::ui {

engine::UIImage* SpriteLoaderBase::GetImage() {
  if (!img) {
    img = GetComponent<engine::UIImage>();
    cr = img ? &img->canvasRenderer() : nullptr;
  }
  return img.get();
}

SpriteLoaderBase::Shown SpriteLoaderBase::Show(engine::Object* obj) {
  return SetSprite(DynamicAtlasManager::SpriteOf(obj)) ? Shown::Yes : Shown::No;
}

bool SpriteLoaderBase::SetSprite(engine::Sprite* sprite) {
  // These tests come before the first change, so a false return leaves the picture and alpha as
  // they were.
  if (!sprite || destroyed() || !GetImage() || !cr) return false;
  cr->SetAlpha(1);
  img->SetSprite(sprite);
  SetNativeSize(sceneObject(), *img);
  return true;
}

void SpriteLoaderBase::SetNativeSize(engine::SceneObject& object, engine::UIImage& element) {
  if (!setNativeSize) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform());
  const engine::Sprite* shown = element.sprite();
  if (!rect || !shown) return;
  const Rect area = rect->rect();
  // A 64 by 64 element showing a 64 by 64 sprite stops here; one of 64 by 32 is resized.
  if (area.width == shown->textureRect().width && area.height == shown->textureRect().height) return;
  element.SetNativeSize();
}

void SpriteLoaderBase::ClearSprite() {
  if (GetImage()) img->SetSprite(nullptr);
}

void ImageLoader::Load(std::optional<std::string> path, bool nativeSize) {
  if (path == assetPath) return;
  ImageLoaderBase::Load(std::move(path), nativeSize);
}

}  // namespace ormo::ui
