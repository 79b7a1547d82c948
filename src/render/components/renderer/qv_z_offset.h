// QvZOffset: pushes its object along the view ray while a camera draws it, so that it sorts in front of
// (negative) or behind (positive) its neighbours without moving: the object goes back to its place as soon
// as that camera has drawn. The ray runs from the main camera, else from the camera drawing.
//
// Effect templates carry it; main thread only.
#pragma once

#include <limits>

#include "engine/math/math.h"
#include "engine/render/render_object_stage.h"
#include "engine/scene/component.h"

namespace ormo::render {

class QvZOffset final : public engine::Component, public engine::RenderObjectListener {
 public:
  float _ZOffset = 0;  // units along the view ray

  void OnEnable() override { Join(*this, *this); }
  void OnDisable() override;
  void OnBeforeDraw(engine::Camera& camera) override;
  void OnRenderObject() override;

  static void Describe(auto& type) {
    type.Named("QvZOffset");
    type.Base(engine::of<engine::Component>);
    type.Saved("_ZOffset", &QvZOffset::_ZOffset,
               engine::Says("how far it is drawn toward the camera, along the view ray"));
  }

 private:
  static constexpr float kNotSaved = std::numeric_limits<float>::max();

  Vector3 m_vec3OrgPos{kNotSaved, 0, 0};  // the place before drawing; x is kNotSaved until the first save
  int pushed_ = 0;                        // cameras drawing it now, nested renders included
};

}  // namespace ormo::render
