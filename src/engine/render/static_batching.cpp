/*
 * Joins the meshes of many objects into one mesh under a root, so that they draw as one object
 * with a sub-mesh for each distinct material. Combine first collects the usable parts, then moves
 * their vertices into the root's space and groups their indices by material. It ends by building
 * the object that shows the result. The source objects remain, but their renderers are switched
 * off.
 */
#include "engine/render/static_batching.h"

#include <string>

#include "engine/assets/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::engine {
namespace {

struct Part {
  const Mesh* mesh;
  MeshRenderer* renderer;
  // Takes the part's local points into the root's local space.
  Matrix4x4 toRoot;
};

// A stream joins only when every part has it.
template <class V>
bool AllHave(const std::vector<Part>& parts, std::vector<V> Mesh::*stream) {
  // One part without colours, say, drops colours from the whole mesh, because a stream must line
  // up with the positions vertex by vertex.
  for (const Part& part : parts)
    if ((part.mesh->*stream).size() != part.mesh->positions.size()) return false;
  return true;
}

}  // namespace

// Returns null, with nothing changed, when there is no root or no object has both a renderer and a
// mesh with vertices. Moving a source object afterwards does not move its joined copy.
SceneObject* StaticBatching::Combine(const std::vector<SceneObject*>& objects, SceneObject* root) {
  if (!root) return nullptr;
  const Matrix4x4 rootFromWorld = root->transform().worldToLocalMatrix();
  std::vector<Part> parts;
  for (SceneObject* object : objects) {
    if (!object) continue;
    auto* filter = object->GetComponent<MeshFilter>();
    auto* renderer = object->GetComponent<MeshRenderer>();
    if (!filter || !filter->sharedMesh() || !renderer || filter->sharedMesh()->positions.empty()) continue;
    parts.push_back(
        {filter->sharedMesh(), renderer, rootFromWorld * object->transform().localToWorldMatrix()});
  }
  if (parts.empty()) return nullptr;

  auto* joined = Asset::Make<Mesh>("Combined Mesh (root: " + root->name() + ")");
  const bool normals = AllHave(parts, &Mesh::normals), uvs = AllHave(parts, &Mesh::uvs);
  const bool colors = AllHave(parts, &Mesh::colors);
  std::vector<Material*> materials;
  std::vector<std::vector<uint32_t>> indices;  // by material
  for (const Part& part : parts) {
    // Indices count from the part's own first vertex: after a part of 4 vertices, index 2 of the
    // next becomes 6.
    const auto base = static_cast<uint32_t>(joined->positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const Matrix4x4 normalMatrix = glm::transpose(glm::inverse(part.toRoot));
    for (size_t v = 0; v < part.mesh->positions.size(); ++v) {
      joined->positions.push_back(MultiplyPoint(part.toRoot, part.mesh->positions[v]));
      if (normals) joined->normals.push_back(Normalize(MultiplyVector(normalMatrix, part.mesh->normals[v])));
      if (uvs) joined->uvs.push_back(part.mesh->uvs[v]);
      if (colors) joined->colors.push_back(part.mesh->colors[v]);
    }
    const std::vector<Material*> slots = part.renderer->sharedMaterials();
    // A mesh without sub-meshes is one sub-mesh of all its indices.
    std::vector<Mesh::SubMesh> subMeshes = part.mesh->sub_meshes;
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(part.mesh->indices.size())});
    for (size_t s = 0; s < subMeshes.size(); ++s) {
      // Sub-meshes beyond the last material slot share that slot: with two materials, the third
      // sub-mesh takes the second.
      Material* material = slots.empty() ? nullptr : slots[std::min(s, slots.size() - 1)];
      size_t group = 0;
      while (group < materials.size() && materials[group] != material) ++group;
      // Materials and indices grow together, so a group's number is valid in both.
      if (group == materials.size()) {
        materials.push_back(material);
        indices.emplace_back();
      }
      const Mesh::SubMesh& sub = subMeshes[s];
      // A sub-mesh that claims more indices than the mesh has is cut at the end.
      for (uint32_t i = sub.start; i < sub.start + sub.count && i < part.mesh->indices.size(); ++i)
        indices[group].push_back(base + part.mesh->indices[i]);
    }
    // The joined mesh now shows this part, which would otherwise be drawn twice.
    part.renderer->SetEnabled(false);
  }
  for (const std::vector<uint32_t>& group : indices) {
    // Start is read before the group is appended: groups of 6 and 12 indices give (0, 6) and (6,
    // 12).
    joined->sub_meshes.push_back(
        {static_cast<uint32_t>(joined->indices.size()), static_cast<uint32_t>(group.size())});
    joined->indices.insert(joined->indices.end(), group.begin(), group.end());
  }
  joined->RecalculateBounds();

  SceneObject* shown = SceneObject::Create(joined->name());
  // The vertices are already in the root's space, so the new object must add no offset of its own.
  shown->transform().SetParent(&root->transform(), false);
  shown->SetLayer(root->layer());
  shown->AddComponent<MeshFilter>()->SetSharedMesh(joined);
  // Materials are in group order, the same as the sub-meshes, so each slot meets its own indices.
  shown->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
  return shown;
}

}  // namespace ormo::engine
