/*
 * Turns one camera's view of the scene into sorted draw calls. A pass drops the last one's
 * entries, gathers the renderers and queued meshes that pass the layer and view tests, sorts them
 * and hands them to the draw context. While gathering, entries refer to value blocks and light
 * sets by index, since those vectors may still grow; the indexes become pointers only after the
 * sort. Material values are refilled once in a pass, and light sets once for each layer asked for.
 * The block and light vectors keep their elements between passes, and only their counts start
 * again.
 */
#include "engine/render/render_list.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/assets/shader.h"
#include "engine/gpu/gpu_mesh.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::engine {
namespace {

// Queues up to this one are opaque: drawn near to far.
constexpr int kLastOpaqueQueue = 2500;
// Point lights a draw reads at most; the quality settings may allow fewer.
constexpr int kMaxPointLights = 4;

// The lookups by name run once, when Ids() is first called. The point light names end in their
// index, so they run from ormo_PointLightPosition0 to ormo_PointLightPosition3.
struct LightIds {
  int direction = PropertyId("ormo_LightDirection");
  int color = PropertyId("ormo_LightColor");
  int ambient = PropertyId("ormo_AmbientLight");
  int point_count = PropertyId("ormo_PointLightCount");
  std::array<int, kMaxPointLights> point_position, point_color;
  LightIds() {
    for (int i = 0; i < kMaxPointLights; ++i) {
      point_position[size_t(i)] = PropertyId("ormo_PointLightPosition" + std::to_string(i));
      point_color[size_t(i)] = PropertyId("ormo_PointLightColor" + std::to_string(i));
    }
  }
};

const LightIds& Ids() {
  static const LightIds ids;
  return ids;
}

// Intensity is multiplied into the colour here, so a shader gets no separate intensity.
Vector4 Lit(const Light& light) { return (light.color * light.intensity).ToVector(); }

// The keyword that a shader declares to sample the renderer's lightmap.
constexpr std::string_view kKeywordLightmap = "LIGHTMAP_ON";

// Writes the lightmap's values into a block. The shadow mask is optional: without one its name
// stays unset in the block.
void BakedLight(ShaderProperties& values, const LightmapData& lightmap, const Vector4& scale_offset) {
  static const int map = PropertyId("ormo_Lightmap"), mask = PropertyId("ormo_ShadowMask"),
                   place = PropertyId("ormo_LightmapST");
  values.SetTexture(map, &GpuResources::TextureOf(*lightmap.lightmapColor.get()));
  if (const Texture* shadow_mask = lightmap.shadowMask.get())
    values.SetTexture(mask, &GpuResources::TextureOf(*shadow_mask));
  values.SetVector(place, scale_offset);
}

}  // namespace

// Takes the eight corners to clip space and rejects the box only when all of them lie beyond the
// same plane. With w = 10, corners whose x are all below -10 are out, while x from -12 to -8 keeps
// the box. A box that is outside across different planes still counts as in view, so the test errs
// towards drawing.
bool RenderList::InView(const Bounds& box, const Matrix4x4& view_projection) {
  std::array<Vector4, 8> corners;
  const Vector3 low = box.min(), high = box.max();
  // The three low bits of i pick the high or low side of each axis: i = 5 gives high x, low y,
  // high z.
  for (int i = 0; i < 8; ++i)
    corners[i] =
        view_projection * Vector4(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z, 1);
  for (int axis = 0; axis < 3; ++axis) {
    bool all_below = true, all_above = true;
    // The comparison with w stands in for a division by it, which would go wrong for corners at or
    // behind the eye, where w is zero or negative.
    for (const Vector4& c : corners) {
      all_below = all_below && c[axis] < -c.w;
      all_above = all_above && c[axis] > c.w;
    }
    if (all_below || all_above) return false;
  }
  return true;
}

bool RenderList::Sees(const Camera& camera, const Matrix4x4& view_projection, const Renderer& renderer) {
  const int layer = renderer.sceneObject().layer();
  // The range test must come before the shift, which is undefined for a negative count.
  if (layer < 0 || layer >= Camera::kLayerCount || !(camera.cullingMask & (1 << layer))) return false;
  const Bounds box = renderer.bounds();
  if (!InView(box, view_projection)) return false;
  // The cull distance is measured to the centre of the box, not to its nearest point.
  return camera.WithinCullDistance(layer, glm::distance(box.center, camera.transform().position()));
}

