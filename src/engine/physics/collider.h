// Colliders: the shapes of scene objects in the collision world. A collider follows its transform (position,
// rotation and lossy scale) and its object's layer; it takes part while it is enabled on an active object.
// A trigger collider is met by queries that ask for triggers and tells its object, and the objects that
// touch it, when they start and stop touching (OnTriggerEnter, OnTriggerExit).
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/math/geometry.h"
#include "engine/physics/collision_world.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class Collider : public Component {
 public:
  bool isTrigger() const { return is_trigger_; }
  void SetTrigger(bool trigger);
  // The collider's box along the world axes; empty while it does not take part.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // Brings the body in line with the transform and layer; answers whether it moved. The physics system
  // calls this.
  bool Sync();
  BodyId body() const { return body_; }
  // The physics system's bookkeeping: its place among all colliders, and among those whose transform
  // moved since they were last brought up to date.
  int system_slot = -1;
  int moved_slot = -1;

  static void Describe(auto& type) {
    type.Named("Collider");
    type.Base(of<Component>);
    type.Saved("isTrigger", &Collider::is_trigger_,
               Says("whether the collider is a trigger, as content stores it"));
    type.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger,
                  Says("whether the collider is a trigger: it reports objects entering and leaving it "
                       "(OnTriggerEnter, OnTriggerExit) instead of blocking"));
  }

 protected:
  Collider() = default;
  virtual ColliderShape Shape() const = 0;
  // For the subclasses' setters: the body takes the new shape.
  void ShapeChanged();

  bool is_trigger_ = false;

 private:
  ColliderPose Pose() const;

  BodyId body_;
  Matrix4x4 synced_{0};
  int synced_layer_ = -1;
};

class BoxCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

  static void Describe(auto& type) {
    type.Named("BoxCollider");
    type.Base(of<Collider>);
    type.Saved("center", &BoxCollider::center_,
               Says("the box's middle in the object's space, as content stores it"));
    type.Saved("size", &BoxCollider::size_,
               Says("the box's full size in the object's space, as content stores it"));
    type.Property("center", &BoxCollider::center, &BoxCollider::SetCenter,
                  Says("the box's middle in the object's space"));
    type.Property("size", &BoxCollider::size, &BoxCollider::SetSize,
                  Says("the box's full size in the object's space, (1, 1, 1) unless set"));
  }

 protected:
  ColliderShape Shape() const override;

 private:
  Vector3 center_{0};
  Vector3 size_{1};
};

class SphereCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

  static void Describe(auto& type) {
    type.Named("SphereCollider");
    type.Base(of<Collider>);
    type.Saved("center", &SphereCollider::center_,
               Says("the sphere's middle in the object's space, as content stores it"));
    type.Saved("radius", &SphereCollider::radius_, Says("the sphere's radius, as content stores it"));
    type.Property("center", &SphereCollider::center, &SphereCollider::SetCenter,
                  Says("the sphere's middle in the object's space"));
    type.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius,
                  Says("the sphere's radius, 0.5 unless set"));
  }

 protected:
  ColliderShape Shape() const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }  // from end to end
  void SetHeight(float height);
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void SetDirection(int direction);

  static void Describe(auto& type) {
    type.Named("CapsuleCollider");
    type.Base(of<Collider>);
    type.Saved("center", &CapsuleCollider::center_,
               Says("the capsule's middle in the object's space, as content stores it"));
    type.Saved("radius", &CapsuleCollider::radius_, Says("the capsule's radius, as content stores it"));
    type.Saved("height", &CapsuleCollider::height_,
               Says("the capsule's length from end to end, as content stores it"));
    type.Saved("direction", &CapsuleCollider::direction_,
               Says("the axis the capsule lies along, as content stores it"));
    type.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter,
                  Says("the capsule's middle in the object's space"));
    type.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius,
                  Says("the capsule's radius, 0.5 unless set"));
    type.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight,
                  Says("the capsule's length from end to end, 2 unless set"));
    type.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection,
                  Says("the axis the capsule lies along: 0 x, 1 y (the default), 2 z"));
  }

 protected:
  ColliderShape Shape() const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// Triangles as a collider: level geometry. Its triangles come from content or from code.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
  // Throws Error for indices that do not make triangles of these vertices.
  void SetTriangles(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);

  static void Describe(auto& type) {
    type.Named("MeshCollider");
    type.Base(of<Collider>);
    type.Saved("vertices", &MeshCollider::vertices_,
               Says("the triangles' corner points in the object's space"));
    type.Saved("indices", &MeshCollider::indices_, Says("three indices into vertices per triangle"));
  }

  void Awake() override;

 protected:
  ColliderShape Shape() const override;

 private:
  std::vector<Vector3> vertices_;  // as loaded; Awake makes the mesh of them
  std::vector<std::uint32_t> indices_;
  std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace ormo::engine
