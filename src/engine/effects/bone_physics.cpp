/*
 * Swings chains of bones through simulated positions kept apart from the transforms. OnEnable
 * flattens the hierarchy into nodes_, parents before children, and both passes of LateUpdate rely
 * on that order. Update restores the recorded rest pose, the animation then poses the bones, and
 * LateUpdate steps the simulation toward that pose before turning bones to match. The gate is
 * asked in Update and again in LateUpdate; the write-back switch stops only the turning.
 */
#include "engine/effects/bone_physics.h"

#include <functional>

#include "engine/base/global.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

struct Switches {
  bool apply = true;
  Callback<bool()> gate;
};
Global<Switches> switches;

constexpr float kMaxStep = 0.1f;  // seconds; longer frames move the bones as far as this

}  // namespace

void BonePhysics::SetApplyPhysics(bool apply) { switches->apply = apply; }
bool BonePhysics::applyPhysics() { return switches->apply; }
Callback<bool()>& BonePhysics::canOpenPhysics() { return switches->gate; }
bool BonePhysics::CanOpenPhysics() {
  // Calls a copy, so a gate that assigns a new callback while it runs does not replace the one
  // executing.
  const Callback<bool()> gate = switches->gate;
  return !gate || gate();
}

// The pose at this moment becomes the rest pose, and lengths are world distances measured in it.
// Enabling again records both anew and starts without velocity.
void BonePhysics::Build() {
  nodes_.clear();
  Transform* top = root.get() ? root.get() : &transform();
  std::function<void(Transform&, int)> add = [&](Transform& bone, int parent) {
    Node node;
    node.bone = &bone;
    node.parent = parent;
    node.rest_position = bone.localPosition();
    node.rest_rotation = bone.localRotation();
    node.position = node.previous = bone.position();
    if (parent >= 0) node.length = glm::distance(nodes_[parent].position, node.position);
    nodes_.push_back(node);
    const int index = static_cast<int>(nodes_.size()) - 1;
    for (Transform* child : bone.children()) add(*child, index);
  };
  add(*top, -1);
}

void BonePhysics::OnEnable() { Build(); }

bool BonePhysics::Near() const {
  if (distanceToCamera <= 0) return true;
  const Camera* camera = Camera::main();
  return !camera || glm::distance(camera->transform().position(), transform().position()) <= distanceToCamera;
}

void BonePhysics::Update() {
  reset_ = false;
  if (!CanOpenPhysics()) return;
  // The animation poses the bones after this; without it, they stand at rest.
  for (std::size_t i = 1; i < nodes_.size(); ++i)
    if (Transform* bone = nodes_[i].bone.get()) {
      bone->SetLocalPosition(nodes_[i].rest_position);
      bone->SetLocalRotation(nodes_[i].rest_rotation);
    }
  reset_ = true;
}

void BonePhysics::LateUpdate() {
  if (!CanOpenPhysics() || !Near() || nodes_.empty()) return;
  const float step = std::min(Time::deltaTime(), kMaxStep);
  if (step <= 0) return;
  if (Transform* top = nodes_[0].bone.get()) nodes_[0].position = nodes_[0].previous = top->position();
  for (std::size_t i = 1; i < nodes_.size(); ++i) {
    Node& node = nodes_[i];
    Transform* bone = node.bone.get();
    // A node gone non-finite restarts at the animated position without velocity; otherwise the bad
    // value would reach the nodes below it.
    if (!bone || !IsFinite(node.position)) {
      if (bone) node.position = node.previous = bone->position();
      continue;
    }
    const Vector3 animated = bone->position();
    const Vector3 moved = node.position - node.previous;
    node.previous = node.position;
    // Velocity is the difference of the last two positions. With damping 0.1 and no gravity, a
    // node that moved 1 goes on by 0.9.
    node.position += moved * (1 - Clamp01(damping)) + gravity * (step * step);
    node.position += (animated - node.position) * Clamp01(elasticity);
    if (node.parent == 0) {
      node.position = node.previous = animated;  // the root's own children hang from it as they are
      continue;
    }
    // The parent was stepped earlier in this loop, so the anchor is final. With a node length of
    // 2, an arm of 4 is halved.
    const Vector3 anchor = nodes_[node.parent].position;
    const Vector3 arm = node.position - anchor;
    const float length = glm::length(arm);
    if (length > 1e-6f) node.position = anchor + arm * (node.length / length);
  }
  if (!applyPhysics()) return;
  // Each parent below the root turns so that its child points where the simulation put it.
  for (std::size_t i = 1; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    if (node.parent == 0) continue;
    Transform* bone = node.bone.get();
    Transform* parent = nodes_[node.parent].bone.get();
    if (!bone || !parent) continue;
    // Read afresh, because turning an ancestor has already carried this bone along.
    const Vector3 from = bone->position() - parent->position();
    const Vector3 to = node.position - parent->position();
    if (SquaredMagnitude(from) < 1e-12f || SquaredMagnitude(to) < 1e-12f) continue;
    parent->SetRotation(Normalize(FromToRotation(from, to) * parent->rotation()));
  }
}

}  // namespace ormo::engine
