/*
 * Redirects the main camera's finished picture into one of up to three textures and shows it
 * through a RawImage placed under the UI root. Enable turns a level into an output type, stored in
 * m_eOptType, and OnImageRendered reads that type to pick the texture to fill. Enable also keeps
 * the background image, the UI camera's clearing and the registered handler in step with the
 * choice. Awake creates the textures before the background object, which starts out showing the
 * scene one. Where a camera or the UI root was not found, the steps that need it are skipped.
 */
#include "render/post/qv_render_image_opt.h"

#include <cmath>

#include "core/logger.h"
#include "core/world/base_predefine.h"
#include "core/world/layer_mask.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/draw_context.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "render/shader/shader_manager.h"

namespace ormo::render {
namespace {

Global<engine::Handle<QvRenderImageOpt>> single;

constexpr float kWhenUIOpenFloor = 0.1f;
constexpr float kSceneOptFloor = 0.25f;

engine::Camera* CameraAt(const char* path) {
  engine::SceneObject* object = engine::SceneObject::Find(path);
  return object ? object->GetComponent<engine::Camera>() : nullptr;
}

void CopyInto(engine::GpuRenderTarget* source, engine::GpuRenderTarget* destination) {
  engine::DrawContext* draw = engine::Camera::drawContext();
  if (!draw || !source || !destination) return;
  draw->device().SetTarget(destination);
  // The viewport spans the destination, so the picture is scaled to its size, not cropped.
  draw->device().SetViewport({0, 0, destination->width(), destination->height()});
  draw->Blit(source->color());
}

}  // namespace

QvRenderImageOpt* QvRenderImageOpt::Instance() { return single->get(); }

// With aspect a = w / h, the height is sqrt(pixels / a) and the width is pixels / height. For a
// 1920 x 1080 screen at 0.4444 of its pixels, 921600 / 1.7778 = 518400, so the height is 720, the
// width 1280 and both scales about 0.667. Screen sides below 1 count as 1, which keeps the
// divisions defined.
QvRenderImageOpt::TargetSize QvRenderImageOpt::SizeFor(float pixels, int screenWidth, int screenHeight) {
  const float w = float(std::max(screenWidth, 1)), h = float(std::max(screenHeight, 1));
  // A reduced target is never larger than the screen, and nonsense (NaN, negative) asks for none.
  pixels = pixels > 0 ? std::min(pixels, w * h) : 0;
  const float height = std::sqrt(pixels / (w / h));
  // Zero pixels give a zero height; the test avoids dividing zero by zero.
  const float width = height > 0 ? pixels / height : 0;
  return {ToInt(width), ToInt(height), {width / w, height / h}};
}

// Replaces the texture and its scale together, so the two stay matched. The old texture is
// detached from the slot before it is unloaded.
engine::RenderTexture* QvRenderImageOpt::Build(engine::AssetRef<engine::RenderTexture>& slot, float pixels,
                                               Vector2& scale) {
  if (engine::RenderTexture* old = slot.get()) {
    slot = nullptr;
    engine::Asset::Unload(old);
  }
  const TargetSize size = SizeFor(pixels, engine::Screen::width(), engine::Screen::height());
  engine::RenderTexture* texture = engine::RenderTexture::Create(size.width, size.height, 24);
  texture->filter = engine::FilterMode::Bilinear;
  texture->wrap_u = texture->wrap_v = engine::WrapMode::Clamp;
  slot = texture;
  scale = size.scale;
  return texture;
}

void QvRenderImageOpt::BuildTargets() {
  const float screen = float(engine::Screen::width()) * float(engine::Screen::height());
  Build(m_rtWhenUIOpen, m_fWhenUIOpenScale * screen, m_vec2WhenUIOpenOptWHScale);
  Build(m_rtForSceneOpt, m_fSceneOptScale * screen, m_vec2SceneOptWHScale);
  // The limit is 1.2 x 2073600 = 2488320 pixels. A 2560 x 1440 screen has 3686400, a ratio of
  // 1.78, and gets a 1920 x 1080 target with scale 0.75; 1920 x 1200 reaches only 1.11 and gets
  // none.
  if (screen / kLargeScreenPixels > kLargeScreenThreshold)
    Build(m_rtForLargeResolutionOpt, m_fLargeResolutionOptScale * kLargeScreenPixels,
          m_vec2LargeResOptWHScale);
}

void QvRenderImageOpt::SetWhenUIOpenRTScale(float scale) {
  // Raised to the floor before the comparison, so asking for 0.05 while at 0.1 rebuilds nothing.
  // There is no upper limit here: a scale of 2 is stored as given, and SizeFor caps the texture at
  // the screen's pixels.
  scale = std::max(scale, kWhenUIOpenFloor);
  if (scale == m_fWhenUIOpenScale) return;
  m_fWhenUIOpenScale = scale;
  Build(m_rtWhenUIOpen, scale * float(engine::Screen::width()) * float(engine::Screen::height()),
        m_vec2WhenUIOpenOptWHScale);
}

void QvRenderImageOpt::SetSceneOptScale(float scale) {
  scale = std::max(scale, kSceneOptFloor);
  if (scale == m_fSceneOptScale) return;
  m_fSceneOptScale = scale;
  Build(m_rtForSceneOpt, scale * float(engine::Screen::width()) * float(engine::Screen::height()),
        m_vec2SceneOptWHScale);
}

void QvRenderImageOpt::Awake() {
  if (QvRenderImageOpt* live = single->get(); live && live != this) {
    core::Logger::LogWarn("[Log] This is a singlon: " + sceneObject().name());
  } else {
    *single = this;
    registered_ = true;
  }
  BuildTargets();
  m_kMainCamera = GetComponent<engine::Camera>();
  if (!m_kMainCamera) {
    core::Logger::LogWarn("[Log] Can not find main camera!");
    return;
  }
  m_kUICamera = CameraAt("App/UICamera");
  if (!m_kUICamera) core::Logger::LogWarn("[Log] Can not find UI camera!");
  engine::SceneObject* root = engine::SceneObject::Find("App/UIRoot");
  // Without the UI root m_riBK stays empty and ShowBackground does nothing.
  if (!root) return;
  engine::SceneObject* capture = engine::SceneObject::Create("SceneCapture");
  capture->transform().SetParent(&root->transform(), false);
  capture->SetLayer(core::LayerMask::LayerNumber("UI"));
  auto* canvas = capture->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(1);
  canvas->planeDistance = 200;
  canvas->worldCamera = m_kUICamera.get();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  auto* scaler = capture->AddComponent<engine::CanvasScaler>();
  scaler->scaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->widthOrHeightMatch = 0;
  scaler->designResolution = {float(core::BASE_PREDEFINE::REF_DESIGN_WIDTH()),
                              float(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT())};
  auto* image = capture->AddComponent<engine::RawImage>();
  // The image covers the whole screen, so as a pointer target it could take input meant for
  // something else.
  image->SetPointerTarget(false);
  if (engine::Shader* shader = ShaderManager::Instance().Find("QVS_UI/UIForBK")) {
    auto* material = engine::Asset::Make<engine::Material>("UIForBK");
    material->shader = shader;
    image->SetMaterial(material);
  }
  engine::RectTransform& rect = image->rectTransform();
  // Opposite corner anchors with a zero size delta stretch the rectangle over its parent at any
  // resolution.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  image->SetTexture(m_rtForSceneOpt.get());
  capture->transform().SetAsFirstSibling();
  // Hidden until Enable or SetUICameraForceDepth shows it through ShowBackground.
  capture->SetActive(false);
  m_riBK = image;
}

// A null texture means "keep the one already set", which lets callers hide or show the image
// without choosing again.
void QvRenderImageOpt::ShowBackground(engine::RenderTexture* texture, bool visible) {
  engine::RawImage* image = m_riBK.get();
  if (!image) return;
  if (texture) image->SetTexture(texture);
  image->sceneObject().SetActive(visible);
}

// Clearing colour suits a picture that arrives through the background image. When the main camera
// draws straight to the screen, the UI camera must clear depth only, or it would wipe the scene.
void QvRenderImageOpt::SetUIClear(bool color) {
  if (engine::Camera* ui = m_kUICamera.get())
    ui->clearFlags = color ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::Depth;
}

// The level starts at -1, so a first Enable(0) does its work, while repeating a level does
// nothing. Enable(2) on a 1920 x 1080 screen with the default scale selects FOR_SCENE_OPT and
// reports 1280, 720 and about 0.667 per side to the handler.
void QvRenderImageOpt::Enable(int level) {
  if (level == m_iLevel) return;
  m_iLevel = level;
  const bool large = m_rtForLargeResolutionOpt.get() != nullptr;
  if (level <= 0) {
    if (large)
      ShowBackground(m_rtForLargeResolutionOpt.get(), !m_bUICameraNotClearColor);
    else
      ShowBackground(nullptr, false);
  } else {
    ShowBackground(level == 1 ? m_rtWhenUIOpen.get() : m_rtForSceneOpt.get(), true);
  }

  // -1 means no countdown; the level 1 branch below starts one at 0.
  m_iUIFastModeWaitFrameTick = -1;
  bool changed = false;
  TargetSize out;
  if (engine::Camera* main = m_kMainCamera.get()) {
    OPT_TYPE type;
    const engine::Texture* target;
    Vector2 scale;
    if (level == 1) {
      type = OPT_TYPE::WHEN_UI_OPEN;
      target = m_rtWhenUIOpen.get();
      scale = m_vec2WhenUIOpenOptWHScale;
      m_iUIFastModeWaitFrameTick = 0;
    } else if (level >= 2) {
      type = OPT_TYPE::FOR_SCENE_OPT;
      target = m_rtForSceneOpt.get();
      scale = m_vec2SceneOptWHScale;
    } else {
      type = OPT_TYPE::LARGE_RSO_OPT;
      target = m_rtForLargeResolutionOpt.get();
      scale = target ? m_vec2LargeResOptWHScale : Vector2(1, 1);
    }
    // At level 0 without a large-screen texture the handler is told the screen's own size with
    // scale 1.
    out = target ? TargetSize{target->width, target->height, scale}
                 : TargetSize{engine::Screen::width(), engine::Screen::height(), scale};
    // Compared before m_eOptType is overwritten. Without a main camera it stays false, so the type
    // is kept and the handler is not called.
    changed = type != m_eOptType;
    m_eOptType = type;
    (void)main;
  }
  if (level <= 0)
    SetUIClear(large);
  else
    SetUIClear(!m_bUICameraNotClearColor);
  // FAST mode may have switched the camera off during level 1; leaving that level must bring it
  // back, or the background would stay frozen.
  if (engine::Camera* main = m_kMainCamera.get(); main && !main->enabled()) main->SetEnabled(true);
  if (changed && m_fnMainCameraRTChange) {
    // The handler runs last, when the new state is complete, and from a copy, so it may register a
    // replacement while it is running.
    const ON_MAIN_CAMERA_RENDER_TARGET_CHANGE handler = m_fnMainCameraRTChange;
    handler(out.width, out.height, out.scale);
  }
}

// Forcing depth also hides the large-screen background at level 0. Clearing the flag shows it
// again with a null texture, which keeps the one it already had.
void QvRenderImageOpt::SetUICameraForceDepth(bool flag) {
  m_bUICameraNotClearColor = flag;
  const bool large = m_rtForLargeResolutionOpt.get() != nullptr;
  if (flag) {
    SetUIClear(false);
    if (m_iLevel == 0 && large) ShowBackground(nullptr, false);
  } else if (m_iLevel != 0) {
    SetUIClear(true);
  } else {
    SetUIClear(large);
    if (large) ShowBackground(nullptr, true);
  }
}

void QvRenderImageOpt::ShowScene(bool show) {
  if (!show) {
    // A second hide keeps the first record: the roots it finds inactive are the ones the first one hid.
    if (m_bSceneHidden) return;
    m_bSceneHidden = true;
    m_mapOrgSceneActiveInfo.clear();
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects()) {
      // The flag is noted before the root is switched off. With one active and one inactive root,
      // showing the scene later activates only the first.
      m_mapOrgSceneActiveInfo.emplace_back(root, root->activeFlag());
      if (root->activeFlag()) root->SetActive(false);
    }
    return;
  }
  // The record is moved out and the state reset before any root is activated, so code run by an
  // activation can call ShowScene again without disturbing this loop. Roots destroyed meanwhile
  // are skipped, and showing a scene that was not hidden does nothing.
  const auto record = std::move(m_mapOrgSceneActiveInfo);
  m_mapOrgSceneActiveInfo.clear();
  m_bSceneHidden = false;
  for (const auto& [root, active] : record)
    if (engine::SceneObject* object = root.get(); object && active && !object->activeFlag())
      object->SetActive(true);
}

