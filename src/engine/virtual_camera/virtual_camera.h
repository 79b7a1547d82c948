// Virtual cameras: poses and lenses that take over the view by priority. A VirtualCameraDriver on a real
// camera's object copies, late in every frame, the pose and lens of the live virtual camera: the enabled one
// of highest priority, the one enabled last among equals. Without any, the brain leaves its camera alone.
//
// Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::engine {

struct Lens {
  float FieldOfView = 60;  // degrees, vertical
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000;

  static void Describe(auto& type) {
    type.Named("Lens");
    type.Field("FieldOfView", &Lens::FieldOfView, Says("the vertical view angle in degrees, 60 unless set"));
    type.Field("NearClipPlane", &Lens::NearClipPlane, Says("the nearest distance drawn, 0.3 unless set"));
    type.Field("FarClipPlane", &Lens::FarClipPlane, Says("the farthest distance drawn, 1000 unless set"));
  }
};

class VirtualCamera final : public Component {
 public:
  int Priority = 10;
  Lens lens;

  // The live one, or null.
  static VirtualCamera* Live();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("VirtualCamera");
    type.Base(of<Component>);
    type.Saved("Priority", &VirtualCamera::Priority,
               Says("which virtual camera takes over the view, as content stores it"));
    type.Field("Priority", &VirtualCamera::Priority,
               Says("the enabled virtual camera of highest priority is live, the one enabled last among "
                    "equals; 10 unless set"));
    type.Field("lens", &VirtualCamera::lens, Says("the lens the live camera hands to the real camera"));
    type.Static("Live", &VirtualCamera::Live,
                Says("", "the live virtual camera, or nil when none is enabled"));
  }

 private:
  unsigned long long enabled_order_ = 0;
};

class VirtualCameraDriver final : public Component {
 public:
  VirtualCamera* liveCamera() const { return active_.get(); }

  void LateUpdate() override;

  static void Describe(auto& type) {
    type.Named("VirtualCameraDriver");
    type.Base(of<Component>);
    type.Property("liveCamera", &VirtualCameraDriver::liveCamera,
                  Says("the virtual camera whose pose and lens this brain copied onto its camera in the last "
                       "frame, or nil"));
  }

 private:
  Handle<VirtualCamera> active_;
};

}  // namespace ormo::engine
