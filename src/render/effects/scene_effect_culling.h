// SceneEffectCulling: switches its child effects on and off by whether they lie in the main camera's view,
// out to a culling distance, testing only a few children a frame so that a large set costs little. A child
// is re-tested every (children / cullCountPerFrame) frames; a switched-off effect stops playing until it
// comes back into view. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/math/frustum.h"
#include "engine/math/geometry.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {

class SceneEffectCulling : public engine::Component {
 public:
  float cullDistance = 70;  // metres
  float cullSize = 6;       // metres, the side of the box tested round each child
  int cullCountPerFrame = 2;

  size_t effectCount() const { return m_EffectList.size(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("SceneEffectCulling");
    type.Base(engine::of<engine::Component>);
    type.Saved("cullDistance", &SceneEffectCulling::cullDistance,
               engine::Says("the distance beyond which children are hidden"));
    type.Saved("cullSize", &SceneEffectCulling::cullSize,
               engine::Says("the side of the box tested round each child"));
    type.Saved("cullCountPerFrame", &SceneEffectCulling::cullCountPerFrame,
               engine::Says("children tested each frame"));
  }

 private:
  std::vector<engine::Handle<engine::SceneObject>> m_EffectList;
  Bounds m_CullBounds;
  int m_ProcessIndex = 0;
};

}  // namespace ormo::render
