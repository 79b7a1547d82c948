#include "render/components/ui/qv_resolution_adapter_for_ui_effect.h"

#include "engine/device/screen.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {

namespace {

// Whether `node` is switched on all the way up to `root`: while a copy wakes, its lower objects do not read
// as active yet, though they will be.
bool SwitchedOn(const engine::Transform& node, const engine::Transform& root) {
  for (const engine::Transform* at = &node; at; at = at->parent()) {
    if (!at->sceneObject().activeFlag()) return false;
    if (at == &root) return true;
  }
  return true;
}

}  // namespace

void QvResolutionAdapterForUIEffect::Awake() {
  for (engine::Renderer* renderer : sceneObject().GetComponentsInChildren<engine::Renderer>(true)) {
    engine::Transform& node = renderer->transform();
    if (renderer->enabled() && SwitchedOn(node, transform())) m_listSI.push_back({&node, node.localScale()});
  }
}

void QvResolutionAdapterForUIEffect::Update() {
  if (_RefreshFrame) Apply();
}

void QvResolutionAdapterForUIEffect::Apply() {
  const float aspect =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const float factor = aspect >= kWideAspect ? 1.f : aspect / kWideAspect;
  for (const SCALE_INFO& info : m_listSI)
    if (engine::Transform* node = info.trsK.get()) node->SetLocalScale(info.vec3OrgLocalScale * factor);
}

}  // namespace ormo::render
