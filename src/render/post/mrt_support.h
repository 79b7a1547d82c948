// MrtSupport: binds the main camera to two screen-sized colour targets at once (multiple render targets),
// the first with the depth buffer, and shows the first on screen once the camera's image is finished; the
// camera's own picture is not used. Binding lasts while the component is enabled: disabling gives the main
// camera back the target it had. One per process; a second logs and stays unregistered. Main thread only.
#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace ormo::render {

class MrtSupport : public engine::Component, public engine::CameraStageListener {
 public:
  static MrtSupport* Instance();

  // Binds the main camera, when there is one, to both colour targets and the first one's depth buffer.
  void ResetMrt();
  // Gives back both targets; a camera bound to them draws into its own target again.
  void Release();
  engine::RenderTexture* rt0() const { return m_rtT0.get(); }
  engine::RenderTexture* rt1() const { return m_rtT1.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool imageEffect() const override { return true; }
  bool OnImageRendered(engine::Camera& camera, engine::GpuRenderTarget* source,
                       engine::GpuRenderTarget* destination) override;

  static void Describe(auto& type) {
    type.Named("MrtSupport");
    type.Base(engine::of<engine::Component>);
    type.Method("ResetMrt", &MrtSupport::ResetMrt,
                engine::Says("", "binds the main camera to both colour targets"));
    type.Method("Release", &MrtSupport::Release, engine::Says("", "gives the targets back"));
    type.Property("rt0", &MrtSupport::rt0, engine::Says("the first colour target, with depth"));
    type.Property("rt1", &MrtSupport::rt1, engine::Says("the second colour target"));
  }

 private:
  void BuildTargets();

  engine::AssetRef<engine::RenderTexture> m_rtT0, m_rtT1;
  // The colour buffers bound, in order, and the one whose depth buffer goes with them.
  std::vector<engine::RenderTexture*> m_arrColor;
  engine::RenderTexture* m_rbDepth = nullptr;
  // The camera bound, and the target it had before.
  engine::Handle<engine::Camera> m_kBound;
  engine::GpuRenderTarget* m_rtOrg = nullptr;
  bool registered_ = false;
};

}  // namespace ormo::render
