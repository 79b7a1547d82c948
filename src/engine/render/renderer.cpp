#include "engine/render/renderer.h"

#include <array>
#include <string>

#include "engine/base/global.h"
#include "engine/render/camera.h"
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

  RendererSystem() {
    Camera::onPreCull().Add([](Camera& camera) { Mark(camera); });
    World::AddPhaseHandler(Phase::kEndOfFrame, [] { Report(); });
  }

  static void Mark(Camera& camera);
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

// Whether any part of the box lies inside the clip volume of `view_projection`.
bool InView(const Bounds& box, const Matrix4x4& view_projection) {
  std::array<Vector4, 8> corners;
  const Vector3 low = box.min(), high = box.max();
  for (int i = 0; i < 8; ++i)
    corners[i] =
        view_projection * Vector4(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z, 1);
  for (int axis = 0; axis < 3; ++axis) {
    bool all_below = true, all_above = true;
    for (const Vector4& c : corners) {
      all_below = all_below && c[axis] < -c.w;
      all_above = all_above && c[axis] > c.w;
    }
    if (all_below || all_above) return false;
  }
  return true;
}

}  // namespace

void RendererSystem::Mark(Camera& camera) {
  const Matrix4x4 view_projection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const int frame = Time::frameCount();
  for (Renderer* renderer : system->renderers) {
    if (!renderer || renderer->seen_frame_ == frame) continue;
    if (!(camera.cullingMask & (1 << renderer->sceneObject().layer()))) continue;
    if (InView(renderer->bounds(), view_projection)) renderer->seen_frame_ = frame;
  }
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
