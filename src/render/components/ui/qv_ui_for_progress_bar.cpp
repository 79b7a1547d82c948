/*
 * Start looks up the image, camera and bar; Update then watches the bar's position and the
 * fraction. ComputeClip places the bar's full rectangle in the reference rectangle's space, and
 * Write cuts its right edge to the fraction and hands it to the material.
 */
#include "render/components/ui/qv_ui_for_progress_bar.h"

#include "core/world/ui_camera.h"
#include "engine/assets/material.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {

void QvUIForProgressBar::Start() {
  m_imgPB = sceneObject().GetComponent<engine::UIImage>();
  if (!m_imgPB || !m_imgPB->material()) return;
  idle_ = false;
  m_kUICamera = core::FindUICamera();
  m_rtPB = dynamic_cast<engine::RectTransform*>(&transform());
  ComputeClip();
}

void QvUIForProgressBar::ComputeClip() {
  const engine::RectTransform* root = _RootRT.get();
  const engine::RectTransform* bar = m_rtPB.get();
  if (!root || !bar) return;
  // Set only once both rectangles exist, so Update keeps trying until a reference rectangle is
  // assigned.
  m_bRootRTSet = true;
  const engine::Camera* camera = m_kUICamera.get();
  Vector2 local{0, 0};
  engine::RectPoints::ScreenToLocal(*root, engine::RectPoints::WorldToScreenPoint(camera, bar->position()),
                                    camera, local);
  const Vector2 size = bar->rect().size();
  width_ = size.x;
  oldPosition = bar->position();
  m_vec4PBRectClip =
      Vector4(local.x - size.x / 2, local.y - size.y / 2, local.x + size.x / 2, local.y + size.y / 2);
}

void QvUIForProgressBar::Write() {
  engine::UIImage* image = m_imgPB.get();
  engine::Material* material = image ? image->material() : nullptr;
  if (!material) return;
  // The right edge is derived from the left one each time: x min -100, width 200 and percent 0.25
  // give x max -50.
  m_vec4PBRectClip.z = m_vec4PBRectClip.x + width_ * percent;
  material->SetVector("_ProgressBarClipRect", m_vec4PBRectClip);
  oldPercent = percent;
}

void QvUIForProgressBar::Update() {
  if (idle_) return;
  const engine::RectTransform* bar = m_rtPB.get();
  if (!bar) return;
  if (!m_bRootRTSet || bar->position() != oldPosition) {
    ComputeClip();
    if (m_bRootRTSet) {
      Write();
      return;
    }
  }
  // `oldPercent` starts at -1, outside the range of fractions, so the first one gets written even
  // when it is 0.
  if (percent != oldPercent) Write();
}

}  // namespace ormo::render