void RenderList::Draw(Camera& camera, DrawContext& draw, const std::vector<Renderer*>& renderers) {
  // A new pass number makes the values cached by ValuesOf stale. It is at least 1 here, so a fresh
  // cache entry, whose pass is 0, never looks filled.
  ++pass_;
  entries_.clear();
  block_count_ = 0;
  light_count_ = 0;
  // -1 means that LightsFor has not yet built this layer's lights in this pass.
  light_of_layer_.assign(Camera::kLayerCount, -1);
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 view_projection = camera.projectionMatrix() * view;
  const Vector3 eye = camera.transform().position();
  for (Renderer* renderer : renderers) {
    if (!renderer || !Sees(camera, view_projection, *renderer)) continue;
    // Gathering builds the renderer's geometry for this camera, and the camera may be gone
    // afterwards. The handle shows that, and the pass then ends with nothing drawn, before the
    // reference is used again.
    const Handle<Camera> alive(&camera);
    Gather(camera, eye, *renderer);
    if (!alive) return;
  }
  for (const MeshDraw& queued : Graphics::drawsThisFrame())
    GatherQueued(camera, eye, view_projection, queued);
  // The sequence makes the order total, so that a sort that needs no buffer serves.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    // In queue 2000, distances 3 and 8 draw as 3, 8; in queue 3000 they draw as 8, 3.
    if (a.distance != b.distance)
      return a.queue <= kLastOpaqueQueue ? a.distance < b.distance : a.distance > b.distance;
    return a.sequence < b.sequence;
  });
  // Pointers are taken only now: sorting moves the entries, and gathering may have moved the
  // blocks and lights as their vectors grew. The state pointer leads into the entry itself, so
  // entries_ must not change until the loop ends.
  for (Entry& entry : entries_) {
    entry.item.block = entry.block >= 0 ? &blocks_[size_t(entry.block)] : nullptr;
    entry.item.object = &lights_[size_t(entry.object)];
    entry.item.state = &entry.state;
    draw.Draw(entry.item);
  }
}

// Adds one entry for each material slot that draws. Geometry, distance and lights belong to the
// whole renderer, so they are worked out once before the loop.
void RenderList::Gather(Camera& camera, const Vector3& eye, Renderer& renderer) {
  const Renderer::Geometry geometry = renderer.Build(camera);
  if (!geometry.mesh) return;
  const Mesh::SubMesh whole{0, uint32_t(geometry.mesh->index_count())};
  // Geometry without sub-meshes counts as one range over the whole index buffer. The span may
  // point at the local above it, so it must not outlive this call.
  const std::span<const Mesh::SubMesh> slots = geometry.slots.empty() ? std::span(&whole, 1) : geometry.slots;
  const float distance = glm::distance(renderer.bounds().center, eye);
  const int lights = LightsFor(renderer.sceneObject().layer());
  const LightmapData* lightmap = LightingSettings::lightmap(renderer.lightmapIndex);
  renderer.GetSharedMaterials(slot_materials_);
  for (size_t slot = 0; slot < slot_materials_.size(); ++slot) {
    const Material* material = slot_materials_[slot];
    if (!material) continue;
    Entry* entry = Add(camera, *material);
    // With two sub-meshes and three materials, slots 0, 1 and 2 take ranges 0, 1 and 1.
    if (!entry) continue;
    // Materials past the last sub-mesh draw it again, each over the one before.
    const Mesh::SubMesh& range = slots[std::min(slot, slots.size() - 1)];
    entry->order = renderer.sortingOrder;
    entry->distance = distance;
    entry->object = lights;
    DrawItem& item = entry->item;
    item.mesh = geometry.mesh;
    item.model = geometry.model;
    item.first = int(range.start);
    item.count = int(range.count);
    item.bones = geometry.bones;
    item.bone_influences = geometry.bone_influences;
    // There may be fewer slot blocks than materials; slots past the last have none.
    const MaterialPropertyBlock* slot_block =
        slot < renderer.slot_blocks_.size() ? &renderer.slot_blocks_[slot] : nullptr;
    // The keyword bit is 0 when the shader does not declare the keyword. The lightmap is then left
    // out of the block too, so an unlit shader can still share the renderer's other values.
    const bool baked = lightmap && item.shader->KeywordBit(kKeywordLightmap) != 0;
    if (baked) item.keywords |= item.shader->KeywordBit(kKeywordLightmap);
    entry->block =
        Block(renderer.block_, slot_block, baked ? lightmap : nullptr, renderer.lightmapScaleOffset);
  }
}

