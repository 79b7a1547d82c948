#include "tools/pack/skin_import.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ormo::pack {
namespace {

// Below this a bind pose flattens space and has no inverse for the renderer to rely on.
constexpr float kSmallestDeterminant = 1e-9f;

// A bind pose takes the mesh's space to its bone's: 16 numbers, row by row, as a matrix is written.
Matrix4x4 BindPoseOf(const JsonField& field) {
  const std::vector<float> v = field.Numbers(16);
  Matrix4x4 pose;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) pose[column][row] = v[size_t(row * 4 + column)];
  if (!(std::abs(glm::determinant(pose)) > kSmallestDeterminant))
    field.Fail("cannot be inverted", "write the matrix that takes the mesh's space to its bone's");
  return pose;
}

// The [bone, weight] pairs of one position: 1 to 4 bones, each once, with weights of at least 0 that do not
// all vanish. Kept heaviest first and scaled to sum to 1.
engine::Mesh::BoneWeight WeightsOf(const JsonField& field, size_t bones) {
  const size_t count = field.size();
  if (count == 0 || count > size_t(engine::Mesh::kMaxBonesPerVertex)) {
    field.Fail(
        fmt::format("names {} bones", count),
        fmt::format("give each position 1 to {} [bone, weight] pairs", engine::Mesh::kMaxBonesPerVertex));
  }
  std::vector<std::pair<int, float>> pairs;
  float total = 0;
  for (size_t k = 0; k < count; ++k) {
    const JsonField pair = field[k];
    if (pair.size() != 2) pair.Fail(fmt::format("has {} numbers", pair.size()), "write [bone, weight]");
    const int bone = pair[0].Int();
    if (bone < 0 || size_t(bone) >= bones) {
      pair[0].Fail(fmt::format("is bone {}, which has no bind pose", bone),
                   fmt::format("name a bone from 0 to {}, or add its bind pose", bones - 1));
    }
    for (const auto& [earlier, weight] : pairs)
      if (earlier == bone) pair[0].Fail(fmt::format("names bone {} twice", bone), "give each bone once");
    const float weight = pair[1].Float();
    if (weight < 0) pair[1].Fail("is below 0", "give a weight of 0 or more");
    pairs.emplace_back(bone, weight);
    total += weight;
  }
  if (!(total > 0)) field.Fail("weighs nothing", "give at least one of its bones a weight above 0");
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  engine::Mesh::BoneWeight weights;
  weights.weight = {0, 0, 0, 0};
  for (size_t k = 0; k < pairs.size(); ++k) {
    weights.bone[k] = pairs[k].first;
    weights.weight[k] = pairs[k].second / total;
  }
  return weights;
}

}  // namespace

void ImportSkin(const JsonField& root, engine::Mesh& mesh) {
  const JsonField poses = root["bindPoses"];
  const JsonField weights = root["boneWeights"];
  if (!poses.present() && !weights.present()) return;
  if (!weights.present())
    weights.Fail("is missing", "give the bones each position follows, or leave out the bind poses");
  if (poses.size() == 0) {
    poses.Fail(poses.present() ? "is empty" : "is missing",
               "give a bind pose for each bone that the bone weights name");
  }
  for (size_t b = 0; b < poses.size(); ++b) mesh.bind_poses.push_back(BindPoseOf(poses[b]));
  if (weights.size() != mesh.positions.size()) {
    weights.Fail(fmt::format("has {} entries for {} positions", weights.size(), mesh.positions.size()),
                 "give each position the bones it follows");
  }
  for (size_t i = 0; i < weights.size(); ++i)
    mesh.bone_weights.push_back(WeightsOf(weights[i], mesh.bind_poses.size()));
}

}  // namespace ormo::pack
