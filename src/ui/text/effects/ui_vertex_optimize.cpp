/*
 * Rebuilds the stream triangle by triangle, taking each one off again when its bytes were seen
 * before, so the first of a set of repeats stays and the order is kept.
 */
#include "ui/text/effects/ui_vertex_optimize.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

#include "engine/describe/describe.h"

namespace ormo::ui {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<UIVertexOptimize>()), true);

constexpr size_t kTriangleBytes = 3 * sizeof(engine::UIVertex);
static_assert(sizeof(engine::UIVertex) == 60, "a vertex has no padding, so its bytes say what it is");

}  // namespace

void UIVertexOptimize::ModifyMesh(std::vector<engine::UIVertex>& stream) {
  const size_t triangles = stream.size() / 3;
  std::vector<engine::UIVertex> kept;
  kept.reserve(stream.size());
  // Triangles seen so far, by their bytes in the kept stream (which does not reallocate: reserved).
  std::unordered_set<std::string_view> seen;
  seen.reserve(triangles);
  for (size_t t = 0; t < triangles; ++t) {
    kept.insert(kept.end(), stream.begin() + long(3 * t), stream.begin() + long(3 * t + 3));
    // Bytes are compared, not numbers, so coordinates of 0 and -0 count as different.
    const std::string_view bytes(reinterpret_cast<const char*>(&kept[kept.size() - 3]), kTriangleBytes);
    // The views in the set stay valid, since they point to earlier triangles and a refused insert
    // stores none for this one.
    if (!seen.insert(bytes).second) kept.resize(kept.size() - 3);
  }
  stream = std::move(kept);
}

}  // namespace ormo::ui
