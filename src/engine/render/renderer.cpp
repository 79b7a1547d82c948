#include "engine/render/renderer.h"

#include <array>
#include <string>

#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/quality_settings.h"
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

const std::vector<Renderer*>& Renderer::enabledRenderers() { return system->renderers; }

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

bool Renderer::IsSeenBy(const Camera& camera) const {
  return RenderList::Sees(camera, camera.projectionMatrix() * camera.worldToCameraMatrix(), *this);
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

Renderer::Geometry SkinnedMeshRenderer::Build(const Camera& camera) {
  (void)camera;
  const Mesh* mesh = mesh_.get();
  if (!mesh || !Skins(*mesh)) return MeshGeometry(mesh, transform());
  Pose(*mesh, posed_positions_, posed_normals_);
  posed_vertices_.assign(mesh->positions.size(), GpuVertex{});
  for (size_t i = 0; i < posed_vertices_.size(); ++i) {
    GpuVertex& vertex = posed_vertices_[i];
    vertex.position = posed_positions_[i];
    vertex.normal = posed_normals_[i];
    if (!mesh->uvs.empty()) vertex.uv0 = mesh->uvs[i];
    if (!mesh->colors.empty()) vertex.color = ByteColor::From(mesh->colors[i]);
  }
  if (!posed_) posed_ = std::make_unique<GpuMesh>();
  posed_->Upload(posed_vertices_, mesh->indices);
  return {posed_.get(), Matrix4x4(1), mesh->sub_meshes};
}

bool SkinnedMeshRenderer::Skins(const Mesh& mesh) const {
  return !mesh.bind_poses.empty() && mesh.bone_weights.size() == mesh.positions.size() &&
         !mesh.indices.empty() && mesh.Problem().empty();
}

void SkinnedMeshRenderer::Pose(const Mesh& mesh, std::vector<Vector3>& positions,
                               std::vector<Vector3>& normals) const {
  // Each slot's matrix takes the mesh's space to the world through its bone; a missing bone, or a slot past
  // the bones or the bind poses, follows the renderer.
  const Matrix4x4 self = transform().localToWorldMatrix();
  const auto skin = [&](int slot) {
    if (slot < 0 || size_t(slot) >= mesh.bind_poses.size() || size_t(slot) >= bones_.size()) return self;
    const Transform* bone = bones_[size_t(slot)].get();
    return bone ? bone->localToWorldMatrix() * mesh.bind_poses[size_t(slot)] : self;
  };
  const int most = std::clamp(quality > 0 ? quality : QualitySettings::values().blendWeights, 1, 4);
  positions.resize(mesh.positions.size());
  normals.resize(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Mesh::BoneWeight& weights = mesh.bone_weights[i];
    float total = 0;
    for (int k = 0; k < most; ++k) total += std::max(weights.weight[size_t(k)], 0.f);
    Matrix4x4 blended(0);
    if (total <= 0) {
      blended = self;
    } else {
      for (int k = 0; k < most; ++k)
        if (const float w = std::max(weights.weight[size_t(k)], 0.f); w > 0)
          blended += skin(weights.bone[size_t(k)]) * (w / total);
    }
    positions[i] = MultiplyPoint(blended, mesh.positions[i]);
    const Vector3 normal = mesh.normals.empty() ? Vector3(0, 0, -1) : mesh.normals[i];
    normals[i] = Normalize(Vector3(blended * Vector4(normal, 0)));
  }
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
    if (Skins(*mesh)) {
      std::vector<Vector3> normals;
      Pose(*mesh, out.positions, normals);
      const Matrix4x4 to_self = transform().worldToLocalMatrix();
      for (Vector3& position : out.positions) position = MultiplyPoint(to_self, position);
      if (!mesh->normals.empty()) {
        out.normals = normals;
        for (Vector3& normal : out.normals) normal = Normalize(Vector3(to_self * Vector4(normal, 0)));
      }
    }
    out.uvs = mesh->uvs;
    out.colors = mesh->colors;
    out.indices = mesh->indices;
    out.sub_meshes = mesh->sub_meshes;
    out.bounds = mesh->bounds;
    if (Skins(*mesh)) out.RecalculateBounds();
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
