/*
 * Renders a silhouette of selected objects into a square texture, then blends it with the scene
 * picture through a compose material. Awake builds the hidden camera and the material and clears
 * inert_ as its last step, so a missing camera or shader leaves the component idle. AddObject puts
 * renderers on the outline layer, OnPreRender draws that layer with the scene camera's view, and
 * OnImageRendered composes the result. The texture exists only between enabling and disabling, so
 * both rendering stages check for it.
 */
#include "render/post/qv_outline.h"

#include "core/logger.h"
#include "core/world/layer_mask.h"
#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/base/global.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "render/shader/shader_manager.h"

namespace ormo::render {
namespace {

Global<engine::Handle<QvOutline>> single;

// Before the shader manager exists the lookup goes through its static EngineFind, so Awake does
// not depend on the manager being up.
engine::Shader* FindShader(const char* name) {
  return ShaderManager::HasInstance() ? ShaderManager::Instance().Find(name)
                                      : ShaderManager::EngineFind(name);
}

}  // namespace

const int QvOutline::ms_iSPOutlineTex = engine::PropertyId("_OutlineTex");
const int QvOutline::ms_iSPOutlineWidth = engine::PropertyId("_OutlineWidth");
const int QvOutline::ms_iSPOutlinePower = engine::PropertyId("_OutlinePower");

QvOutline* QvOutline::Instance() { return single->get(); }

void QvOutline::Awake() {
  if (QvOutline* live = single->get(); live && live != this) {
    core::Logger::LogError("This is a singlon: " + sceneObject().name(), true, false);
  } else {
    *single = this;
    registered_ = true;
  }
  m_kRefCam = GetComponent<engine::Camera>();
  if (!m_kRefCam) {
    core::Logger::LogError("Can not find ref camera: " + sceneObject().name(), true, false);
    return;
  }
  m_kForOutlineShader = FindShader(kForOutlineShader);
  m_kUberShader = FindShader(kOutlineUberShader);
  if (!m_kForOutlineShader || !m_kUberShader) return;
  auto* uber = engine::Asset::Make<engine::Material>("OutlineUber");
  uber->shader = m_kUberShader.get();
  uber->SetKept(true);
  m_matUber = uber;
  // Until this line the layer is -1, so a component that gave up earlier moves nothing in
  // AddObject either.
  m_iOutlineLayer = core::LayerMask::LayerNumber("HeadWear");
  engine::SceneObject* hidden = engine::SceneObject::Create("_ForOutline");
  // The object outlives scene changes, so OnDestroy has to destroy it explicitly. It stays
  // inactive with its camera disabled, and is drawn by the explicit RenderWithShader call in
  // OnPreRender.
  engine::SurviveSceneLoads(hidden);
  hidden->SetActive(false);
  auto* camera = hidden->AddComponent<engine::Camera>();
  camera->SetEnabled(false);
  // One bit per layer: layer 8 gives a mask of 256. The unsigned shift keeps layer 31 valid, and a
  // missing layer gives an empty mask instead of a negative shift.
  camera->cullingMask = m_iOutlineLayer >= 0 ? int(1u << m_iOutlineLayer) : 0;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = kBlack;
  camera->allowHDR = camera->allowMSAA = camera->useOcclusionCulling = false;
  camera->depthTextureMode = 0;
  camera->depth = -4;
  camera->eventMask = 0;
  camera->orthographic = m_kRefCam->orthographic;
  m_outlineObject = hidden;
  m_kOutlineCam = camera;
  m_trsOutlineCam = &hidden->transform();
  inert_ = false;
}

void QvOutline::OnEnable() {
  if (inert_) return;
  // The target is square, so comparing the width is enough. A changed _RTSize takes effect at the
  // next enable, not while running.
  if (!m_rtForOutline || m_rtForOutline->width != _RTSize) {
    ReleaseTarget();
    m_rtForOutline = engine::RenderTexture::GetTemporary(_RTSize, _RTSize, 0);
  }
}

// Clearing the pointer keeps a texture from being returned twice when OnDestroy follows OnDisable.
void QvOutline::ReleaseTarget() {
  engine::RenderTexture::ReleaseTemporary(m_rtForOutline);
  m_rtForOutline = nullptr;
}

void QvOutline::OnDisable() {
  ReleaseTarget();
  // The list of objects is dropped too, so after enabling again each must be added anew.
  ClearAllObject();
}

void QvOutline::OnDestroy() {
  ReleaseTarget();
  if (engine::Material* uber = m_matUber.get()) engine::Asset::Unload(uber);
  if (engine::SceneObject* hidden = m_outlineObject.get()) engine::Destroy(hidden);
  if (registered_ && single->get() == this) *single = nullptr;
}

// One fitting material is enough. Queue 2000 passes at once; queue 3000 passes only if the shader
// name contains "Decoration", otherwise the next material is tried. No materials, or only null
// ones, gives false.
bool QvOutline::NeedsOutline(const engine::Renderer& renderer) {
  if (!renderer.enabled()) return false;
  std::vector<engine::Material*> materials;
  renderer.GetSharedMaterials(materials);
  for (const engine::Material* material : materials) {
    if (!material) continue;
    if (material->queue() <= 2500) return true;
    const engine::Shader* shader = material->shader.get();
    const std::string& name = shader ? shader->name() : material->shader_name;
    if (name.find("Decoration") != std::string::npos) return true;
  }
  return false;
}

// The result points into m_mapRNI, so it must not be kept across an insertion or a clear.
QvOutline::NodeList* QvOutline::ListOf(engine::SceneObject* object) {
  for (auto& [key, list] : m_mapRNI)
    if (key.get() == object) return &list;
  return nullptr;
}

// Renderers that have since been destroyed are skipped. Emptying the list makes a second Restore
// do nothing, while the object's entry stays in m_mapRNI for reuse.
void QvOutline::Restore(NodeList& list) {
  for (const RENDER_NODE_INFO& node : list)
    if (engine::Renderer* renderer = node.kR.get()) renderer->sceneObject().SetLayer(node.iLayer);
  list.clear();
}

void QvOutline::AddObject(engine::SceneObject* object) {
  if (!object) return;
  NodeList* list = ListOf(object);
  if (list)
    Restore(*list);
  else
    list = &m_mapRNI.emplace_back(object, NodeList{}).second;
  // A layer outside the table (no "HeadWear") would make the objects unseen by every camera: move none.
  if (m_iOutlineLayer < 0) return;
  // Renderers are collected and judged at this moment; children or materials changed later count
  // only after another AddObject.
  for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(false)) {
    if (!NeedsOutline(*renderer)) continue;
    engine::SceneObject& owner = renderer->sceneObject();
    list->push_back({renderer, owner.layer()});
    owner.SetLayer(m_iOutlineLayer);
  }
}

