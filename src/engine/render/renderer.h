// Renderers: what a scene object shows. A renderer holds one material per sub-mesh slot and the property
// blocks laid over them, for the whole renderer and for each slot. Material arrays and blocks are copied on
// get and set; slot blocks belong to the slot, so they stay when the slot's material is replaced.
//
// A renderer is seen when a camera whose culling mask holds its layer has its box in view; once a frame,
// after the cameras, the objects of renderers that came into or went out of every camera's view hear
// "OnBecameVisible" or "OnBecameInvisible". Headless runs take the same path; when something is drawn,
// each camera then draws the renderers it sees in its draw stage (see RenderList). Main thread only.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/gpu/gpu_mesh.h"
#include "engine/math/geometry.h"
#include "engine/render/material_property_block.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class Camera;
class GpuMesh;

class Renderer : public Component {
 public:
  // Among renderers drawn in the same queue, lower orders draw first.
  int sortingOrder = 0;
  // The scene's baked light for this renderer: the entry of LightingSettings::lightmaps (-1 for none), and
  // where the mesh's texture coordinates fall in it (scale x, y, then offset x, y). Shaders that declare
  // LIGHTMAP_ON sample it.
  int lightmapIndex = -1;
  Vector4 lightmapScaleOffset{1, 1, 0, 0};

  // The material of each slot.
  std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);
  // Copies the array into `out` without making a new one.
  void GetSharedMaterials(std::vector<Material*>& out) const;
  Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
  void SetSharedMaterial(Material* material);
  int materialCount() const { return static_cast<int>(materials_.size()); }
  // This renderer's own copy of each slot's material, named + " (Instance)": made on first ask and put in
  // the slot in place of the shared one, so that changing it changes this renderer alone. A slot keeps its
  // copy until another material is set there; empty slots stay empty.
  std::vector<Material*> materials();
  Material* material();

  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  // The block of one slot; empty for a slot that has none.
  void GetPropertyBlock(MaterialPropertyBlock& out, int index) const;
  void SetPropertyBlock(const MaterialPropertyBlock& block, int index);
  bool HasPropertyBlock() const;
  // A copy of the whole renderer's block, for scripts, whose blocks are values.
  MaterialPropertyBlock propertyBlock() const { return block_; }

  // Every enabled renderer, in the order they were enabled; an entry may be null where one left this frame.
  static const std::vector<Renderer*>& enabledRenderers();

  bool isVisible() const { return visible_; }
  // Whether `camera` draws this renderer now: its layer is in the camera's mask and its box in view.
  bool IsSeenBy(const Camera& camera) const;
  // The renderer's box along the world axes.
  virtual Bounds bounds() const;

  // What a renderer draws for one camera: a mesh on the GPU placed by `model`, and the index range of each
  // material slot (the whole mesh is slot 0 when there are none). A null mesh draws nothing. A skinned
  // mesh brings its bones, as DrawItem takes them.
  struct Geometry {
    const GpuMesh* mesh = nullptr;
    Matrix4x4 model{1};
    std::span<const Mesh::SubMesh> slots;
    std::span<const Vector4> bones;
    int bone_influences = 4;
  };
  // Called in the draw stage of a camera that sees this renderer, on the graphics thread.
  virtual Geometry Build(const Camera& camera);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("Renderer");
    type.Base(of<Component>);
    type.Saved("materials", &Renderer::materials_,
               Says("the material of each sub-mesh slot, as content gives them"));
    type.Saved(
        "sortingOrder", &Renderer::sortingOrder,
        Says("among renderers drawn in the same queue, lower orders draw first; as content stores it"));
    type.Saved("lightmapIndex", &Renderer::lightmapIndex,
               Says("the scene's lightmap this renderer samples, as content stores it; -1 for none"));
    type.Saved("lightmapScaleOffset", &Renderer::lightmapScaleOffset,
               Says("where the mesh's texture coordinates fall in its lightmap, as content stores it"));
    type.Field("lightmapIndex", &Renderer::lightmapIndex,
               Says("the scene's lightmap this renderer samples; -1 for none"));
    type.Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset,
               Says("where the mesh's texture coordinates fall in its lightmap: scale x, y, offset x, y"));
    type.Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials,
                  Says("a copy of the list of slot materials, shared with every renderer that uses them; "
                       "setting it replaces them all"));
    type.Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial,
                  Says("the first slot's material, shared with every renderer that uses it; setting it "
                       "replaces the first slot's"));
    type.Property("material", &Renderer::material,
                  Says("this renderer's own copy of the first slot's material, named with \" (Instance)\", "
                       "made on first ask so that changing it changes this renderer alone"));
    type.Property("materials", &Renderer::materials,
                  Says("this renderer's own copies of every slot's material, made on first ask"));
    type.Property("isVisible", &Renderer::isVisible,
                  Says("true while some camera sees the renderer; its object hears \"OnBecameVisible\" and "
                       "\"OnBecameInvisible\" when that changes"));
    type.Method(
        "GetPropertyBlock",
        static_cast<void (Renderer::*)(MaterialPropertyBlock&) const>(&Renderer::GetPropertyBlock),
        Says("block", "copies the property block laid over the whole renderer's materials into block"));
    type.Method("SetPropertyBlock",
                static_cast<void (Renderer::*)(const MaterialPropertyBlock&)>(&Renderer::SetPropertyBlock),
                Says("block",
                     "lays a copy of the block over the whole renderer's materials: its values win over "
                     "theirs, without changing the materials"));
    type.Method("HasPropertyBlock", &Renderer::HasPropertyBlock,
                Says("", "true when the renderer or any slot has a property block with values in it"));
    type.Property("propertyBlock", &Renderer::propertyBlock,
                  Says("a copy of the property block laid over the whole renderer"));
  }

 protected:
  Renderer() = default;
  // The box of `mesh` placed by this object's transform.
  Bounds BoundsOf(const Mesh* mesh, const Transform& placed) const;

 private:
  friend struct RendererSystem;
  friend class RenderList;

  // The copy of slot i, or none; wherever it is no longer in its slot, a new copy is made.
  Material* OwnCopy(size_t i);

  std::vector<AssetRef<Material>> materials_;
  std::vector<Handle<Material>> own_;
  MaterialPropertyBlock block_;
  std::vector<MaterialPropertyBlock> slot_blocks_;
  bool visible_ = false;
  int seen_frame_ = -1;  // the last frame in which a camera saw it
  int system_slot_ = -1;
};

