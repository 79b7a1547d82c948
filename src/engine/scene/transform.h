// Transform: where a scene object is, and its place in the tree.
//
// Every scene object has exactly one, made with it and destroyed with it; adding a subclass (RectTransform)
// replaces the plain one in place, keeping the pose, the parent and the children, and handles to the old one
// turn false. Positions are in world units,
// rotations are quaternions, Euler angles are degrees applied z, x, y and read back in [0, 360). The world
// pose is derived from the local one and cached; changing a transform marks its subtree stale.
//
// Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace ormo::engine {

namespace world {
class Internals;
}  // namespace world

enum class Space { Self = 0, World = 1 };

class Transform : public Component {
 public:
  Transform() = default;

  Vector3 position() const { return Vector3(localToWorldMatrix()[3]); }
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
  // The world scale as far as a scale along the axes can say it.
  Vector3 lossyScale() const;

  const Vector3& localPosition() const { return local_position_; }
  void SetLocalPosition(const Vector3& position);
  const Quaternion& localRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& rotation);
  Vector3 localEulerAngles() const { return EulerAngles(local_rotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
  const Vector3& localScale() const { return local_scale_; }
  void SetLocalScale(const Vector3& scale);

  Vector3 forward() const { return rotation() * kForward; }
  void SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }
  Vector3 right() const { return rotation() * kRight; }
  void SetRight(const Vector3& direction) { SetRotation(FromToRotation(kRight, direction)); }
  Vector3 up() const { return rotation() * kUp; }
  void SetUp(const Vector3& direction) { SetRotation(FromToRotation(kUp, direction)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& point) const { return MultiplyPoint(localToWorldMatrix(), point); }
  Vector3 WorldToLocalPoint(const Vector3& point) const;
  Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
  Vector3 WorldToLocalDirection(const Vector3& direction) const;
  Vector3 TransformVector(const Vector3& vector) const {
    return MultiplyVector(localToWorldMatrix(), vector);
  }
  Vector3 WorldToLocalVector(const Vector3& vector) const;

  void Translate(const Vector3& offset, Space relative_to = Space::Self);
  void Rotate(const Vector3& degrees, Space relative_to = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  // Turns forward toward `target`; looking at one's own position changes nothing.
  void LookAt(const Vector3& target, const Vector3& up = kUp);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // The tree. The parent is null for a root of a scene.
  Transform* parent() const { return parent_; }
  // Keeps the world pose unless told otherwise. Refuses, logging, to make an object its own ancestor.
  // Answers whether the parent changed.
  bool SetParent(Transform* parent, bool world_position_stays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null past the end.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // The descendant at a "/" path of child names, inactive ones included; null when there is none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void DetachChildren();

  // Set whenever the pose changes; cleared by whoever watches it.
  bool hasChanged = true;

  // Watchers of the world pose, components of this object: while a transform has any, the hook hears each
  // time its world pose goes stale (changed since it was last read), so that a system can bring its
  // watchers up to date without polling every transform or walking the object's other components. One hook
  // for the process; main thread only.
  using PoseHook = void (*)(Transform&);
  static void SetPoseHook(PoseHook hook);
  void AddPoseWatcher(Component& watcher) { pose_watchers_.push_back(&watcher); }
  void RemovePoseWatcher(Component& watcher) { std::erase(pose_watchers_, &watcher); }
  const std::vector<Component*>& poseWatchers() const { return pose_watchers_; }

  static void Describe(auto& type) {
    type.Named("Transform");
    type.Base(of<Component>);
    type.Saved("localPosition", &Transform::local_position_,
               Says("the position relative to the parent, as content stores it"));
    type.Saved("localRotation", &Transform::local_rotation_,
               Says("the rotation relative to the parent, as content stores it"));
    type.Saved("localScale", &Transform::local_scale_,
               Says("the scale relative to the parent, as content stores it"));
    type.Property("position", &Transform::position, &Transform::SetPosition,
                  Says("the position in the world"));
    type.Property("rotation", &Transform::rotation, &Transform::SetRotation,
                  Says("the rotation in the world"));
    type.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles,
                  Says("the world rotation as degrees about x, y and z, each read back from 0 up to 360"));
    type.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition,
                  Says("the position relative to the parent (the world's, for a root)"));
    type.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation,
                  Says("the rotation relative to the parent"));
    type.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles,
                  Says("the local rotation as degrees about x, y and z, each read back from 0 up to 360"));
    type.Property("localScale", &Transform::localScale, &Transform::SetLocalScale,
                  Says("the scale relative to the parent"));
    type.Property("lossyScale", &Transform::lossyScale,
                  Says("the scale in the world, as far as a scale along the axes can say it"));
    type.Property("forward", &Transform::forward, &Transform::SetForward,
                  Says("the object's +z axis in the world; setting it turns the object to face that way"));
    type.Property(
        "right", &Transform::right, &Transform::SetRight,
        Says("the object's +x axis in the world; setting it turns the object so that +x points that way"));
    type.Property(
        "up", &Transform::up, &Transform::SetUp,
        Says("the object's +y axis in the world; setting it turns the object so that +y points that way"));
    type.Property("parent", &Transform::parent, &Transform::SetParentKeepingWorld,
                  Says("the parent Transform, nil for a root; setting it keeps the world pose"));
    type.Property("childCount", &Transform::childCount, Says("how many children the object has"));
    type.Property("root", &Transform::root, Says("the topmost Transform above this one (itself for a root)"));
    type.Field("hasChanged", &Transform::hasChanged,
               Says("set whenever the pose changes; scripts may clear it to notice the next change"));
    type.Method("SetParent", &Transform::SetParent, Defaults(true),
                Says("parent, worldPositionStays",
                     "moves the object under parent (nil: to the root); it keeps its world pose unless "
                     "worldPositionStays is false, and making an object its own ancestor is refused with a "
                     "log line; answers whether the parent changed"));
    type.Method("GetChild", &Transform::GetChild,
                Says("index", "the child at index, counting from 0, or nil past the end"));
    type.Method(
        "Find", &Transform::Find,
        Says("path", "the descendant at that \"/\" path of child names, inactive ones included, or nil"));
    type.Method("IsChildOf", &Transform::IsChildOf,
                Says("ancestor", "true when ancestor is this Transform or one above it"));
    type.Method("GetSiblingIndex", &Transform::GetSiblingIndex,
                Says("", "the object's place among its siblings, counting from 0"));
    type.Method("SetSiblingIndex", &Transform::SetSiblingIndex,
                Says("index", "moves the object to that place among its siblings, held within the list"));
    type.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling,
                Says("", "moves the object before its siblings (drawn first in UI)"));
    type.Method("SetAsLastSibling", &Transform::SetAsLastSibling,
                Says("", "moves the object after its siblings (drawn last, on top, in UI)"));
    type.Method("DetachChildren", &Transform::DetachChildren,
                Says("", "moves every child to the root, each keeping its world pose"));
    type.Method(
        "TransformPoint", &Transform::TransformPoint,
        Says(
            "point",
            "the point given in this object's space, in world space (position, rotation and scale applied)"));
    type.Method("WorldToLocalPoint", &Transform::WorldToLocalPoint,
                Says("point", "the world point in this object's space"));
    type.Method("TransformDirection", &Transform::TransformDirection,
                Says("direction",
                     "the direction turned from this object's space into the world's; scale is ignored"));
    type.Method("WorldToLocalDirection", &Transform::WorldToLocalDirection,
                Says("direction", "the world direction in this object's space; scale is ignored"));
    type.Method(
        "TransformVector", &Transform::TransformVector,
        Says("vector", "the vector from this object's space into the world's, rotation and scale applied"));
    type.Method("WorldToLocalVector", &Transform::WorldToLocalVector,
                Says("vector", "the world vector in this object's space, rotation and scale undone"));
    type.Method("Translate", &Transform::Translate, Defaults(Space::Self),
                Says("offset, relativeTo",
                     "moves the object by offset along its own axes, or the world's when relativeTo is 1 "
                     "(left out: its own)"));
    type.Method("Rotate", &Transform::Rotate, Defaults(Space::Self),
                Says("degrees, relativeTo",
                     "turns the object by those Euler angles about its own axes, or the world's when "
                     "relativeTo is 1 (left out: its own)"));
    type.Method(
        "RotateAround", &Transform::RotateAround,
        Says("point, axis, degrees",
             "turns the object by degrees about axis through the world point, moving and turning it"));
    type.Method("LookAt", &Transform::LookAt, Defaults(kUp),
                Says("target, up",
                     "turns the object so that +z faces the world point target, with up as near to up as it "
                     "can be (left out: the world's up); looking at its own position changes nothing"));
    type.Method("SetPositionAndRotation", &Transform::SetPositionAndRotation,
                Says("position, rotation", "sets the world position and rotation in one call"));
  }

 protected:
  // Heard by subclasses. The local pose of this transform was set (not through SetLocalPositionQuietly).
  virtual void OnLocalPoseSet() {}
  // The world pose of this transform changed: its own pose or an ancestor's. A subtree whose world pose is
  // stale already (nobody has read it since the last change) is not told again.
  virtual void OnWorldPoseChanged() {}
  // After SetParent has moved this transform under another parent (or to the root); the local pose holds
  // what SetParent worked out, and OnLocalPoseSet was not called for it.
  virtual void OnParentChanged(Transform* old_parent, bool world_position_stays) {
    (void)old_parent, (void)world_position_stays;
  }
  // A child was added, removed or moved to another place among its siblings.
  virtual void OnChildrenChanged() {}
  // After content or a copy has written the saved fields straight into the members.
  virtual void OnFieldsLoaded() { MarkChanged(); }

  const Vector3& rawLocalPosition() const { return local_position_; }
  // Sets the local position without the hook that a subclass would otherwise hear.
  void SetLocalPositionQuietly(const Vector3& position);

 private:
  friend class SceneObject;
  friend class World;
  friend class world::Internals;
  friend class TemplateCopier;

  void SetParentKeepingWorld(Transform* parent) { SetParent(parent, true); }
  void MarkChanged();
  void MarkSubtreeStale();
  void Attach(Transform* parent, int index);
  void Detach();

  Vector3 local_position_{0, 0, 0};
  Quaternion local_rotation_{1, 0, 0, 0};
  Vector3 local_scale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_{1};
  mutable bool world_stale_ = true;
  bool quiet_ = false;  // inside SetLocalPositionQuietly
  std::vector<Component*> pose_watchers_;
};

}  // namespace ormo::engine
