// QvResolutionAdapterForUIEffect: shrinks the effects below it on screens narrower than 16:9, by the share
// of that width the screen has, so that an effect authored for a wide screen keeps inside a narrow one. The
// nodes of the renderers active when it is made are recorded with their local scales; those scales are put
// back on a wide screen. UI templates carry it; main thread only.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::render {

class QvResolutionAdapterForUIEffect final : public engine::Component {
 public:
  static constexpr float kWideAspect = 16.f / 9.f;

  struct SCALE_INFO {
    engine::Handle<engine::Transform> trsK;
    Vector3 vec3OrgLocalScale{1, 1, 1};
  };

  bool _RefreshFrame = false;  // apply again every frame

  void Awake() override;
  void Start() override { Apply(); }
  void Update() override;

  static void Describe(auto& type) {
    type.Named("QvResolutionAdapterForUIEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("_RefreshFrame", &QvResolutionAdapterForUIEffect::_RefreshFrame,
               engine::Says("apply the screen's scale again every frame"));
  }

 private:
  void Apply();

  std::vector<SCALE_INFO> m_listSI;
};

}  // namespace ormo::render
