/*
 * Gives the main camera two colour buffers to fill in one rendering, then copies the first to the
 * destination. Awake creates the textures at the current screen size, so ResetMrt, run on enable,
 * finds them ready to bind. ResetMrt also notes the camera and its previous target, which
 * OnDisable puts back before dropping the note.
 */
#include "render/post/mrt_support.h"

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/draw_context.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {
namespace {

Global<engine::Handle<MrtSupport>> single;

// The slot is emptied before the unload, so it never names an unloaded texture. An empty slot is
// skipped, which lets Release run twice.
void Drop(engine::AssetRef<engine::RenderTexture>& slot) {
  if (engine::RenderTexture* texture = slot.get()) {
    slot = nullptr;
    engine::Asset::Unload(texture);
  }
}

}  // namespace

MrtSupport* MrtSupport::Instance() { return single->get(); }

void MrtSupport::Awake() {
  if (MrtSupport* live = single->get(); live && live != this) {
    core::Logger::LogError("[LogError] This is a singlon: " + sceneObject().name());
  } else {
    *single = this;
    registered_ = true;
  }
  BuildTargets();
}

void MrtSupport::BuildTargets() {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  // Only the first texture gets depth bits; the pair shares that depth buffer when bound.
  m_rtT0 = engine::RenderTexture::Create(width, height, 24);
  m_rtT1 = engine::RenderTexture::Create(width, height, 0);
  m_arrColor = {m_rtT0.get(), m_rtT1.get()};
  m_rbDepth = m_rtT0.get();
}

void MrtSupport::ResetMrt() {
  engine::Camera* main = engine::Camera::main();
  if (!main) return;
  // Noted when the camera changes, so a repeated call on the same one keeps the target found
  // first.
  if (m_kBound.get() != main) {
    m_kBound = main;
    m_rtOrg = main->targetTexture;
  }
  // After Release there is nothing to bind: the camera draws into its own target.
  if (m_rtT0.get() && m_rtT1.get())
    main->SetTargetBuffers(m_arrColor, m_rbDepth);
  else
    main->SetTargetBuffers({}, nullptr);
}

void MrtSupport::Release() {
  Drop(m_rtT0);
  Drop(m_rtT1);
  m_arrColor.clear();
  m_rbDepth = nullptr;
}

void MrtSupport::OnEnable() { ResetMrt(); }

void MrtSupport::OnDisable() {
  if (engine::Camera* bound = m_kBound.get()) {
    bound->SetTargetBuffers({}, nullptr);
    bound->targetTexture = m_rtOrg;
  }
  m_kBound = nullptr;
  m_rtOrg = nullptr;
}

void MrtSupport::OnDestroy() {
  Release();
  // A second instance leaves registered_ false, so destroying it keeps the live one registered.
  if (registered_ && single->get() == this) *single = nullptr;
}

bool MrtSupport::OnImageRendered(engine::Camera&, engine::GpuRenderTarget*,
                                 engine::GpuRenderTarget* destination) {
  engine::DrawContext* draw = engine::Camera::drawContext();
  engine::RenderTexture* first = m_rtT0.get();
  engine::GpuRenderTarget* shown = first ? first->target() : nullptr;
  if (!draw || !destination || !shown) return false;
  draw->device().SetTarget(destination);
  draw->Blit(shown->color());
  return true;
}

}  // namespace ormo::render
