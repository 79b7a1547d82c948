#include "engine/render/renderer.h"

#include <array>
#include <string>

#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {

// The renderers taking part: each camera marks those it sees before it culls, and the end of the frame
// tells the objects whose renderers changed.
struct RendererSystem {
  std::vector<Renderer*> renderers;  // null where one left
  bool dirty = false;

  RenderList list;

  RendererSystem() {
    Camera::onPreCull().Add([](Camera& camera) { Mark(camera); });
    Camera::AddDrawHook([](Camera& camera, DrawContext* draw) { Draw(camera, draw); });
    World::AddPhaseHandler(Phase::kEndOfFrame, [] { Report(); });
  }

  static void Mark(Camera& camera);
  static void Draw(Camera& camera, DrawContext* draw);
  static void Report();
  void Compact() {
    if (!dirty) return;
    std::erase(renderers, nullptr);
    for (std::size_t i = 0; i < renderers.size(); ++i) renderers[i]->system_slot_ = static_cast<int>(i);
    dirty = false;
  }
};

namespace {

Global<RendererSystem> system;

}  // namespace

void RendererSystem::Mark(Camera& camera) {
  const Matrix4x4 view_projection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const int frame = Time::frameCount();
  for (Renderer* renderer : system->renderers) {
    if (!renderer || renderer->seen_frame_ == frame) continue;
    if (RenderList::Sees(camera, view_projection, *renderer)) renderer->seen_frame_ = frame;
  }
}

void RendererSystem::Draw(Camera& camera, DrawContext* draw) {
  if (!draw) return;
  RendererSystem& all = *system;
  all.list.Draw(camera, *draw, all.renderers);
}

void RendererSystem::Report() {
  RendererSystem& all = *system;
  const int frame = Time::frameCount();
  for (std::size_t i = 0; i < all.renderers.size(); ++i) {
    Renderer* renderer = all.renderers[i];
    if (!renderer) continue;
    const bool seen = renderer->seen_frame_ == frame;
    if (seen == renderer->visible_) continue;
    renderer->visible_ = seen;
    const Handle<SceneObject> object(&renderer->sceneObject());
    object->SendMessage(seen ? "OnBecameVisible" : "OnBecameInvisible");
  }
  all.Compact();
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  GetSharedMaterials(out);
  return out;
}

void Renderer::GetSharedMaterials(std::vector<Material*>& out) const {
  out.resize(materials_.size());
  for (std::size_t i = 0; i < materials_.size(); ++i) out[i] = materials_[i].get();
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.resize(materials.size());
  for (std::size_t i = 0; i < materials.size(); ++i)
    if (materials_[i].get() != materials[i]) materials_[i] = materials[i];
}

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = material;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int index) const {
  if (index >= 0 && index < static_cast<int>(slot_blocks_.size()))
    out = slot_blocks_[index];
  else
    out.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int index) {
  if (index < 0) return;
  if (index >= static_cast<int>(slot_blocks_.size())) slot_blocks_.resize(index + 1);
  slot_blocks_[index] = block;
}

bool Renderer::HasPropertyBlock() const {
  if (!block_.isEmpty()) return true;
  for (const MaterialPropertyBlock& block : slot_blocks_)
    if (!block.isEmpty()) return true;
  return false;
}

Bounds Renderer::bounds() const { return {transform().position(), Vector3(0)}; }

Renderer::Geometry Renderer::Build(const Camera& camera) {
  (void)camera;
  return {};
}

namespace {

Renderer::Geometry MeshGeometry(const Mesh* mesh, const Transform& placed) {
  if (!mesh) return {};
  return {GpuResources::MeshOf(*mesh), placed.localToWorldMatrix(), mesh->sub_meshes};
}

}  // namespace

Bounds Renderer::BoundsOf(const Mesh* mesh, const Transform& placed) const {
  if (!mesh) return {placed.position(), Vector3(0)};
  return mesh->bounds.Transformed(placed.localToWorldMatrix());
}

void Renderer::OnEnable() {
  RendererSystem& all = *system;
  system_slot_ = static_cast<int>(all.renderers.size());
  all.renderers.push_back(this);
}

void Renderer::OnDisable() {
  RendererSystem& all = *system;
  if (system_slot_ >= 0 && system_slot_ < static_cast<int>(all.renderers.size()) &&
      all.renderers[system_slot_] == this)
    all.renderers[system_slot_] = nullptr;
  system_slot_ = -1;
  all.dirty = true;
  if (visible_) {
    visible_ = false;
    sceneObject().SendMessage("OnBecameInvisible");
  }
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = sceneObject().GetComponent<MeshFilter>();
  return BoundsOf(filter ? filter->sharedMesh() : nullptr, transform());
}

Renderer::Geometry MeshRenderer::Build(const Camera& camera) {
  (void)camera;
  const MeshFilter* filter = sceneObject().GetComponent<MeshFilter>();
  return MeshGeometry(filter ? filter->sharedMesh() : nullptr, transform());
}

// The meshes carry no skin weights, so the pose drawn is the shared mesh's, in the renderer's own space.
Renderer::Geometry SkinnedMeshRenderer::Build(const Camera& camera) {
  (void)camera;
  return MeshGeometry(mesh_.get(), transform());
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out(bones_.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) out[i] = bones_[i].get();
  return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.assign(bones.begin(), bones.end());
}

Bounds SkinnedMeshRenderer::bounds() const {
  const Transform* root = root_bone_.get();
  return BoundsOf(mesh_.get(), root ? *root : transform());
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  if (const Mesh* mesh = mesh_.get()) {
    out.positions = mesh->positions;
    out.normals = mesh->normals;
    out.uvs = mesh->uvs;
    out.colors = mesh->colors;
    out.indices = mesh->indices;
    out.sub_meshes = mesh->sub_meshes;
    out.bounds = mesh->bounds;
  } else {
    out.positions.clear();
    out.normals.clear();
    out.uvs.clear();
    out.colors.clear();
    out.indices.clear();
    out.sub_meshes.clear();
    out.bounds = {};
  }
}

}  // namespace ormo::engine
