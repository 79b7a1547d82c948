/*
 * Keeps the enabled renderers in one shared list and works out the geometry they show. OnEnable
 * and OnDisable join and leave that list. Before a camera culls, the renderers it sees are stamped
 * with the frame number; its draw hook passes the same list to a RenderList, and the end of the
 * frame compares stamps with the last reported state to send visibility messages. Build gives a
 * mesh placed by its transform, or a skinned mesh whose bone matrices go to the GPU or are applied
 * here. BakeMesh shares that processor posing.
 */
#include "engine/render/renderer.h"

#include <array>
#include <string>

#include "engine/base/global.h"
#include "engine/base/member_list.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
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
  MemberList<Renderer, &Renderer::system_slot_> renderers;

  RenderList list;

  RendererSystem() {
    Camera::onPreCull().Add([](Camera& camera) { Mark(camera); });
    Camera::AddDrawHook([](Camera& camera, DrawContext* draw) { Draw(camera, draw); });
    World::AddPhaseHandler(Phase::kEndOfFrame, [] { Report(); });
  }

  static void Mark(Camera& camera);
  static void Draw(Camera& camera, DrawContext* draw);
  static void Report();
};

namespace {

Global<RendererSystem> system;

}  // namespace

// A renderer already stamped in this frame skips the test, since one camera is enough. Stamps need
// no reset: a 7 left from frame 7 no longer matches in frame 8.
void RendererSystem::Mark(Camera& camera) {
  const Matrix4x4 view_projection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const int frame = Time::frameCount();
  for (Renderer* renderer : system->renderers.entries()) {
    if (!renderer || renderer->seen_frame_ == frame) continue;
    if (RenderList::Sees(camera, view_projection, *renderer)) renderer->seen_frame_ = frame;
  }
}

void RendererSystem::Draw(Camera& camera, DrawContext* draw) {
  // Without a draw context nothing is drawn; marking and reporting have their own hooks and still
  // run.
  if (!draw) return;
  RendererSystem& all = *system;
  all.list.Draw(camera, *draw, all.renderers.entries());
}

void RendererSystem::Report() {
  RendererSystem& all = *system;
  const int frame = Time::frameCount();
  // Goes by index and reads the size again on each pass, since a message can run code that enables
  // or disables renderers and so changes the list.
  for (std::size_t i = 0; i < all.renderers.size(); ++i) {
    Renderer* renderer = all.renderers[i];
    if (!renderer) continue;
    const bool seen = renderer->seen_frame_ == frame;
    if (seen == renderer->visible_) continue;
    // Stored before the message, so that a receiver reading isVisible gets the new state, and
    // disabling a renderer that has just become visible makes OnDisable send the matching
    // OnBecameInvisible.
    renderer->visible_ = seen;
    const Handle<SceneObject> object(&renderer->sceneObject());
    object->SendMessage(seen ? "OnBecameVisible" : "OnBecameInvisible");
  }
  all.renderers.Compact();
}

const std::vector<Renderer*>& Renderer::enabledRenderers() { return system->renderers.entries(); }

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
  // Slots past the new length are dropped; slot_blocks_ is left as it is, so blocks stay with
  // their slot numbers.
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
  // Grows just far enough: index 3 on an empty list makes four blocks, the first three of them
  // empty.
  if (index >= static_cast<int>(slot_blocks_.size())) slot_blocks_.resize(index + 1);
  slot_blocks_[index] = block;
}

// Empty blocks do not count, so the fillers that SetPropertyBlock makes for lower slots leave this
// false.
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
  // The slots are a view of the mesh's own sub_meshes, not a copy, so the mesh must outlive the
  // use of the result.
  return {GpuResources::MeshOf(*mesh), placed.localToWorldMatrix(), mesh->sub_meshes};
}

}  // namespace

// Takes the transform as an argument because a skinned renderer passes its root bone here. Without
// a mesh the box is a point at that transform.
Bounds Renderer::BoundsOf(const Mesh* mesh, const Transform& placed) const {
  if (!mesh) return {placed.position(), Vector3(0)};
  return mesh->bounds.Transformed(placed.localToWorldMatrix());
}

void Renderer::OnEnable() { system->renderers.Join(*this); }

void Renderer::OnDisable() {
  system->renderers.Leave(*this);
  // Report visits only listed renderers, so one that leaves while visible has to send its last
  // message here.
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
  if (!mesh || !mesh->skinned()) return MeshGeometry(mesh, transform());
  Window* window = Camera::window();
  const GpuDevice* gpu = window ? window->gpu() : nullptr;
  // With no device, or more bind poses than it can read, the vertices are posed here instead. The
  // count is that of the mesh's slots, not of the transforms set in bones_.
  if (!gpu || mesh->bind_poses.size() > size_t(gpu->facts().skin_bones)) return PoseOnProcessor(*mesh);
  // The shared buffers, checked once per change of the mesh: one with a broken skin draws nothing.
  const GpuMesh* shared = GpuResources::MeshOf(*mesh);
  if (!shared || !shared->skinned()) return {};
  FillBones(*mesh, bone_matrices_);
  bone_rows_.resize(bone_matrices_.size() * kRowsPerBone);
  for (size_t slot = 0; slot < bone_matrices_.size(); ++slot) {
    const Matrix4x4& m = bone_matrices_[slot];
    // Matrices are indexed column first, so a row gathers one element from each column; row 0 ends
    // with m[3][0], the x translation. Row 1 of slot 2 lands at 2 * kRowsPerBone + 1.
    for (size_t row = 0; row < kRowsPerBone; ++row)
      bone_rows_[slot * kRowsPerBone + row] = Vector4(m[0][row], m[1][row], m[2][row], m[3][row]);
  }
  // The bones are a view of bone_rows_, which the next Build of this renderer overwrites, so the
  // result must be used before then.
  return {shared, transform().localToWorldMatrix(), mesh->sub_meshes, bone_rows_, boneInfluences()};
}

