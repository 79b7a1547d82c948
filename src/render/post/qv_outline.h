// QvOutline: outlines chosen objects over the scene camera's picture. A hidden camera renders the outline
// layer ("HeadWear") with a replacement shader into a small square target before the scene camera renders;
// the compose shader then lays the outline over the finished picture. Created disabled on the scene camera;
// enabling takes the target, disabling gives it back and puts every outlined object back on its layers.
//
// Objects are outlined by moving their renderers to the outline layer: each object keeps the list of the
// renderers it moved, with the layer each had, so that removing it restores exactly those. One per process.
// Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::engine {
class Material;
class Renderer;
class RenderTexture;
class Shader;
class Transform;
}  // namespace ormo::engine

namespace ormo::render {

class QvOutline : public engine::Component, public engine::CameraStageListener {
 public:
  static constexpr const char* kForOutlineShader = "Hidden/QVS_Other/ForOutline";
  static constexpr const char* kOutlineUberShader = "Hidden/QVS_Other/OutlineUber";

  float _OutlineWidth = 0.8f;
  float _OutlinePower = 1;
  int _RTSize = 512;

  // A renderer moved to the outline layer, and the layer it had before.
  struct RENDER_NODE_INFO {
    engine::Handle<engine::Renderer> kR;
    int iLayer = 0;
  };

  static QvOutline* Instance();

  // Outlines the renderers under `object` that need it: enabled, on an active object, with a material of
  // the opaque queues (2500 or less) or a shader whose name holds "Decoration". Adding an object again
  // first restores what the last call moved.
  void AddObject(engine::SceneObject* object);
  void RemoveObject(engine::SceneObject* object);
  void ClearAllObject();
  // The renderers outlined for `object`; empty when it has none.
  std::vector<RENDER_NODE_INFO> OutlinedRenderers(engine::SceneObject* object) const;
  static bool NeedsOutline(const engine::Renderer& renderer);
  engine::Camera* outlineCamera() const { return m_kOutlineCam.get(); }
  engine::RenderTexture* outlineTarget() const { return m_rtForOutline; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPreRender(engine::Camera& camera) override;
  bool imageEffect() const override { return true; }
  bool OnImageRendered(engine::Camera& camera, engine::GpuRenderTarget* source,
                       engine::GpuRenderTarget* destination) override;

  static void Describe(auto& type) {
    type.Named("QvOutline");
    type.Base(engine::of<engine::Component>);
    type.Saved("_OutlineWidth", &QvOutline::_OutlineWidth, engine::Says("the outline's width"));
    type.Saved("_OutlinePower", &QvOutline::_OutlinePower, engine::Says("the outline's strength"));
    type.Saved("_RTSize", &QvOutline::_RTSize, engine::Says("the side of the silhouette target in pixels"));
    type.Field("_OutlineWidth", &QvOutline::_OutlineWidth, engine::Says("the outline's width"));
    type.Field("_OutlinePower", &QvOutline::_OutlinePower, engine::Says("the outline's strength"));
    type.Field("_RTSize", &QvOutline::_RTSize, engine::Says("the side of the silhouette target in pixels"));
    type.Method("AddObject", &QvOutline::AddObject,
                engine::Says("object", "outlines the opaque renderers under the object"));
    type.Method("RemoveObject", &QvOutline::RemoveObject,
                engine::Says("object", "stops outlining the object"));
    type.Method("ClearAllObject", &QvOutline::ClearAllObject, engine::Says("", "outlines nothing"));
  }

 private:
  using NodeList = std::vector<RENDER_NODE_INFO>;
  void ReleaseTarget();
  NodeList* ListOf(engine::SceneObject* object);
  static void Restore(NodeList& list);

  engine::Handle<engine::Shader> m_kForOutlineShader, m_kUberShader;
  engine::Handle<engine::Camera> m_kRefCam, m_kOutlineCam;
  engine::Handle<engine::Transform> m_trsOutlineCam;
  // Ids of the compose shader's properties.
  static const int ms_iSPOutlineTex, ms_iSPOutlineWidth, ms_iSPOutlinePower;
  engine::Handle<engine::SceneObject> m_outlineObject;
  engine::Handle<engine::Material> m_matUber;
  std::vector<std::pair<engine::Handle<engine::SceneObject>, NodeList>> m_mapRNI;
  engine::RenderTexture* m_rtForOutline = nullptr;
  int m_iOutlineLayer = -1;
  bool registered_ = false;
  bool inert_ = true;
};

}  // namespace ormo::render
