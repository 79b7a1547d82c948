/*
 * The component listens to the event raised before any camera culls. For a camera that sees the
 * surface, OnBeforeDraw either hands out the baked picture or prepares the texture and a
 * reflection camera, renders through RenderMirror and passes the result to the materials gathered
 * in Start. There is one texture per component, refilled for each viewing camera just before that
 * camera draws. The static flag is shared by all instances and stops the event raised by a
 * mirror's own render from starting another.
 */
#include "render/weather/world_reflection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/effects/sun_shadow.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "render/settings/render_setting.h"

namespace ormo::render {
namespace {

constexpr int kWaterLayer = 4;  // water never shows in a mirror
constexpr int kReflectionDepthBits = 16;
const char* const kReflectionProperty = "_ReflectionTex";

// Zero stays zero, so a clip plane that does not lean along an axis picks the middle of that side
// in ObliqueProjection.
float Sign(float value) { return value > 0 ? 1.f : value < 0 ? -1.f : 0.f; }

// Marks one mirror render; cleared on every way out.
class InsideRendering {
 public:
  explicit InsideRendering(bool& flag) : flag_(flag) { flag_ = true; }
  // This clears the flag rather than restoring an earlier value, so a guard must not be nested;
  // OnBeforeDraw tests the flag before making one.
  ~InsideRendering() { flag_ = false; }
  InsideRendering(const InsideRendering&) = delete;
  InsideRendering& operator=(const InsideRendering&) = delete;

 private:
  bool& flag_;
};

// Puts back what a mirror render changes in the engine: culling, the pixel-light count.
class EngineStateScope {
 public:
  explicit EngineStateScope(bool pixelLightsOff)
      : pixel_lights_(engine::QualitySettings::pixelLightCount()), changed_(pixelLightsOff) {
    if (changed_) engine::QualitySettings::SetPixelLightCount(0);
  }
  ~EngineStateScope() {
    // Culling goes back to false, not to a saved value; mirrors do not nest, so no outer one needs
    // it inverted.
    engine::Camera::SetInvertCulling(false);
    if (changed_) engine::QualitySettings::SetPixelLightCount(pixel_lights_);
  }
  EngineStateScope(const EngineStateScope&) = delete;
  EngineStateScope& operator=(const EngineStateScope&) = delete;