void QvRenderImageOpt::OnPostRender(engine::Camera& camera) {
  if (m_iLevel != 1 || m_eWhenUIOpenMode != WHEN_UI_OPEN_MODE::FAST || &camera != m_kMainCamera.get()) return;
  // Enable starts the count at 0, so the fifteenth rendered frame raises it to 15, above 14, and
  // stops the camera. The count then returns to -1: if the camera is switched on again during
  // level 1, the first frame only resets it to 0 and the stop comes on the sixteenth.
  if (m_iUIFastModeWaitFrameTick < 0) {
    m_iUIFastModeWaitFrameTick = 0;
  } else if (++m_iUIFastModeWaitFrameTick > kFastModeFrames) {
    m_iUIFastModeWaitFrameTick = -1;
    camera.SetEnabled(false);
  }
}

engine::RenderTexture* QvRenderImageOpt::targetOf(OPT_TYPE type) const {
  switch (type) {
    case OPT_TYPE::LARGE_RSO_OPT:
      return m_rtForLargeResolutionOpt.get();
    case OPT_TYPE::WHEN_UI_OPEN:
      return m_rtWhenUIOpen.get();
    case OPT_TYPE::FOR_SCENE_OPT:
      return m_rtForSceneOpt.get();
    case OPT_TYPE::NONE:
      break;
  }
  return nullptr;
}

bool QvRenderImageOpt::OnImageRendered(engine::Camera&, engine::GpuRenderTarget* source,
                                       engine::GpuRenderTarget* destination) {
  engine::RenderTexture* target = targetOf(m_eOptType);
  // Without its target (a large-screen one on a small screen) the picture goes to the screen.
  if (!target) return false;
  CopyInto(source, target->target());
  (void)destination;
  // True reports the picture as handled although the destination was left untouched; it reaches
  // the screen through the background image.
  return true;
}

void QvRenderImageOpt::OnDestroy() {
  for (auto* slot : {&m_rtWhenUIOpen, &m_rtForSceneOpt, &m_rtForLargeResolutionOpt})
    if (engine::RenderTexture* t = slot->get()) {
      *slot = nullptr;
      engine::Asset::Unload(t);
    }
  // The background object sits under the UI root, not under this component's object, so it has to
  // be destroyed separately.
  if (engine::RawImage* image = m_riBK.get()) engine::Destroy(&image->sceneObject());
  if (registered_ && single->get() == this) *single = nullptr;
}

}  // namespace ormo::render
