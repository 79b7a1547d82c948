/*
 * Draws the scene's opaque occluders from the sun into a square depth map and publishes the map
 * and its matrix for later draws. Draw fits a box to the camera's view with FrameFor, renders the
 * casters that Casts and the box let through, then stores the values in the draw context's passes.
 * The map lives in one shared state, while the context holds only a plain pointer to its texture.
 * Whatever frees the map must therefore clear that pointer too, as Off and the state's destructor
 * do.
 */
#include "engine/render/shadow_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/base/global.h"
#include "engine/effects/sun_shadow.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/math/geometry.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/light.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

constexpr int kLeastResolution = 16;
constexpr int kMostResolution = 4096;
// Receivers sample the map this many texels out along their normal, so that a lit surface does not shadow
// itself where its slope meets the map's texels.
constexpr float kNormalOffsetTexels = 1.5f;
// Queues up to this one are opaque; only those cast.
constexpr int kLastOpaqueQueue = 2500;

// The names must match the uniforms in the shader library, or the shaders never see the values.
struct Ids {
  int map = PropertyId("ormo_ShadowMap");
  int world_to_shadow = PropertyId("ormo_WorldToShadow");
  int params = PropertyId("ormo_ShadowParams");
  int direction = PropertyId("ormo_ShadowDirection");
};

const Ids& ids() {
  static const Ids value;
  return value;
}

// Tells the shaders that there is no map to sample.
void Unset(DrawContext& draw) {
  const Ids& id = ids();
  // Zero in x is what makes ormo_SunShadow return 1 before it samples anything.
  draw.passes().SetVector(id.params, Vector4(0));
  draw.passes().Remove(id.map);
}

struct ShadowState {
  // Owns the texture that the draw context points to.
  std::unique_ptr<GpuRenderTarget> target;
  ShadowMap::Pass last;
  // The draw context outlives a reset: it must not keep the map that goes with this.
  ~ShadowState() {
    // The destructor's body runs before the members are destroyed, so the pointer is dropped while
    // the map still exists.
    if (DrawContext* draw = Camera::drawContext()) Unset(*draw);
  }
};

Global<ShadowState> state;

// The material's own queue wins over its shader's. A material that only names its shader has it
// looked up, and with no shader at all it counts as opaque geometry.
int QueueOf(const Material& material) {
  if (material.render_queue != Material::kQueueFromShader) return material.render_queue;
  const Shader* shader = material.shader.get();
  if (!shader && !material.shader_name.empty()) shader = Shader::Find(material.shader_name);
  return shader ? shader->queue : Material::kGeometryQueue;
}

bool Casts(const Renderer& renderer, int occluders) {
  const int layer = renderer.sceneObject().layer();
  // The range is tested first because shifting by a negative or too large layer is undefined.
  if (layer < 0 || layer >= Camera::kLayerCount || !(occluders & (1 << layer))) return false;
  const Material* material = renderer.sharedMaterial();
  return material && QueueOf(*material) <= kLastOpaqueQueue;
}

GpuRenderTarget& Target(int resolution) {
  auto& target = state->target;
  // Targets are square, so the width alone tells whether the size still fits.
  if (!target || target->width() != resolution) {
    target = std::make_unique<GpuRenderTarget>(resolution, resolution);
    // Packed depth cannot be blended between texels.
    target->color().SetSampling(FilterMode::Point, WrapMode::Clamp, WrapMode::Clamp);
  }
  return *target;
}

}  // namespace

// Reads frame -1 before the first pass; Off leaves the last record in place.
const ShadowMap::Pass& ShadowMap::lastPass() { return state->last; }