 private:
  int pixel_lights_;
  bool changed_;
};

}  // namespace

bool WorldReflection::s_InsideRendering = false;

bool WorldReflection::CanOpenRealTimeReflection() {
  // Enabled sun shadows are enough by themselves, even when there is no settings object.
  if (engine::SunShadow* sun = engine::SunShadow::Find(); sun && sun->enabled()) return true;
  const RenderSetting* setting = RenderSetting::Instance();
  return setting &&
         (setting->renderQuality == RenderQuality::HIGH || setting->renderQuality == RenderQuality::PERFECT);
}

// For a floor at y = 1 the plane is (0, 1, 0, -1): y is scaled by -1 and moved by +2, so a point
// at y = 3 lands at y = -1. A normal that is not of unit length would also distort the scene.
Matrix4x4 WorldReflection::ReflectionMatrix(const Vector4& plane) {
  const Vector3 n(plane);
  const float d = plane.w;
  Matrix4x4 m(1);
  // Column-major: m[column][row]. Upper 3x3 = I - 2nn', translation -2dn.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c][r] = (c == r ? 1.f : 0.f) - 2 * n[c] * n[r];
  m[3] = Vector4(-2 * d * n, 1);
  return m;
}

Matrix4x4 WorldReflection::ObliqueProjection(const Matrix4x4& projection, const Vector4& clipPlane) {
  const Vector4 corner(Sign(clipPlane.x), Sign(clipPlane.y), 1, 1);
  // This is the corner of the view volume's far side that lies towards the clip plane's normal,
  // taken back into camera space.
  const Vector4 q = glm::inverse(projection) * corner;
  const float along = glm::dot(clipPlane, q);
  // A plane through that corner cannot be scaled. The negated test also catches NaN, and the
  // projection is then returned unchanged.
  if (!(std::abs(along) > 1e-12f) || !std::isfinite(along)) return projection;
  // The near plane is the sum of the third and fourth rows, so making that sum c puts it on the
  // clip plane. The factor 2 keeps the corner at the far depth: there c gives 2 and w is 1, so z =
  // 2 - 1 = 1.
  const Vector4 c = clipPlane * (2.f / along);
  Matrix4x4 out = projection;
  // The third row becomes c - fourth row.
  for (int column = 0; column < 4; ++column) out[column][2] = c[column] - projection[column][3];
  return out;
}

// Materials are collected only here, so one put on the renderer later gets no reflection. The
// baked picture goes out at once, before any camera has drawn.
void WorldReflection::Start() {
  m_Materials.clear();
  if (auto* renderer = GetComponent<engine::Renderer>())
    for (engine::Material* material : renderer->sharedMaterials()) m_Materials.emplace_back(material);
  if (engine::Texture* baked = m_BakedReflectionTexture.get()) GiveTexture(baked);
}

void WorldReflection::OnEnable() {
  engine::Camera::onPreCull().Add(
      engine::Callback<void(engine::Camera&)>::Method(this, &WorldReflection::OnCameraPreCull));
}

void WorldReflection::OnDisable() {
  // The callback is built from the same object and method as in OnEnable, so that it names the
  // same subscription.
  engine::Camera::onPreCull().Remove(
      engine::Callback<void(engine::Camera&)>::Method(this, &WorldReflection::OnCameraPreCull));
  DestroyMirrorObjects();
}

void WorldReflection::DestroyMirrorObjects() {
  if (engine::RenderTexture* texture = m_ReflectionTexture.get()) {
    m_ReflectionTexture = nullptr;
    engine::Asset::Unload(texture);
  }
  // The viewing camera in an entry may already be gone; only the reflection camera, which this
  // component created, is destroyed.
  for (auto& [camera, mirror] : m_ReflectionCameras)
    if (engine::Camera* own = mirror.get()) engine::Destroy(&own->sceneObject());
  m_ReflectionCameras.clear();
}

bool WorldReflection::Sees(const engine::Camera& camera) const {
  const auto* renderer = GetComponent<engine::Renderer>();
  if (!renderer || !renderer->isActiveAndEnabled()) return false;
  return engine::RenderList::Sees(camera, camera.projectionMatrix() * camera.worldToCameraMatrix(),
                                  *renderer);
}

void WorldReflection::OnCameraPreCull(engine::Camera& camera) {
  // A reflection camera's own run never renders another mirror.
  if (s_InsideRendering || !Sees(camera)) return;
  OnBeforeDraw(camera);
}

engine::Camera* WorldReflection::ReflectionCameraFor(const engine::Camera& camera) const {
  // A vanished camera's handle reads null and so cannot match a live camera's address.
  for (const auto& [key, mirror] : m_ReflectionCameras)
    if (key.get() == &camera) return mirror.get();
  return nullptr;
}

void WorldReflection::OnBeforeDraw(engine::Camera& camera) {
  // This is asked again for each camera, so a drop in quality during play switches the materials
  // to the baked picture at the next draw. The mirror texture is kept until the component is
  // disabled.
  if (!CanOpenRealTimeReflection()) {
    if (engine::Texture* baked = m_BakedReflectionTexture.get()) GiveTexture(baked);
    return;
  }
  auto* renderer = GetComponent<engine::Renderer>();
  if (!m_UseRealTimeReflection || !enabled() || !renderer || !renderer->enabled() ||
      !renderer->sharedMaterial() || s_InsideRendering)
    return;
  const InsideRendering inside(s_InsideRendering);
  EnsureTexture();
  engine::Camera* mirror = ReflectionCamera(camera);
  if (!mirror) return;
  {
    // The inner block ends the scope before the texture is handed out, and restores the engine
    // state even when RenderMirror returns early.
    const EngineStateScope scope(m_DisablePixelLights);
    RenderMirror(camera, *mirror);
  }
  GiveTexture(m_ReflectionTexture.get());
}

void WorldReflection::EnsureTexture() {
  if (m_ReflectionTexture && m_OldReflectionTextureSize == m_TextureSize) return;
  if (engine::RenderTexture* old = m_ReflectionTexture.get()) {
    m_ReflectionTexture = nullptr;
    engine::Asset::Unload(old);
  }
  // A size of zero or less still gives a texture of one pixel.
  const int side = std::max(1, m_TextureSize);
  engine::RenderTexture* texture = engine::RenderTexture::Create(side, side, kReflectionDepthBits);
  texture->set_name("__MirrorReflection" + std::to_string(id().index));
  m_ReflectionTexture = texture;
  // The requested size is kept, not the clamped one; otherwise a size of 0 would never match and
  // the texture would be rebuilt at each draw.
  m_OldReflectionTextureSize = m_TextureSize;
}

engine::Camera* WorldReflection::ReflectionCamera(engine::Camera& current) {
  // Cameras that went away take their reflection cameras with them.
  std::erase_if(m_ReflectionCameras, [](auto& entry) {
    // An entry is kept only while both cameras live. Sweeping first means the look-up below cannot
    // stop at an entry whose reflection camera is gone, and a new one is made instead.
    if (entry.first && entry.second) return false;
    if (engine::Camera* mirror = entry.second.get()) engine::Destroy(&mirror->sceneObject());
    return true;
  });
  if (engine::Camera* found = ReflectionCameraFor(current)) return found;
  engine::SceneObject* object = engine::SceneObject::Create(
      "Mirror Refl Camera id" + std::to_string(id().index) + " for " + std::to_string(current.id().index));
  auto* mirror = object->AddComponent<engine::Camera>();
  // Renders only when asked.
  mirror->SetEnabled(false);
  object->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  m_ReflectionCameras.emplace_back(&current, mirror);
  return mirror;
}

void WorldReflection::RenderMirror(engine::Camera& current, engine::Camera& mirror) {
  // The settings are copied at each render, because the viewing camera may have changed since the
  // last one.
  mirror.clearFlags = current.clearFlags;
  mirror.backgroundColor = current.backgroundColor;
  mirror.farClipPlane = current.farClipPlane;
  mirror.nearClipPlane = current.nearClipPlane;
  mirror.orthographic = current.orthographic;
  mirror.fieldOfView = current.fieldOfView;
  mirror.orthographicSize = current.orthographicSize;

  const Vector3 normal = Normalize(transform().up());
  const Vector3 point = transform().position();
  // The offset lifts the mirror plane along the normal: a surface at y = 2 with an offset of 0.07
  // gives d = -2.07, a plane at y = 2.07.
  const float d = -glm::dot(normal, point) - m_ClipPlaneOffset;
  mirror.useOcclusionCulling = !ignoreOcclusionCulling;

  const Matrix4x4 reflection = ReflectionMatrix(Vector4(normal, d));
  // Points are mirrored in world space first and then seen through the viewing camera, so the
  // order of the product matters.
  const Matrix4x4 view = current.worldToCameraMatrix() * reflection;
  mirror.SetWorldToCameraMatrix(view);
  // The clip plane, in the reflection camera's space, keeps what lies above the surface.
  const Vector3 on_plane = MultiplyPoint(view, point + normal * m_ClipPlaneOffset);
  const Vector3 plane_normal = Normalize(MultiplyVector(view, normal));
  // The plane takes the form (n, -p.n) that ObliqueProjection expects. Without this clip, things
  // below the surface would show up in the reflection.
  const Vector4 clip(plane_normal, -glm::dot(on_plane, plane_normal));
  mirror.SetProjectionMatrix(ObliqueProjection(current.projectionMatrix(), clip));

  // Layer 4 is removed whatever the setting: -1, all layers, becomes all but bit 4.
  mirror.cullingMask = m_ReflectLayers & ~(1 << kWaterLayer);
  mirror.targetTexture = m_ReflectionTexture->target();
  // Without a target the picture would land in the window's frame: draw nothing then.
  if (!mirror.targetTexture && engine::Camera::drawContext()) return;
  // Mirroring reverses the winding of triangles, so front faces would be culled without this.
  // EngineStateScope in OnBeforeDraw turns it back.
  engine::Camera::SetInvertCulling(true);
  const Vector3 from = current.transform().position();
  const Vector3 euler = current.transform().eulerAngles();
  // With the plane at y = 2.07, a camera at y = 5 is placed at y = -0.86.
  mirror.transform().SetPosition(MultiplyPoint(reflection, from));
  mirror.transform().SetEulerAngles(Vector3(0, euler.y, euler.z));
  mirror.Render();
  mirror.transform().SetPosition(from);
}

// Materials that are gone or lack the property are passed over, so a surface may mix reflecting
// and plain materials.
void WorldReflection::GiveTexture(engine::Texture* texture) {
  for (const auto& material : m_Materials)
    if (engine::Material* m = material.get(); m && m->HasProperty(kReflectionProperty))
      m->SetTexture(kReflectionProperty, texture);
}

}  // namespace ormo::render
