#include "engine/assets/mesh.h"

#include <fmt/format.h>

namespace ormo::engine {

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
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
    if (sub.start > indices.size() || sub.count > indices.size() - sub.start) {
      return fmt::format("sub-mesh {} reaches past the {} indices", i, indices.size());
    }
  }
  return "";
}

}  // namespace ormo::engine
