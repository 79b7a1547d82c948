/*
 * Takes an image from wanted path to shown picture. Load replaces the path and calls DoLoad, which
 * asks the atlas or the asset cache; both kinds of answer end in LoadCallBack, which shows the
 * object and holds its counter. Three members carry the state: assetPath is what is wanted,
 * loading means its answer is awaited, and assetRef is the counter held. Disabling gives up the
 * counter but keeps the path, so enabling can load again.
 */
#include "ui/loaders/image_loader_base.h"

#include "core/host/app_host.h"
#include "core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/loader_helper.h"
#include "ui/atlas/dynamic_atlas_manager.h"

namespace ormo::ui {
namespace {

// Request and Withdraw both build their callback here, so a withdrawal names the same object and
// method as its request.
OnDyncAtlasCallBack AnswerOf(ImageLoaderBase* loader) {
  return OnDyncAtlasCallBack::Method(loader, &ImageLoaderBase::LoadCallBack);
}

}  // namespace

void ImageLoaderBase::Load(std::optional<std::string> path, bool nativeSize) {
  if (assetPath) {
    if (source_ == Source::Atlas) {
      Release();
    } else if (assetRef) {
      Drop();  // the template loaders leave the image shown until the next one arrives
      assetPath.reset();
    } else {
      loading = false;  // the running load cannot be withdrawn: its answer will be ignored
      assetPath.reset();
    }
  }
  assetPath = std::move(path);
  setNativeSize = nativeSize;
  DoLoad(false);
}

void ImageLoaderBase::Release() {
  if (assetRef) {
    Drop();
  } else if (loading) {
    loading = false;
    // Withdraw reads assetPath, so it must run before the path is forgotten below.
    if (source_ == Source::Atlas) Withdraw();
  }
  assetPath.reset();
}

void ImageLoaderBase::DoLoad(bool callOnEnable) {
  if (!assetPath || assetRef || loading || !sceneObject().activeInHierarchy()) return;
  if (!FindElement() || !Renderer()) return;
  // An empty path set through Load clears the element; on enabling, the element keeps what it has.
  if (assetPath->empty()) {
    if (!callOnEnable) ClearElement();
    return;
  }
  // Set before asking, since the answer may arrive inside Request; LoadCallBack then clears the
  // flag, and the alpha stays as the answer left it.
  loading = true;
  Request(*assetPath);
  // The answer may have come while asking.
  if (loading) Renderer()->SetAlpha(0);
}

void ImageLoaderBase::Request(const std::string& path) {
  if (source_ == Source::Atlas) {
    DynamicAtlasManager::Instance().LoadAsync(path, AnswerOf(this));
    return;
  }
  // The path is captured by value, so the answer carries the path it was asked for even if
  // assetPath has changed since.
  resources::AssetManager::Instance().LoadsAsync(
      path,
      resources::AssetCallback::Owned(this, [this, path](engine::Object* obj) { TemplateAnswer(path, obj); }),
      0, true);
}

void ImageLoaderBase::Withdraw() {
  if (assetPath) DynamicAtlasManager::Instance().CancleAsyncLoad(*assetPath, AnswerOf(this));
}

void ImageLoaderBase::TemplateAnswer(const std::string& requested, engine::Object* obj) {
  const std::string abName = resources::LoaderHelper::GetAssetABName(requested).value_or("");
  std::shared_ptr<resources::AssetRefBase> counter;
  if (!resources::AssetManager::Instance().GetAssetRef(abName, counter) || !counter)
    core::Logger::LogError("[ImageTemplateLoader](LoadCallBack)can not find refBase:" + abName, true);
  LoadCallBack(requested, obj, counter);
}

void ImageLoaderBase::LoadCallBack(const std::string& path, engine::Object* obj,
                                   std::shared_ptr<resources::AssetRefBase> refBase) {
  if (!assetPath || path != *assetPath) return;
  // A template loader cannot withdraw: given A, B and A again during one load, both answers for A arrive,
  // and only the one its latest request waits for may be taken.
  if (source_ == Source::Template && !loading) return;
  loading = false;
  if (!obj) {
    Hide();
    if (const char* text = MissingText(); *text) core::Logger::LogError(text + path, true);
    return;
  }
  if (Show(obj) != Shown::No && refBase) Hold(refBase);
}

void ImageLoaderBase::Hide() {
  if (!FindElement()) return;
  if (engine::CanvasRenderer* renderer = Renderer(); renderer && renderer->GetAlpha() > 0.5f)
    renderer->SetAlpha(0);
}

void ImageLoaderBase::Hold(const std::shared_ptr<resources::AssetRefBase>& refBase) {
  assetRef = refBase;
  assetRef->Retain();
}

void ImageLoaderBase::Drop() {
  // With nothing held this does nothing, so OnDisable followed by OnDestroy releases the counter
  // once. Below, the element is cleared before the release, while the image is still counted.
  if (!assetRef) return;
  if (ClearsWhenReleased()) ClearElement();
  assetRef->Release();
  assetRef = nullptr;
}

void ImageLoaderBase::OnEnable() {
  if (source_ == Source::Template) {
    const core::AppHost* host = core::AppHost::Current();
    if (!host || !host->IsInitialised()) return;
  }
  DoLoad(true);
}

void ImageLoaderBase::OnDisable() { Drop(); }

void ImageLoaderBase::OnDestroy() {
  if (source_ == Source::Atlas) {
    if (loading) {
      loading = false;
      Withdraw();
    }
    Release();
    return;
  }
  loading = false;
  Drop();
  assetPath.reset();
}

}  // namespace ormo::ui