void RenderList::GatherQueued(const Camera& camera, const Vector3& eye, const Matrix4x4& view_projection,
                              const MeshDraw& queued) {
  const Mesh* mesh = queued.mesh;
  const Material* material = queued.material;
  // What was queued may have been unloaded later in the frame; its memory lasts until the frame's end.
  if (!mesh || mesh->destroyed() || !material || material->destroyed()) return;
  // A mesh queued without a camera is meant for every camera.
  if (queued.camera && queued.camera != &camera) return;
  const int layer = queued.layer;
  if (layer < 0 || layer >= Camera::kLayerCount || !(camera.cullingMask & (1 << layer))) return;
  const Bounds box = mesh->bounds.Transformed(queued.matrix);
  if (!InView(box, view_projection)) return;
  const GpuMesh* gpu = GpuResources::MeshOf(*mesh);
  if (!gpu) return;
  Entry* entry = Add(camera, *material);
  if (!entry) return;
  const std::span<const Mesh::SubMesh> slots = mesh->sub_meshes;
  // The sub-mesh index is clamped to those that exist: with two sub-meshes, -3 draws the first and
  // 9 the second. A mesh without sub-meshes is drawn whole.
  const Mesh::SubMesh range =
      slots.empty()
          ? Mesh::SubMesh{0, uint32_t(gpu->index_count())}
          : slots[std::clamp<size_t>(size_t(std::max(queued.subMeshIndex, 0)), 0, slots.size() - 1)];
  entry->distance = glm::distance(box.center, eye);
  entry->object = LightsFor(layer);
  DrawItem& item = entry->item;
  item.mesh = gpu;
  item.model = queued.matrix;
  item.first = int(range.start);
  item.count = int(range.count);
  // Queued meshes carry no slot block and no lightmap. Their sorting order stays 0, as Add left
  // it.
  entry->block = Block(queued.properties, nullptr);
}

// The returned pointer leads into entries_, so it holds only until the next call of Add.
RenderList::Entry* RenderList::Add(const Camera& camera, const Material& material) {
  CompiledShader* shader = ShaderFor(camera, material);
  if (!shader) return nullptr;
  // The empty emplace_back zeroes the plain fields, so order is 0 unless the caller sets it.
  Entry& entry = entries_.emplace_back();
  const Shader* own = material.shader.get();
  if (!own && !material.shader_name.empty()) own = Shader::Find(material.shader_name);
  // The material's own queue wins, then its shader's, then the geometry queue. A replacement
  // shader has no say: the queue still comes from the material's shader, while the render state
  // below comes from the shader that draws.
  entry.queue = material.render_queue != Material::kQueueFromShader ? material.render_queue
                : own                                               ? own->queue
                                                                    : Material::kGeometryQueue;
  entry.sequence = uint32_t(entries_.size() - 1);
  entry.state = shader->source().state;
  // Mirrored views reverse the winding of triangles, so front and back change places. Two-sided
  // drawing stays as it is.
  if (Camera::invertCulling() && entry.state.cull != CullMode::Off)
    entry.state.cull = entry.state.cull == CullMode::Back ? CullMode::Front : CullMode::Back;
  entry.block = -1;
  DrawItem& item = entry.item;
  item.shader = shader;
  // The pointer stays good while more materials are added, because an unordered_map does not move
  // its elements when it grows.
  item.material = &ValuesOf(material);
  for (const std::string& keyword : material.keywords) item.keywords |= shader->KeywordBit(keyword);
  for (const std::string& keyword : ShaderGlobals::keywords()) item.keywords |= shader->KeywordBit(keyword);
  return &entry;
}

// Fills the next free block and gives its index, or -1 when there is nothing to lay over the
// material. The lightmap is written first, then the renderer's values, then the slot's, so the
// most specific come last.
int RenderList::Block(const MaterialPropertyBlock& whole, const MaterialPropertyBlock* slot,
                      const LightmapData* lightmap, const Vector4& scale_offset) {
  if (slot && slot->isEmpty()) slot = nullptr;
  if (whole.isEmpty() && !slot && !lightmap) return -1;
  if (size_t(block_count_) == blocks_.size()) blocks_.emplace_back();
  ShaderProperties& values = blocks_[size_t(block_count_)];
  // The block may still hold the values of an earlier pass.
  values.Clear();
  if (lightmap) BakedLight(values, *lightmap, scale_offset);
  whole.CopyTo(values);
  if (slot) slot->CopyTo(values);
  return block_count_++;
}

