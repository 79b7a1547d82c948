// Triangles: vertex streams of equal length, the indices of each sub-mesh, and the box around them. A
// renderer draws sub-mesh i with its material i. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace ormo::engine {

class Mesh : public Asset {
 public:
  struct SubMesh {
    uint32_t start = 0;  // first index in `indices`
    uint32_t count = 0;  // a multiple of 3

    bool operator==(const SubMesh&) const = default;
  };

  std::vector<Vector3> positions;
  std::vector<Vector3> normals;  // empty, or one per position; likewise the other streams
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> sub_meshes;
  Bounds bounds;
  // Skinning: per vertex, up to four bone slots with their weights (heaviest first, summing to 1), and per
  // bone slot the bind pose that takes the mesh's space to the bone's. Empty for a still mesh; a mesh with
  // weights has them for every vertex, and each weighted slot has a bind pose.
  struct BoneWeight {
    std::array<int, 4> bone{};
    std::array<float, 4> weight{1, 0, 0, 0};
    bool operator==(const BoneWeight&) const = default;
  };
  static constexpr int kMaxBonesPerVertex = 4;
  std::vector<BoneWeight> bone_weights;
  std::vector<Matrix4x4> bind_poses;

  // Fits `bounds` to the positions; an empty mesh gets an empty box at the origin.
  void RecalculateBounds();
  // Why the streams do not make a mesh ("uv count 3 differs from position count 4"), or "" when they do.
  std::string Problem() const;
  // Whether the mesh has a skin to follow: weights for its vertices and bind poses for their bones.
  bool skinned() const { return !bone_weights.empty() && !bind_poses.empty(); }

  static void Describe(auto& type) {
    type.Named("Mesh");
    type.Base(of<Asset>);
    type.Method(
        "RecalculateBounds", &Mesh::RecalculateBounds,
        Says("", "fits bounds to the vertex positions; an empty mesh gets an empty box at the origin"));
    type.Field("bounds", &Mesh::bounds, Says("the box around the mesh's vertices, in its own space"));
  }

 private:
  std::string SkinProblem() const;
};

}  // namespace ormo::engine
