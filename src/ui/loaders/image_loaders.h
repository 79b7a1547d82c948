// The loaders of sprite images: ImageLoader asks the run-time icon atlas (and is what the script API's
// SetSprite adds), ImageTemplateLoader asks the asset cache directly and sits on object templates. A
// plain texture is shown as a sprite over all of it. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_image.h"
#include "ui/loaders/image_loader_base.h"

namespace ormo::ui {

class SpriteLoaderBase : public ImageLoaderBase {
 public:
  // Shows the sprite: false when there is none, this loader is destroyed or the element is missing.
  bool SetSprite(engine::Sprite* sprite);
  // With setNativeSize, sizes the element to its sprite unless it has that size already.
  void SetNativeSize(engine::SceneObject& object, engine::UIImage& element);
  void ClearSprite();
  engine::UIImage* GetImage();

  static void Describe(auto& type) {
    type.Named("SpriteLoaderBase");
    type.Base(engine::of<ImageLoaderBase>);
  }

 protected:
  using ImageLoaderBase::ImageLoaderBase;
  bool FindElement() override { return GetImage() != nullptr; }
  engine::CanvasRenderer* Renderer() const override { return cr.get(); }
  void ClearElement() override { ClearSprite(); }
  Shown Show(engine::Object* obj) override;

  engine::Handle<engine::UIImage> img;
  engine::Handle<engine::CanvasRenderer> cr;
};

class ImageLoader : public SpriteLoaderBase {
 public:
  ImageLoader() : SpriteLoaderBase(Source::Atlas) {}
  // The path already set (none included) changes nothing, even after a failed load.
  void Load(std::optional<std::string> path, bool nativeSize) override;

  static void Describe(auto& type) {
    type.Named("ImageLoader");
    type.Base(engine::of<SpriteLoaderBase>);
  }

 protected:
  const char* MissingText() const override { return "[ImageLoader]缺少资源 路径："; }
  bool ClearsWhenReleased() const override { return true; }
};

class ImageTemplateLoader : public SpriteLoaderBase {
 public:
  ImageTemplateLoader() : SpriteLoaderBase(Source::Template) {}

  static void Describe(auto& type) {
    type.Named("ImageTemplateLoader");
    type.Base(engine::of<SpriteLoaderBase>);
  }

 protected:
  const char* MissingText() const override { return ""; }
};

}  // namespace ormo::ui
