/*
 * Runs one floating element from enable to disable. Play stores the inputs and enables the
 * component; OnEnable projects the start point into the UI, resets the look and copies a path;
 * Update samples that path by elapsed game time. A run ends by disabling the component, so
 * OnDisable is the one place that reports completion.
 */
#include "ui/floating/animation_text.h"

#include <algorithm>

#include "engine/describe/describe.h"
#include "engine/device/random.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::ui {

void AnimationText::Play(const Vector3& startWorldPos, double cacheId, int effectType,
                         CompleteAction completeAction) {
  // The inputs are stored before enabling, because OnEnable reads the start point and a run that
  // ends at once already needs the callback and the id.
  m_CompleteAction = std::move(completeAction);
  m_StartWorldPos = startWorldPos;
  m_cacheId = cacheId;
  m_effectType = effectType;
  SetEnabled(true);
}

Vector3 AnimationText::OverlayPosition(const Vector3& p, const engine::Camera& sceneCamera,
                                       const engine::Camera& uiCamera) const {
  // Viewport space links the two cameras: the middle of the scene view, (0.5, 0.5), lands in the
  // middle of the UI view.
  const Vector3 world = uiCamera.ViewportToWorldPoint(sceneCamera.WorldToViewportPoint(p));
  const engine::Transform* parent = transform().parent();
  return parent ? parent->WorldToLocalPoint(world) : world;
}

void AnimationText::SetAlpha(float a) {
  if (engine::Graphic* graphic = m_Graphic.get()) graphic->SetColor(graphic->color().WithAlpha(a));
}

void AnimationText::OnEnable() {
  m_SceneCamera = engine::Camera::main();
  const AnimationTextCurveList* list = m_CurveList.get();
  if (!m_SceneCamera || !m_UICamera || !list || list->curves.empty()) {
    SetEnabled(false);
    return;
  }
  // An anchor object overrides the point given to Play.
  if (const engine::SceneObject* anchor = m_StartSceneObject.get())
    m_StartWorldPos = anchor->transform().position();
  m_Graphic = GetComponent<engine::Graphic>();

  Vector3 local = OverlayPosition(m_StartWorldPos, *m_SceneCamera, *m_UICamera);
  local.z = 0;
  transform().SetLocalPosition(local);
  // A reused element still carries the scale and opacity its last run ended with, so both are
  // reset.
  transform().SetLocalScale(Vector3(1));
  m_BeginLocalPos = local;
  m_ReverseX = local.x < 0;
  m_StartTime = engine::Time::time();
  m_StartCount = engine::Time::frameCount();
  m_curScale = Vector3(1);
  SetAlpha(1);
  m_Curve = list->curves[size_t(engine::Random::Range(0, int(list->curves.size())))];
  // A path without a duration has nothing to show.
  if (m_Curve->time <= 0) SetEnabled(false);
}

void AnimationText::Update() {
  if (!m_SceneCamera || !m_UICamera || !m_Curve) {
    SetEnabled(false);
    return;
  }
  // On a path of 2 seconds, t is 0.25 half a second after the start.
  const float t = float((engine::Time::time() - m_StartTime) / m_Curve->time);
  if (t >= 1) {
    SetEnabled(false);
    return;
  }
  const Vector3 base =
      m_KeepBornPosition ? OverlayPosition(m_StartWorldPos, *m_SceneCamera, *m_UICamera) : m_BeginLocalPos;
  const float s = m_Curve->scale.Evaluate(t);
  m_curScale = Vector3(s);
  transform().SetLocalScale(m_curScale);
  // Mirroring sends the text outwards on both sides: with an offset of 30, a base of 200 gives 230
  // and a base of -200 gives -230.
  const Vector3 position(base.x + m_Curve->posX.Evaluate(t) * (m_ReverseX ? -1.f : 1.f),
                         base.y + m_Curve->posY.Evaluate(t), 0);
  if (position != transform().localPosition()) transform().SetLocalPosition(position);
  // This return comes last so that position and scale still move on the frames that skip the
  // opacity.
  if (m_effectType <= kSparseAlphaEffectType && engine::Time::frameCount() % kAlphaFramePeriod != 0) return;
  SetAlpha(std::max(m_Curve->alpha.Evaluate(t), kLeastAlpha));
}

void AnimationText::OnDisable() {
  m_Curve.reset();
  // Taken out before the call, so that a Play made inside the completion keeps its own.
  CompleteAction done = std::move(m_CompleteAction);
  m_CompleteAction = nullptr;
  if (done) done(m_cacheId);
}

}  // namespace ormo::ui
