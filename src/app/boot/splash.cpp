/*
 * Shows a picture over the whole screen and takes it away again. ShowLoading finds the "Loading"
 * scene's splash by its node names, loads the picture file into a texture and has Lay stretch it
 * under a canvas scaler; FadeOutLoading later lowers its alpha frame by frame and hides it. Both
 * share one handle to the loaded texture: showing unloads the texture left from before, and a
 * completed fade unloads the current one.
 */
#include "app/boot/splash.h"

#include <algorithm>

#include "core/logger.h"
#include "core/world/base_predefine.h"
#include "engine/assets/texture.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"

namespace ormo::app {

namespace {

// The picture that the latest restart showed; the next restart's "Loading" scene replaced the one showing it.
Global<engine::Handle<engine::Texture>> loadingPicture;

double DesignAspect() {
  return static_cast<double>(core::BASE_PREDEFINE::REF_DESIGN_WIDTH()) /
         static_cast<double>(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT());
}

}  // namespace

// Equal proportions give 1. Were the design 1280 by 720 (1.78), a 1024 by 768 screen (1.33) would
// give 0 and a 2400 by 1080 one (2.22) would give 1.
float Splash::MatchFor(int screenWidth, int screenHeight) {
  const double screen = static_cast<double>(screenWidth) / static_cast<double>(screenHeight);
  return screen < DesignAspect() ? 0.f : 1.f;
}

void Splash::FitToScreen(engine::CanvasScaler& scaler) {
  scaler.widthOrHeightMatch = MatchFor(engine::Screen::width(), engine::Screen::height());
  scaler.UpdateScale();
}

engine::Texture* Splash::LoadPicture(const std::string& path) {
  // The key registry knows only the files of the resource list, and the packer wraps raw pictures outside
  // it: a picture that carries the wrapper's tag is unwrapped, which the wrapped read does.
  const std::optional<resources::Bytes> bytes = resources::FileUtil::ReadEncryptByte(path);
  if (!bytes) return nullptr;
  auto* texture = engine::Asset::Make<engine::Texture>("splash");
  texture->width = core::BASE_PREDEFINE::REF_DESIGN_WIDTH();
  texture->height = core::BASE_PREDEFINE::REF_DESIGN_HEIGHT();
  texture->filter = engine::FilterMode::Bilinear;
  texture->mipmaps = false;
  if (!texture->LoadImage(*bytes)) {
    core::Logger::LogError("[Splash](LoadPicture)not a picture: " + path, false);
    // The texture already exists as an asset when decoding fails, so it is unloaded here; the
    // caller gets null and has nothing to release.
    engine::Asset::Unload(texture);
    return nullptr;
  }
  return texture;
}

void Splash::Lay(engine::SceneObject& splash, engine::RawImage& picture) {
  auto* scaler = splash.GetComponent<engine::CanvasScaler>();
  if (!scaler) scaler = splash.AddComponent<engine::CanvasScaler>();
  scaler->scaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->designResolution = {static_cast<float>(core::BASE_PREDEFINE::REF_DESIGN_WIDTH()),
                              static_cast<float>(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT())};
  FitToScreen(*scaler);
  engine::RectTransform& cover = picture.rectTransform();
  // Anchors on the parent's opposite corners with a zero size delta make the picture exactly as
  // large as its parent, whatever the screen.
  cover.SetAnchorMin({0, 0});
  cover.SetAnchorMax({1, 1});
  cover.SetSizeDelta({0, 0});
  cover.SetAnchoredPosition({0, 0});
}

namespace {

// The "Loading" scene's splash picture, when the scene is loaded and has one under a canvas scaler.
engine::RawImage* LoadingSplash() {
  engine::SceneObject* main = engine::SceneObject::Find("Main Object");
  engine::Transform* node = main ? main->transform().Find("Splash/RawImage") : nullptr;
  auto* picture = node ? node->sceneObject().GetComponent<engine::RawImage>() : nullptr;
  engine::Transform* parent = node ? node->parent() : nullptr;
  if (!parent || !parent->sceneObject().GetComponent<engine::CanvasScaler>()) return nullptr;
  return picture;
}

}  // namespace

void Splash::ShowLoading() {
  engine::RawImage* picture = LoadingSplash();
  if (!picture) return;
  engine::SceneObject& splash = picture->transform().parent()->sceneObject();
  if (engine::Texture* previous = loadingPicture->get()) engine::Asset::Unload(previous);
  // When the file is missing or cannot be loaded, no texture is set and the splash is still laid
  // out and shown.
  if (const std::string path = resources::PathUtil::GetSplashPath(); resources::FileUtil::Exists(path)) {
    *loadingPicture = LoadPicture(path);
    if (engine::Texture* texture = loadingPicture->get()) picture->SetTexture(texture);
  }
  splash.SetActive(true);
  picture->SetColor({1, 1, 1, kHiddenAlpha});
  Lay(splash, *picture);
  picture->SetColor({1, 1, 1, 1});
}

// `step` must be above zero, or the alpha never reaches 0. With 0.06 it goes 0.94, 0.88 and so on
// to 0.04 after sixteen frames, and the clamp makes the seventeenth 0. The picture is held by
// handle because the scene can be replaced while the routine waits.
engine::Routine Splash::FadeOutLoading(float step) {
  const engine::Handle<engine::RawImage> picture(LoadingSplash());
  if (!picture || !picture->sceneObject().activeInHierarchy()) co_return;
  for (float alpha = 1; alpha > 0 && picture;) {
    alpha = std::max(alpha - step, 0.f);
    picture->SetColor({1, 1, 1, alpha});
    co_await engine::NextFrame();
  }
  // A scene loaded meanwhile took the splash with it.
  if (engine::RawImage* shown = picture.get()) shown->transform().parent()->sceneObject().SetActive(false);
  if (engine::Texture* texture = loadingPicture->get()) engine::Asset::Unload(texture);
}

}  // namespace ormo::app