Renderer::Geometry SkinnedMeshRenderer::PoseOnProcessor(const Mesh& mesh) {
  if (!Skins(mesh)) return {};
  FillBones(mesh, bone_matrices_);
  Pose(mesh, bone_matrices_, posed_positions_, posed_normals_);
  // Resets every vertex, so a mesh without uvs or colours gets the GpuVertex defaults and not
  // values left from an earlier mesh.
  posed_vertices_.assign(mesh.positions.size(), GpuVertex{});
  for (size_t i = 0; i < posed_vertices_.size(); ++i) {
    GpuVertex& vertex = posed_vertices_[i];
    vertex.position = posed_positions_[i];
    vertex.normal = posed_normals_[i];
    if (!mesh.uvs.empty()) vertex.uv0 = mesh.uvs[i];
    if (!mesh.colors.empty()) vertex.color = ByteColor::From(mesh.colors[i]);
  }
  if (!posed_) posed_ = std::make_unique<GpuMesh>();
  posed_->Upload(posed_vertices_, mesh.indices);
  // The vertices are posed in the renderer's space, so its matrix still has to place them in the
  // world.
  return {posed_.get(), transform().localToWorldMatrix(), mesh.sub_meshes};
}

// Has to hold before Pose runs, which reads bone_weights for each vertex without checking the
// size.
bool SkinnedMeshRenderer::Skins(const Mesh& mesh) const {
  return mesh.skinned() && !mesh.indices.empty() && mesh.Problem().empty();
}

int SkinnedMeshRenderer::boneInfluences() const {
  // A quality of 0 or less takes the setting; the clamp then keeps Pose within a vertex's weight
  // array.
  return std::clamp(quality > 0 ? quality : QualitySettings::values().blendWeights, 1,
                    Mesh::kMaxBonesPerVertex);
}

void SkinnedMeshRenderer::FillBones(const Mesh& mesh, std::vector<Matrix4x4>& bones) const {
  const Matrix4x4 to_self = transform().worldToLocalMatrix();
  bones.resize(mesh.bind_poses.size());
  for (size_t slot = 0; slot < bones.size(); ++slot) {
    const Transform* bone = slot < bones_.size() ? bones_[slot].get() : nullptr;
    // Read from the right: mesh to bone at rest, bone to world, world to renderer. With the
    // renderer at x 10, the bone at 12 and a bind pose that moves by -1, a vertex at 1 goes to 0,
    // then 12, then 2.
    bones[slot] = bone ? to_self * bone->localToWorldMatrix() * mesh.bind_poses[slot] : Matrix4x4(1);
  }
}

void SkinnedMeshRenderer::Pose(const Mesh& mesh, const std::vector<Matrix4x4>& bones,
                               std::vector<Vector3>& positions, std::vector<Vector3>& normals) const {
  // The blend of the heaviest weights that count, as the skinned vertex stage makes it.
  const int most = boneInfluences();
  const auto skin = [&](int slot) {
    return slot >= 0 && size_t(slot) < bones.size() ? bones[size_t(slot)] : Matrix4x4(1);
  };
  positions.resize(mesh.positions.size());
  normals.resize(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Mesh::BoneWeight& weights = mesh.bone_weights[i];
    float total = 0;
    // Only the first `most` weights count, and dividing by their sum makes them add up to 1 again:
    // 0.5, 0.3, 0.2 with two bones gives a total of 0.8 and shares of 0.625 and 0.375. Negative
    // weights count as 0.
    for (int k = 0; k < most; ++k) total += std::max(weights.weight[size_t(k)], 0.f);
    // Stays the identity when no weight counts, so the vertex keeps its place and nothing is
    // divided by zero.
    Matrix4x4 blended(1);
    if (total > 0) {
      blended = Matrix4x4(0);
      for (int k = 0; k < most; ++k)
        if (const float w = std::max(weights.weight[size_t(k)], 0.f); w > 0)
          blended += skin(weights.bone[size_t(k)]) * (w / total);
    }
    positions[i] = MultiplyPoint(blended, mesh.positions[i]);
    const Vector3 normal = mesh.normals.empty() ? Vector3(0, 0, -1) : mesh.normals[i];
    // The fourth component of 0 keeps the bones' translation out of the normal.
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
  // The mesh's box is placed by the root bone when there is one, so it follows the skeleton even
  // while the renderer's own object stands still.
  const Transform* root = root_bone_.get();
  return BoundsOf(mesh_.get(), root ? *root : transform());
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  if (const Mesh* mesh = mesh_.get()) {
    out.positions = mesh->positions;
    out.normals = mesh->normals;
    if (Skins(*mesh)) {
      // Local buffers leave the ones used for drawing untouched, as this const method must.
      std::vector<Matrix4x4> bones;
      std::vector<Vector3> normals;
      FillBones(*mesh, bones);
      Pose(*mesh, bones, out.positions, normals);
      // Pose fills in (0, 0, -1) where the mesh has no normals; those are not passed on, so the
      // baked mesh has none either.
      if (!mesh->normals.empty()) out.normals = std::move(normals);
    }
    out.uvs = mesh->uvs;
    out.colors = mesh->colors;
    out.indices = mesh->indices;
    out.sub_meshes = mesh->sub_meshes;
    out.bounds = mesh->bounds;
    // Posed vertices can leave the rest box, so it is worked out anew from the positions written
    // above.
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
  // A still copy: it draws as it is, and a mesh baked into before takes its new streams at its next draw.
  out.bone_weights.clear();
  out.bind_poses.clear();
  GpuResources::Refresh(out);
}

}  // namespace ormo::engine