// Picks the shader that draws the material. Null comes back only under a replacement with a tag,
// when the material's shader lacks the tag or has another value for it; Add then makes no entry.
// With an empty tag the replacement draws everything.
CompiledShader* RenderList::ShaderFor(const Camera& camera, const Material& material) {
  const Shader* asset = material.shader.get();
  if (!asset && !material.shader_name.empty()) asset = Shader::Find(material.shader_name);
  CompiledShader* own = asset ? &GpuResources::ShaderOf(*asset) : GpuResources::Builtin(kShaderError);
  const Shader* replacement = camera.replacementShader;
  if (!replacement) return own;
  CompiledShader& stand_in = GpuResources::ShaderOf(*replacement);
  if (camera.replacementTag.empty()) return &stand_in;
  const auto& tags = own->source().tags;
  const auto mine = tags.find(camera.replacementTag);
  if (mine == tags.end()) return nullptr;
  const auto theirs = stand_in.source().tags.find(camera.replacementTag);
  if (theirs == stand_in.source().tags.end() || theirs->second != mine->second) return nullptr;
  return &stand_in;
}

const ShaderProperties& RenderList::ValuesOf(const Material& material) {
  MaterialValues& entry = materials_[material.id().index];
  // Object indexes can be used again, so an entry whose full id differs belonged to another
  // material and starts afresh.
  if (!(entry.id == material.id())) entry = MaterialValues{material.id()};
  if (entry.pass == pass_) return entry.values;
  // Materials may change any frame: read again once in each pass that draws them.
  entry.pass = pass_;
  ShaderProperties& values = entry.values;
  values.Clear();
  // Shader defaults go in first, so that the material's own values are written over them.
  if (const Shader* shader = material.shader.get())
    for (const ShaderProperty& property : shader->properties)
      if (property.type != ShaderPropertyType::Texture)
        values.SetVector(PropertyId(property.name), property.value);
  for (const auto& [name, value] : material.floats) values.Set(name, value);
  for (const auto& [name, value] : material.colors) values.Set(name, value);
  for (const auto& [name, value] : material.vectors) values.Set(name, value);
  for (const auto& [name, slot] : material.textures) {
    // Scale and offset are set even when the texture itself is missing.
    values.Set(name + "_ST", Vector4(slot.scale, slot.offset));
    if (const Texture* texture = slot.texture.get()) values.Set(name, &GpuResources::TextureOf(*texture));
  }
  return values;
}

// Gives the index of the light set for a layer, building it on the first request in a pass. A
// layer out of range shares the set of layer 0.
int RenderList::LightsFor(int layer) {
  if (layer < 0 || layer >= Camera::kLayerCount) layer = 0;
  int& index = light_of_layer_[size_t(layer)];
  if (index >= 0) return index;
  index = light_count_++;
  if (index == int(lights_.size())) lights_.emplace_back();
  ShaderProperties& values = lights_[size_t(index)];
  values.Clear();
  const LightIds& ids = Ids();
  values.SetColor(ids.ambient, LightingSettings::ambientLight());
  // The brightest directional light stands for the sun; the first point lights follow it.
  const Light* sun = nullptr;
  int points = 0;
  // A setting of 9 gives 4 point lights, 2 gives 2 and -1 gives none.
  const int point_limit = std::clamp(QualitySettings::pixelLightCount(), 0, kMaxPointLights);
  for (const Light* light : Light::enabledLights()) {
    if (!(light->cullingMask & (1 << layer))) continue;
    if (light->type == LightType::Directional) {
      // Of equally bright lights the first stays the sun, because only a greater intensity
      // replaces it.
      if (!sun || light->intensity > sun->intensity) sun = light;
    } else if (light->type == LightType::Point && points < point_limit) {
      // Point lights are taken in list order, not by brightness or distance. The range travels in
      // w and is kept above zero.
      values.SetVector(ids.point_position[size_t(points)],
                       Vector4(light->transform().position(), std::max(light->range, 1e-3f)));
      values.SetVector(ids.point_color[size_t(points)], Lit(*light));
      ++points;
    }
  }
  values.SetFloat(ids.point_count, float(points));
  // Without a sun the colour is black and the direction a fixed one, so both values are set in
  // every case.
  values.SetVector(ids.color, sun ? Lit(*sun) : Vector4(0, 0, 0, 1));
  values.SetVector(ids.direction, Vector4(sun ? sun->transform().forward() : kForward, 0));
  return index;
}

}  // namespace ormo::engine