// The mesh that a MeshRenderer on the same object shows.
class MeshFilter final : public Component {
 public:
  AssetRef<Mesh> mesh;

  Mesh* sharedMesh() const { return mesh.get(); }
  void SetSharedMesh(Mesh* value) { mesh = value; }

  static void Describe(auto& type) {
    type.Named("MeshFilter");
    type.Base(of<Component>);
    type.Saved("mesh", &MeshFilter::mesh, Says("the mesh that content gives it"));
    type.Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh,
                  Says("the mesh that a MeshRenderer on the same object shows"));
    type.Property("mesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh,
                  Says("the mesh that a MeshRenderer on the same object shows (the same as sharedMesh: no "
                       "copy is made)"));
  }
};

class MeshRenderer final : public Renderer {
 public:
  Bounds bounds() const override;
  Geometry Build(const Camera& camera) override;

  static void Describe(auto& type) {
    type.Named("MeshRenderer");
    type.Base(of<Renderer>);
  }
};

// A mesh whose vertices follow bones: `bones` holds, for each bone slot of the mesh, the transform that
// moves it. A slot may be empty: its vertices follow the renderer. A mesh without skin weights is drawn
// as it stands, in the renderer's space.
//
// Each frame that a camera draws it, the renderer works out one matrix per bone slot (the bone's pose over
// its bind pose, in the renderer's space); the GPU blends them per vertex from the mesh's shared buffers.
// Only where the device cannot read that many bones is the mesh posed here and uploaded, the same way.
class SkinnedMeshRenderer final : public Renderer {
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
  std::vector<Transform*> bones() const;
  void SetBones(const std::vector<Transform*>& bones);
  const std::vector<Handle<Transform>>& boneHandles() const { return bones_; }
  Transform* rootBone() const { return root_bone_.get(); }
  void SetRootBone(Transform* bone) { root_bone_ = bone; }
  // Bones that move a vertex: 1, 2 or 4; 0 leaves it to the quality settings.
  int quality = 0;
  // The bones that move a vertex now, from `quality` or the quality settings.
  int boneInfluences() const;

  Bounds bounds() const override;
  Geometry Build(const Camera& camera) override;
  // The pose shown now, as a still mesh in the renderer's own space, posed on the processor whichever way
  // the renderer draws. Leaves `out` empty without a mesh.
  void BakeMesh(Mesh& out) const;

  static void Describe(auto& type) {
    type.Named("SkinnedMeshRenderer");
    type.Base(of<Renderer>);
    type.Saved("mesh", &SkinnedMeshRenderer::mesh_, Says("the skinned mesh that content gives it"));
    type.Saved("bones", &SkinnedMeshRenderer::bones_,
               Says("for each bone slot of the mesh, the transform that moves it, as content gives them"));
    type.Saved("rootBone", &SkinnedMeshRenderer::root_bone_,
               Says("the bone the renderer's box follows, as content gives it"));
    type.Saved("quality", &SkinnedMeshRenderer::quality,
               Says("how many bones may move a vertex (1, 2 or 4; 0 leaves it to the quality settings), as "
                    "content stores it"));
    type.Property("sharedMesh", &SkinnedMeshRenderer::sharedMesh, &SkinnedMeshRenderer::SetSharedMesh,
                  Says("the skinned mesh it shows; a mesh without skin weights is drawn as it stands"));
    type.Property("bones", &SkinnedMeshRenderer::bones, &SkinnedMeshRenderer::SetBones,
                  Says("for each bone slot of the mesh, the transform that moves it; an empty slot follows "
                       "the renderer"));
    type.Property("rootBone", &SkinnedMeshRenderer::rootBone, &SkinnedMeshRenderer::SetRootBone,
                  Says("the bone the renderer's box follows"));
  }

 private:
  // Whether the shared mesh has weights for every vertex and bind poses to follow.
  bool Skins(const Mesh& mesh) const;
  // Per bone slot, the matrix that takes the mesh's space to this renderer's through its bone; a missing
  // bone leaves its vertices where the mesh has them.
  void FillBones(const Mesh& mesh, std::vector<Matrix4x4>& bones) const;
  // The positions and normals that the matrices of FillBones pose, into `positions` and `normals`.
  void Pose(const Mesh& mesh, const std::vector<Matrix4x4>& bones, std::vector<Vector3>& positions,
            std::vector<Vector3>& normals) const;
  Geometry PoseOnProcessor(const Mesh& mesh);

  AssetRef<Mesh> mesh_;
  std::vector<Handle<Transform>> bones_;
  Handle<Transform> root_bone_;
  std::vector<Matrix4x4> bone_matrices_;
  std::vector<Vector4> bone_rows_;
  std::vector<Vector3> posed_positions_, posed_normals_;
  std::vector<GpuVertex> posed_vertices_;
  std::unique_ptr<GpuMesh> posed_;
};

}  // namespace ormo::engine
