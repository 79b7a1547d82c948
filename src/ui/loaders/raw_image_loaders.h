// The loaders of raw images: RawImageLoader asks the run-time icon atlas (and is what the script API's
// SetTexture adds), RawImageTemplateLoader asks the asset cache directly and sits on object templates. A
// sprite is shown as its texture with the uv rectangle of its area: a cell of a shared sheet (an atlas icon)
// at its own size inside the element's rectangle, a sprite of a whole picture where the element stands and
// at its size; a texture is shown whole. Main thread only.
#pragma once

#include <optional>

#include "engine/object/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_image.h"
#include "ui/loaders/image_loader_base.h"

namespace ormo::ui {

class TextureLoaderBase : public ImageLoaderBase {
 public:
  float rmgWidth = 0;  // the element's rectangle when it was looked up
  float rmgHeight = 0;

  // Shows the sprite's area of its texture; false when there is none, this loader is destroyed or the
  // element is missing.
  bool SetSprite(engine::Sprite* sprite);
  // Shows the texture whole, with the uv rectangle that a SetSprite of this loader replaced.
  bool SetTexture(engine::Texture* texture);
  // With setNativeSize, sizes the element to its texture's part unless it has the texture's size already.
  void SetNativeSize(engine::SceneObject& object, engine::RawImage& element);
  engine::RawImage* GetRawImage();

  static void Describe(auto& type) {
    type.Named("TextureLoaderBase");
    type.Base(engine::of<ImageLoaderBase>);
  }

 protected:
  using ImageLoaderBase::ImageLoaderBase;
  bool FindElement() override { return GetRawImage() != nullptr; }
  engine::CanvasRenderer* Renderer() const override { return cr.get(); }
  void ClearElement() override;
  Shown Show(engine::Object* obj) override;

  engine::Handle<engine::RawImage> rmg;
  engine::Handle<engine::CanvasRenderer> cr;

 private:
  bool Ready() const;

  std::optional<Rect> replacedUv_;  // the element's own uv rectangle while a sprite's is shown
  Vector2 rmgCentre_{
      0};  // the middle of the element's rectangle, in its parent's space, when it was looked up
};

class RawImageLoader : public TextureLoaderBase {
 public:
  RawImageLoader() : TextureLoaderBase(Source::Atlas) {}

  static void Describe(auto& type) {
    type.Named("RawImageLoader");
    type.Base(engine::of<TextureLoaderBase>);
  }

 protected:
  const char* MissingText() const override { return "[RawImageLoader]缺少资源 路径："; }
};

class RawImageTemplateLoader : public TextureLoaderBase {
 public:
  RawImageTemplateLoader() : TextureLoaderBase(Source::Template) {}

  static void Describe(auto& type) {
    type.Named("RawImageTemplateLoader");
    type.Base(engine::of<TextureLoaderBase>);
  }

 protected:
  const char* MissingText() const override { return ""; }
};

}  // namespace ormo::ui
