/*
 * Start finds the canvas renderer and the camera, and Refresh turns the clip node's screen
 * position and size into the rectangle handed to that renderer. LateUpdate either repeats this or
 * lays the stored rectangle on again.
 */
#include "render/components/ui/qv_canvas_renderer_clip_rect.h"

#include "core/world/ui_camera.h"
#include "engine/device/screen.h"
#include "engine/object/keep_found.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {

void QvCanvasRendererClipRect::FindCamera() { engine::KeepFound(_UICamera, core::FindUICamera); }

void QvCanvasRendererClipRect::Start() {
  m_kCR = sceneObject().GetComponent<engine::CanvasRenderer>();
  // A graphic makes its canvas renderer when it first needs it.
  if (!m_kCR)
    if (auto* graphic = sceneObject().GetComponent<engine::Graphic>()) m_kCR = &graphic->canvasRenderer();
  if (!m_kCR) return;
  FindCamera();
  Refresh();
}

void QvCanvasRendererClipRect::Refresh() {
  const engine::Camera* camera = _UICamera.get();
  const engine::RectTransform* clip = m_rtClipRect.get();
  engine::CanvasRenderer* renderer = m_kCR.get();
  // With any of the three gone, `_ClipRect` and the renderer's clipping stay as they were.
  if (!camera || !clip || !renderer) return;
  const Vector2 p = engine::RectPoints::WorldToScreenPoint(camera, clip->position());
  const Vector2 size = clip->rect().size();
  const auto screen_width = static_cast<float>(engine::Screen::width());
  const auto screen_height = static_cast<float>(engine::Screen::height());
  // The corner is measured from the screen's centre: on a 1920 by 1080 screen, a 200 by 100 node
  // at (960, 540) gives x -100, y -50.
  _ClipRect = Rect{p.x - size.x / 2 - screen_width / 2, p.y - size.y / 2 - screen_height / 2, size.x, size.y};
  renderer->SetClipRect(_ClipRect);
}

void QvCanvasRendererClipRect::LateUpdate() {
  engine::CanvasRenderer* renderer = m_kCR.get();
  if (!renderer) return;
  if (!_UpdateFrame) {
    renderer->SetClipRect(_ClipRect);
    return;
  }
  FindCamera();
  Refresh();
}

}  // namespace ormo::render