ShadowFrame ShadowMap::FrameFor(const Camera& camera, const Vector3& sun_direction, float distance,
                                int resolution) {
  // A direction too short to normalize falls back to a sun shining straight down.
  const Vector3 direction = SquaredMagnitude(sun_direction) > 1e-12f ? Normalize(sun_direction) : -kUp;
  const float near = std::max(camera.nearClipPlane, 1e-3f);
  // Keeps the slice at least a centimetre deep and, beyond that, within the camera's far plane.
  // The inner max keeps the upper bound from falling below the lower one, which clamp requires.
  const float far = std::clamp(distance, near + 1e-2f, std::max(camera.farClipPlane, near + 1e-2f));
  std::array<Vector3, 8> corners;
  Vector3 centre(0);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 is right, bottom, far.
    corners[size_t(i)] = camera.ViewportToWorldPoint({float(i & 1), float((i >> 1) & 1), i & 4 ? far : near});
    centre += corners[size_t(i)] / 8.f;
  }
  // A sphere round the corners keeps its size as the camera turns. A tighter box would change
  // size, and with it the texel, so shadow edges would crawl.
  float radius = 1e-2f;
  for (const Vector3& corner : corners) radius = std::max(radius, glm::distance(corner, centre));

  // The look-at matrix breaks down when the view direction is parallel to up, as with a sun
  // overhead, so a steep sun uses forward instead.
  const Vector3 up = std::abs(direction.y) > 0.99f ? kForward : kUp;
  // Turns about the world origin only, so the texel grid stays fixed in the world while the sun
  // stands still.
  const Matrix4x4 turn = glm::lookAtLH(Vector3(0), direction, up);
  const float texel = 2 * radius / float(std::max(resolution, 1));
  Vector3 placed = MultiplyPoint(turn, centre);
  // With a radius of 32 m and 1024 texels, a texel is 64 / 1024 = 0.0625 m, and 10.1 snaps to 161
  // texels, or 10.0625.
  placed.x = std::floor(placed.x / texel) * texel;
  placed.y = std::floor(placed.y / texel) * texel;
  centre = MultiplyPoint(glm::inverse(turn), placed);

  ShadowFrame frame;
  frame.depth = 2 * radius + kCasterReach;
  // The eye stands back by the radius plus the reach. For a radius of 32 that is 52 m before the
  // centre, and the depth of 84 m ends 32 m behind it.
  frame.view = glm::lookAtLH(centre - direction * (radius + kCasterReach), centre, up);
  frame.projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, frame.depth);
  frame.texel = texel;
  return frame;
}

// The draw context's camera and the device's target are left on the sun's, so the caller must set
// its own before drawing on.
void ShadowMap::Draw(Camera& camera, const SunShadow& sun, DrawContext& draw) {
  const SceneObject* sun_object = sun.sunLight.get();
  // Without a sun object the old map must go as well, or shaders would keep sampling it.
  if (!sun_object) return Off(draw);
  const Light* light = sun_object->GetComponent<Light>();
  const int resolution = std::clamp(sun.resolution, kLeastResolution, kMostResolution);
  const Vector3 direction = sun_object->transform().forward();
  const ShadowFrame frame = FrameFor(camera, direction, sun.coveredDistance(), resolution);
  const Matrix4x4 view_projection = frame.projection * frame.view;

  GpuDevice& gpu = draw.device();
  GpuRenderTarget& target = Target(resolution);
  gpu.SetTarget(&target);
  gpu.Clear(true, true, kWhite);  // white unpacks to beyond the far plane: nothing casts there
  draw.SetCamera(frame.view, frame.projection, Vector3(glm::inverse(frame.view)[3]),
                 {float(resolution), float(resolution)}, float(Time::time()));
  CompiledShader* caster = GpuResources::Builtin(kShaderShadowCaster);
  int casters = 0;
  for (Renderer* renderer : Renderer::enabledRenderers()) {
    if (!renderer || !Casts(*renderer, sun.occluderLayers)) continue;
    // Tests against the sun's box and not the camera's view, so a caster behind the camera can
    // still throw its shadow into sight.
    if (!RenderList::InView(renderer->bounds(), view_projection)) continue;
    const Renderer::Geometry geometry = renderer->Build(camera);
    if (!geometry.mesh) continue;
    DrawItem item;
    item.mesh = geometry.mesh;
    item.shader = caster;
    item.model = geometry.model;
    item.bones = geometry.bones;  // a skinned caster casts the shadow of its pose
    item.bone_influences = geometry.bone_influences;
    draw.Draw(item);
    ++casters;
  }

  // Texture space from the sun's clip space: [-1, 1] to [0, 1] on every axis.
  const Matrix4x4 to_texture =
      glm::translate(Matrix4x4(1), Vector3(0.5f)) * glm::scale(Matrix4x4(1), Vector3(0.5f));
  // In metres: the light's bias, never below zero, or 5 cm without a light, plus one texel for the
  // map's coarseness.
  const float bias = (light ? std::max(light->shadowBias, 0.f) : 0.05f) + frame.texel;
  ShaderProperties& values = draw.passes();
  const Ids& id = ids();
  values.SetTexture(id.map, &target.color());
  values.SetMatrix(id.world_to_shadow, to_texture * view_projection);
  // Map depth runs from 0 to 1 over the frame's depth, so the bias is divided by it: 0.1125 m over
  // 84 m is about 0.0013.
  values.SetVector(
      id.params, Vector4(1, bias / frame.depth, 1.f / float(resolution), frame.texel * kNormalOffsetTexels));
  values.SetVector(id.direction, Vector4(direction, 0));
  // The distance is the one asked for, before FrameFor clamps it.
  state->last = {Time::frameCount(), resolution, sun.coveredDistance(), casters};
}

void ShadowMap::Off(DrawContext& draw) {
  // Must come before the reset, so that the context never points to a freed texture.
  Unset(draw);
  state->target.reset();
}

}  // namespace ormo::engine
