// QvOutline: outlines chosen objects over the scene camera's picture. A hidden camera renders the outline
// layer ("HeadWear") with a replacement shader into a small square target before the scene camera renders;
// the compose shader then lays the outline over the finished picture. Created disabled on the scene camera;
// enabling takes the target, disabling gives it back. One per process. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/component.h"

namespace ormo::engine {
class RenderTexture;
class SceneObject;
class Shader;
}  // namespace ormo::engine

namespace ormo::render {

class QvOutline : public engine::Component, public engine::CameraStageListener {
 public:
  static constexpr const char* kForOutlineShader = "Hidden/QVS_Other/ForOutline";
  static constexpr const char* kOutlineUberShader = "Hidden/QVS_Other/OutlineUber";

  float _OutlineWidth = 0.8f;
  float _OutlinePower = 1;
  int _RTSize = 512;

  static QvOutline* Instance();
  engine::Camera* outlineCamera() const { return m_kOutlineCam.get(); }
  engine::RenderTexture* outlineTarget() const { return m_rtForOutline; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPreRender(engine::Camera& camera) override;
  bool OnRenderImage(engine::Camera& camera, engine::GpuRenderTarget* source,
                     engine::GpuRenderTarget* destination) override;

  static void Describe(auto& type) {
    type.Named("QvOutline");
    type.Base(engine::of<engine::Component>);
    type.Saved("_OutlineWidth", &QvOutline::_OutlineWidth);
    type.Saved("_OutlinePower", &QvOutline::_OutlinePower);
    type.Saved("_RTSize", &QvOutline::_RTSize);
    type.Field("_OutlineWidth", &QvOutline::_OutlineWidth);
    type.Field("_OutlinePower", &QvOutline::_OutlinePower);
  }

 private:
  void ReleaseTarget();

  engine::Handle<engine::Shader> m_kForOutlineShader, m_kUberShader;
  engine::Handle<engine::Camera> m_kRefCam, m_kOutlineCam;
  engine::Handle<engine::SceneObject> m_outlineObject;
  engine::RenderTexture* m_rtForOutline = nullptr;
  int m_iOutlineLayer = -1;
  bool registered_ = false;
  bool inert_ = true;
};

}  // namespace ormo::render
