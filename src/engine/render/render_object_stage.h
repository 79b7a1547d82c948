// The per-object stage of a camera's run: a component that derives from RenderObjectListener and joins
// hears, for each camera that is about to draw its object's renderer, OnBeforeDraw after the
// camera's pre-cull, and OnRenderObject after that camera's post-render. Nested on-demand renders nest
// the calls; a camera whose run broke off (destroyed during its stages) has its OnRenderObject calls made
// at the end of the frame, so that every first call is matched. Headless runs take the same stage.
//
// The listener joins while it takes part (from its OnEnable to its OnDisable); a listener destroyed between
// the two calls hears only the first. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace ormo::engine {

class Camera;

class RenderObjectListener {
 public:
  virtual ~RenderObjectListener() = default;
  virtual void OnBeforeDraw(Camera& camera) = 0;
  virtual void OnRenderObject() = 0;

 protected:
  // `self` is the listening component, whose object's renderer is the one drawn.
  static void Join(Component& self, RenderObjectListener& listener);
  static void Leave(RenderObjectListener& listener);
};

}  // namespace ormo::engine
