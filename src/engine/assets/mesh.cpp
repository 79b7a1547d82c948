/*
 * Fits the mesh's box to its vertices and tells whether its streams can be drawn together. Problem
 * checks stream lengths first, then indices, sub-meshes and finally the skin through SkinProblem,
 * and returns the text of the first fault it meets. The checks alter nothing, and bounds follows
 * edited positions only when RecalculateBounds is called again.
 */
#include "engine/assets/mesh.h"

#include <fmt/format.h>

#include <cmath>

namespace ormo::engine {

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Both corners start at a real vertex, so the box takes in the origin only if the vertices span
  // it.
  Vector3 low = positions.front(), high = positions.front();
  for (const Vector3& p : positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  bounds = Bounds::MinMax(low, high);
}

std::string Mesh::Problem() const {
  const size_t count = positions.size();
  const auto stream = [count](const char* name, size_t size) -> std::string {
    if (size == 0 || size == count) return "";
    return fmt::format("{} count {} differs from position count {}", name, size, count);
  };
  for (std::string problem :
       {stream("normal", normals.size()), stream("uv", uvs.size()), stream("colour", colors.size())}) {
    if (!problem.empty()) return problem;
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= count)
      return fmt::format("index {} is {}, past the last vertex {}", i, indices[i], count);
  }
  for (size_t i = 0; i < sub_meshes.size(); ++i) {
    const SubMesh& sub = sub_meshes[i];
    if (sub.count % 3 != 0)
      return fmt::format("sub-mesh {} has {} indices, not whole triangles", i, sub.count);
    // The start is tested first so that the unsigned subtraction cannot wrap. With 12 indices,
    // start 9 and count 6 fails because 6 > 3; adding start and count instead could overflow 32
    // bits.
    if (sub.start > indices.size() || sub.count > indices.size() - sub.start) {
      return fmt::format("sub-mesh {} reaches past the {} indices", i, indices.size());
    }
  }
  return SkinProblem();
}

std::string Mesh::SkinProblem() const {
  if (bone_weights.empty()) return "";
  if (bone_weights.size() != positions.size())
    return fmt::format("bone weight count {} differs from position count {}", bone_weights.size(),
                       positions.size());
  if (bind_poses.empty()) return "it has bone weights but no bind poses";
  for (size_t b = 0; b < bind_poses.size(); ++b)
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 4; ++row)
        if (!std::isfinite(bind_poses[b][column][row])) return fmt::format("bind pose {} is not finite", b);
  for (size_t i = 0; i < bone_weights.size(); ++i) {
    const BoneWeight& weights = bone_weights[i];
    for (size_t k = 0; k < weights.weight.size(); ++k) {
      const float weight = weights.weight[k];
      if (!std::isfinite(weight) || weight < 0)
        return fmt::format("vertex {} has the bone weight {}", i, weight);
      const int bone = weights.bone[k];
      // A slot of zero weight is not followed, so its bone number may be anything, even -1.
      if (weight > 0 && (bone < 0 || size_t(bone) >= bind_poses.size()))
        return fmt::format("vertex {} follows bone {}, which has no bind pose (the mesh has {})", i, bone,
                           bind_poses.size());
    }
  }
  return "";
}

}  // namespace ormo::engine
