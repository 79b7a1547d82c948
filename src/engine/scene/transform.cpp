/*
 * Keeps each pose relative to the parent and works out the world pose on demand. The local setters
 * write their field and call MarkChanged, which flags the cached matrices of the transform and its
 * descendants; the next read of localToWorldMatrix rebuilds what it needs up the parent chain. The
 * world setters convert into the parent's space first. SetParent detaches, updates the scene
 * index, attaches, recomputes the local pose and then refreshes the active state; the order
 * matters because a root's sibling list is found through its scene index.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world_state.h"

namespace ormo::engine {
namespace {

Transform::PoseHook pose_hook = nullptr;  // set once by the system that watches poses

}  // namespace

// A rebuild pulls the parent's matrix first, so reading a transform also freshens its ancestors. A
// stale transform therefore has no fresh descendants, which is what lets MarkSubtreeStale stop
// early.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (world_stale_) {
    const Matrix4x4 local = TRS(local_position_, local_rotation_, local_scale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    world_stale_ = false;
  }
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Multiplied up the chain on each call instead of taken from the cached matrix, whose axes also
// carry scale.
Quaternion Transform::rotation() const {
  return parent_ ? Normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_;
}

// OnLocalPoseSet runs before the walk, so an override that reads the world matrix there may still
// get the one cached before the change.
void Transform::MarkChanged() {
  if (!quiet_) OnLocalPoseSet();
  MarkSubtreeStale();
}

void Transform::SetPoseHook(PoseHook hook) { pose_hook = hook; }

void Transform::MarkSubtreeStale() {
  // Set ahead of the early return, so that a second change still raises the flag when nobody has
  // read the pose in between.
  hasChanged = true;
  if (world_stale_) return;  // its subtree is stale already
  world_stale_ = true;
  if (!pose_watchers_.empty() && pose_hook) pose_hook(*this);
  OnWorldPoseChanged();
  for (Transform* child : children_) child->MarkSubtreeStale();
}

void Transform::SetLocalPosition(const Vector3& position) {
  local_position_ = position;
  MarkChanged();
}
void Transform::SetLocalPositionQuietly(const Vector3& position) {
  local_position_ = position;
  quiet_ = true;
  MarkChanged();
  quiet_ = false;
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
  local_rotation_ = Normalize(rotation);
  MarkChanged();
}
void Transform::SetLocalScale(const Vector3& scale) {
  local_scale_ = scale;
  MarkChanged();
}

void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(parent_ ? parent_->WorldToLocalPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetRotation(rotation);
  SetPosition(position);
}

Vector3 Transform::WorldToLocalPoint(const Vector3& point) const {
  return MultiplyPoint(worldToLocalMatrix(), point);
}
Vector3 Transform::WorldToLocalDirection(const Vector3& direction) const {
  return glm::inverse(rotation()) * direction;
}
Vector3 Transform::WorldToLocalVector(const Vector3& vector) const {
  return MultiplyVector(worldToLocalMatrix(), vector);
}

// A Self offset is turned but not scaled: on an object scaled by 2, an offset of (1, 0, 0) still
// moves it one world unit.
void Transform::Translate(const Vector3& offset, Space relative_to) {
  SetPosition(position() + (relative_to == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& degrees, Space relative_to) {
  const Quaternion turn = Euler(degrees);
  if (relative_to == Space::Self)
    SetLocalRotation(local_rotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = FromAxisAngle(degrees, axis);
  // Turns the offset from the pivot and adds it back: half a turn about y around (1, 0, 0) takes
  // (3, 0, 0) to (-1, 0, 0).
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  const Vector3 direction = target - position();
  if (SquaredMagnitude(direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, up));
}

Transform& Transform::root() {
  Transform* top = this;
  while (top->parent_) top = top->parent_;
  return *top;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// Takes one step per turn of the loop and goes into the first child whose name matches, without
// backtracking: with two children named "a", "a/b" looks only under the first. Empty steps are
// skipped, so a leading "/" still starts here and an empty path answers this transform; ".." above
// a root gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      at = at->parent_;
      continue;
    }
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->sceneObject().name() == step) {
        next = child;
        break;
      }
    at = next;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent_)
    if (at == &ancestor) return true;
  return false;
}

namespace {

// The list a transform stands in: its parent's children or its scene's roots; null for a template's root.
std::vector<Transform*>* SiblingsOf(Transform* parent, int scene) {
  if (parent) return const_cast<std::vector<Transform*>*>(&parent->children());
  world::SceneData* data = world::Internals::SceneAt(scene);
  return data ? &data->roots : nullptr;
}

}  // namespace

int Transform::GetSiblingIndex() const {
  const auto* siblings = SiblingsOf(parent_, sceneObject().scene_);
  if (!siblings) return 0;
  return static_cast<int>(std::find(siblings->begin(), siblings->end(), this) - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
  auto* siblings = SiblingsOf(parent_, sceneObject().scene_);
  if (!siblings) return;
  auto at = std::find(siblings->begin(), siblings->end(), this);
  if (at == siblings->end()) return;
  // Removed first, so the index counts places in the list without this transform: moving A to 2 in
  // [A, B, C] leaves [B, C], then gives [B, C, A]. The clamp turns a huge index into "last".
  siblings->erase(at);
  index = std::clamp(index, 0, static_cast<int>(siblings->size()));
  siblings->insert(siblings->begin() + index, this);
  if (parent_) parent_->OnChildrenChanged();
}

// Needs parent_ and scene_ as they were when the transform was attached, since they pick the list
// to leave.
void Transform::Detach() {
  if (auto* siblings = SiblingsOf(parent_, sceneObject().scene_)) std::erase(*siblings, this);
  if (Transform* old = std::exchange(parent_, nullptr)) old->OnChildrenChanged();
}

// For a root, scene_ must already name the new scene, because it selects the list of roots to
// join.
void Transform::Attach(Transform* parent, int index) {
  parent_ = parent;
  auto* siblings = SiblingsOf(parent, sceneObject().scene_);
  if (!siblings) return;
  index = std::clamp(index, 0, static_cast<int>(siblings->size()));
  siblings->insert(siblings->begin() + index, this);
  if (parent) parent->OnChildrenChanged();
}

bool Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return false;
  // IsChildOf also answers true for the transform itself, so this refuses parenting to oneself as
  // well.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("{} cannot become a child of {}: that would make it its own ancestor", sceneObject().name(),
               parent->sceneObject().name());
    return false;
  }
  if (parent && (parent->sceneObject().is_template() != sceneObject().is_template())) {
    Log::Error("{} and {}: a template's objects and a scene's cannot be parented to each other",
               sceneObject().name(), parent->sceneObject().name());
    return false;
  }
  // Read while the old parent is still in place; after Detach the same calls would leave the old
  // ancestors out.
  const Vector3 world_position = position();
  const Quaternion world_rotation = rotation();
  const Vector3 world_scale = lossyScale();
  Transform* const old_parent = parent_;

  Detach();
  SceneObject& object = sceneObject();
  if (parent) {
    // A child lives in its parent's scene.
    std::function<void(Transform&)> move = [&](Transform& node) {
      node.sceneObject().scene_ = parent->sceneObject().scene_;
      for (Transform* child : node.children_) move(*child);
    };
    move(*this);
  } else if (!object.is_template() && !world::Internals::SceneAt(object.scene_)) {
    object.scene_ = world::Internals::ActiveSceneIndex();
  }
  Attach(parent, 1 << 30);

  quiet_ = true;
  if (world_position_stays) {
    const Quaternion parent_rotation = parent ? parent->rotation() : Quaternion(1, 0, 0, 0);
    const Vector3 parent_scale = parent ? parent->lossyScale() : Vector3(1);
    local_rotation_ = Normalize(glm::inverse(parent_rotation) * world_rotation);
    // A parent axis scaled to 0 cannot be divided out, so the local scale becomes 0 there.
    // Otherwise a world scale of 6 under a parent scale of 2 gives 3.
    local_scale_ = Vector3(parent_scale.x != 0 ? world_scale.x / parent_scale.x : 0,
                           parent_scale.y != 0 ? world_scale.y / parent_scale.y : 0,
                           parent_scale.z != 0 ? world_scale.z / parent_scale.z : 0);
    // Clearing the flag gets past the early return in MarkSubtreeStale, so that the walk reaches
    // the children and OnWorldPoseChanged is called.
    world_stale_ = false;
    MarkChanged();
    local_position_ = parent ? parent->WorldToLocalPoint(world_position) : world_position;
  }
  world_stale_ = false;
  MarkChanged();
  quiet_ = false;
  OnParentChanged(old_parent, world_position_stays);
  // The new parent may be active where the old one was not, or the reverse. Awake, OnEnable or
  // OnDisable can run in here, so it waits until the pose and the tree are settled.
  if (!object.is_template()) world::Internals::RefreshActive(object);
  return true;
}

// Each SetParent shortens children_, which ends the loop. Taking the last child first puts A, B, C
// among the roots as C, B, A.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace ormo::engine