void QvOutline::RemoveObject(engine::SceneObject* object) {
  if (NodeList* list = object ? ListOf(object) : nullptr) Restore(*list);
}

void QvOutline::ClearAllObject() {
  for (auto& [key, list] : m_mapRNI) Restore(list);
  m_mapRNI.clear();
}

// Returns a copy, so the caller's list does not follow later changes. The null test keeps a null
// argument from matching an entry whose handle has become null.
std::vector<QvOutline::RENDER_NODE_INFO> QvOutline::OutlinedRenderers(engine::SceneObject* object) const {
  for (const auto& [key, list] : m_mapRNI)
    if (object && key.get() == object) return list;
  return {};
}

void QvOutline::OnPreRender(engine::Camera& camera) {
  engine::Camera* outline = m_kOutlineCam.get();
  if (inert_ || !outline || !m_rtForOutline || &camera != m_kRefCam.get()) return;
  outline->orthographic = camera.orthographic;
  outline->orthographicSize = camera.orthographicSize;
  outline->fieldOfView = camera.fieldOfView;
  outline->nearClipPlane = camera.nearClipPlane;
  outline->farClipPlane = camera.farClipPlane;
  engine::Transform* place = m_trsOutlineCam.get();
  if (!place) return;
  place->SetPositionAndRotation(camera.transform().position(), camera.transform().rotation());
  // The silhouette target is square: the scene camera's projection, aspect included, is copied whole.
  outline->SetProjectionMatrix(camera.projectionMatrix());
  // With the projection copied, a point has the same relative position in both images. For a 1920
  // x 1080 picture and a side of 512, one silhouette texel covers 3.75 by about 2.1 picture
  // pixels.
  outline->targetTexture = m_rtForOutline->target();
  outline->RenderWithShader(m_kForOutlineShader.get(), "RenderType");
}

bool QvOutline::OnImageRendered(engine::Camera&, engine::GpuRenderTarget* source,
                                engine::GpuRenderTarget* destination) {
  engine::DrawContext* draw = engine::Camera::drawContext();
  engine::Material* uber = m_matUber.get();
  engine::Shader* shader = uber ? uber->shader.get() : nullptr;
  engine::GpuRenderTarget* outline = m_rtForOutline ? m_rtForOutline->target() : nullptr;
  if (!draw || !source || !destination || !shader || !outline) return false;
  engine::ShaderProperties values;
  // The values go with this one draw instead of being stored in the material, so changes to the
  // public fields show in the next image.
  values.SetTexture(ms_iSPOutlineTex, &outline->color());
  values.SetFloat(ms_iSPOutlineWidth, _OutlineWidth);
  values.SetFloat(ms_iSPOutlinePower, _OutlinePower);
  draw->device().SetTarget(destination);
  draw->device().SetViewport({0, 0, destination->width(), destination->height()});
  draw->Blit(source->color(), &engine::GpuResources::ShaderOf(*shader), &values);
  return true;
}

}  // namespace ormo::render
