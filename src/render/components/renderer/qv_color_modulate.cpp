/*
 * Awake records every item with its own colour, and Update combines the animated colour with that
 * record rather than with the current colour, so nothing builds up over frames. m_fTick is the
 * whole play state: OnEnable and Play set it to zero, Update advances it, and a negative value
 * makes Update return early.
 */
#include "render/components/renderer/qv_color_modulate.h"

#include <algorithm>

#include "engine/math/math.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace ormo::render {

void QvColorModulate::Awake() {
  m_iTintColorID = engine::PropertyId("_TintColor");
  // Only one of the two lists is filled, so Update and Restore can simply walk both.
  m_bIsUI = dynamic_cast<engine::RectTransform*>(&transform()) != nullptr;
  if (m_bIsUI) {
    for (engine::Graphic* graphic : sceneObject().GetComponentsInChildren<engine::Graphic>(true))
      m_listUOI.push_back({graphic, graphic->color()});
  } else {
    for (engine::Renderer* renderer : sceneObject().GetComponentsInChildren<engine::Renderer>(true)) {
      const engine::Material* material = renderer->sharedMaterial();
      if (!material || !material->HasProperty("_TintColor")) continue;
      RENDER_ORG_INFO info{renderer, {}, material->GetColor("_TintColor")};
      renderer->GetPropertyBlock(info.kMPB);
      m_mapROI.push_back(std::move(info));
    }
  }
  if (_Curve.empty()) {
    _Curve.AddKey(0, 0);
    _Curve.AddKey(0.5f, 1);
    _Curve.AddKey(1, 0);
  }
}

void QvColorModulate::Play(bool bRestart) {
  if (bRestart || m_fTick < 0) m_fTick = 0;
}

Color QvColorModulate::Combine(const Color& own, const Color& k) const {
  switch (_Method) {
    case ADD:
      return k + own;
    case SUB:
      return own - k;
    case MUL:
    default:
      return k * own;
  }
}

void QvColorModulate::Update() {
  if (_Curve.empty() || m_bPause || m_fTick < 0) return;
  m_fTick += engine::Time::averageDeltaTime();
  // Stays 1, the end of the curve, when a pass finishes without looping or _Time is not positive.
  float t = 1;
  if (m_fTick >= _Time) {
    if (_Loop) {
      // The overshoot carries into the next pass: 1.02 of 1 second goes on at 0.02. After a frame
      // longer than a pass the remainder can still exceed _Time, hence the min.
      m_fTick = _Time > 0 ? m_fTick - _Time : 0;
      if (_Time > 0) t = std::min(m_fTick / _Time, 1.f);
    } else {
      // Stops the pass, yet the code below still applies the final colour this once.
      m_fTick = -1;
    }
  } else {
    t = std::min(m_fTick / _Time, 1.f);
  }
  const Color k = Lerp(_StartColor, _EndColor, Clamp01(_Curve.Evaluate(t) * _Factor));

  for (const UI_ORG_INFO& info : m_listUOI)
    if (engine::Graphic* graphic = info.kG.get()) graphic->SetColor(Combine(info.kOrgColor, k));
  for (RENDER_ORG_INFO& info : m_mapROI) {
    engine::Renderer* renderer = info.renderer.get();
    if (!renderer) continue;
    info.kMPB.SetColor(m_iTintColorID, Combine(info.kOrgColor, k));
    renderer->SetPropertyBlock(info.kMPB);
  }
}

// Leaves m_fTick alone, so a running pass colours the items again on the next Update.
void QvColorModulate::Restore() {
  for (const UI_ORG_INFO& info : m_listUOI)
    if (engine::Graphic* graphic = info.kG.get()) graphic->SetColor(info.kOrgColor);
  for (const RENDER_ORG_INFO& info : m_mapROI)
    if (engine::Renderer* renderer = info.renderer.get())
      renderer->SetPropertyBlock(engine::MaterialPropertyBlock{});
}

}  // namespace ormo::render
