// PublicFunction: images shown by path through the counted image loaders.
#include "core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "script/api/public_function.h"
#include "ui/loaders/image_loaders.h"
#include "ui/loaders/raw_image_loaders.h"

namespace ormo::script {
namespace {

// Hands each path to a loader component on the object itself, which takes over from there.
// SetSprite and SetTexture go through LoaderOf, which adds the loader on first use and finds the
// same one on later calls, while the template variants use only a loader that is already present.
// Paths are passed on unchecked, nullopt included.
template <class Loader>
Loader& LoaderOf(engine::SceneObject& go) {
  if (auto* loader = go.GetComponent<Loader>()) return *loader;
  return *go.AddComponent<Loader>();
}

}  // namespace

void PublicFunction::SetSprite(engine::SceneObject* go, std::optional<std::string> path,
                               bool isSetNativeSize) {
  if (!go) return core::Logger::LogError("SetSprite can't find ob", true);
  LoaderOf<ui::ImageLoader>(*go).Load(std::move(path), isSetNativeSize);
}

void PublicFunction::SetTexture(engine::SceneObject* go, std::optional<std::string> path,
                                bool isSetNativeSize) {
  if (!go) return core::Logger::LogError("SetTexture can't find obj", true);
  // Checked before LoaderOf runs, so an object without a RawImage does not gain a loader as a side
  // effect.
  if (!go->GetComponent<engine::RawImage>())
    return core::Logger::LogError("Don't have Component RawImage", true);
  LoaderOf<ui::RawImageLoader>(*go).Load(std::move(path), isSetNativeSize);
}

void PublicFunction::SetTemplateSprite(engine::SceneObject* go, std::optional<std::string> path,
                                       bool isSetNativeSize) {
  if (!go) return core::Logger::LogError("SetTemplateSprite can't find ob", true);
  // An object without the template loader is left alone and nothing is logged; only a null object
  // counts as an error here.
  if (auto* loader = go->GetComponent<ui::ImageTemplateLoader>())
    loader->Load(std::move(path), isSetNativeSize);
}

void PublicFunction::SetTemplateTexture(engine::SceneObject* go, std::optional<std::string> path,
                                        bool isSetNativeSize) {
  if (!go) return core::Logger::LogError("SetTemplateTexture can't find ob", true);
  if (auto* loader = go->GetComponent<ui::RawImageTemplateLoader>())
    loader->Load(std::move(path), isSetNativeSize);
}

}  // namespace ormo::script
