/*
 * Mirrors a scene object's shape, pose, layer and trigger flag in the physics world through a body
 * handle that is set only between OnEnable and OnDisable. Setters store their value first and pass
 * it on only while that handle is set, so changes made to a disabled collider wait in its fields
 * until OnEnable reads them. Transform and layer changes are not pushed: Sync finds them by
 * comparing the current values with the copies it took last.
 */
#include "engine/physics/collider.h"

#include "engine/object/object_key.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::engine {

void Collider::SetTrigger(bool trigger) {
  is_trigger_ = trigger;
  if (body_) Physics::world().SetTrigger(body_, trigger);
}

ColliderPose Collider::Pose() const {
  const Transform& t = transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

void Collider::OnEnable() {
  // Both copies are taken from the state the body is added with, so the first Sync finds nothing
  // to do unless something changed since.
  synced_ = transform().localToWorldMatrix();
  synced_layer_ = sceneObject().layer();
  body_ = Physics::world().Add(Shape(), Pose(), synced_layer_, is_trigger_,
                               static_cast<std::uintptr_t>(ObjectKey(id())));
  Physics::Register(*this);
}

void Collider::OnDisable() {
  Physics::Unregister(*this);
  Physics::world().Remove(body_);
  // An empty handle makes Sync, bounds() and the setters leave the world alone from here on.
  body_ = {};
}

bool Collider::Sync() {
  if (!body_) return false;
  bool moved = false;
  const Matrix4x4& now = transform().localToWorldMatrix();
  if (now != synced_) {
    synced_ = now;
    Physics::world().SetPose(body_, Pose());
    moved = true;
  }
  if (sceneObject().layer() != synced_layer_) {
    synced_layer_ = sceneObject().layer();
    Physics::world().SetLayer(body_, synced_layer_);
    moved = true;
  }
  return moved;
}

void Collider::ShapeChanged() {
  if (body_) Physics::world().SetShape(body_, Shape());
}

Bounds Collider::bounds() const {
  if (!body_) return {};
  const ColliderShape shape = Shape();
  Vector3 size{0};
  switch (shape.type) {
    case ColliderShapeType::Box:
      size = shape.size;
      break;
    case ColliderShapeType::Sphere:
      size = Vector3(2 * shape.radius);
      break;
    case ColliderShapeType::Capsule:
      size = Vector3(2 * shape.radius);
      // The height includes the round ends, so it cannot be less than the diameter: radius 0.5 and
      // height 2 along y give (1, 2, 1), while height 0.3 gives (1, 1, 1).
      size[std::clamp(shape.direction, 0, 2)] = std::max(shape.height, 2 * shape.radius);
      break;
    case ColliderShapeType::Mesh: {
      if (!shape.mesh || shape.mesh->vertices().empty()) return {};
      // The box starts at the first vertex rather than empty, so that the origin is not counted in
      // for a mesh that lies away from it.
      Bounds local = Bounds::MinMax(shape.mesh->vertices()[0], shape.mesh->vertices()[0]);
      for (const Vector3& v : shape.mesh->vertices()) local.Encapsulate(v);
      return local.Transformed(transform().localToWorldMatrix());
    }
  }
  return Bounds{shape.center, size}.Transformed(transform().localToWorldMatrix());
}

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}
ColliderShape BoxCollider::Shape() const {
  return {.type = ColliderShapeType::Box, .center = center_, .size = size_};
}

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
ColliderShape SphereCollider::Shape() const {
  return {.type = ColliderShapeType::Sphere, .center = center_, .radius = radius_};
}

void CapsuleCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int direction) {
  direction_ = std::clamp(direction, 0, 2);
  ShapeChanged();
}
ColliderShape CapsuleCollider::Shape() const {
  return {.type = ColliderShapeType::Capsule,
          .center = center_,
          .radius = radius_,
          .height = height_,
          .direction = direction_};
}

// The loaded triangles stay as they were, so that a copy of a woken collider gets them too.
void MeshCollider::Awake() {
  // Both lists are passed by value, which matters because SetMesh clears the members before it
  // fills them from the new mesh.
  if (!mesh_ && !indices_.empty()) SetTriangles(vertices_, indices_);
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  vertices_.clear();
  indices_.clear();
  if (mesh_) {
    vertices_.assign(mesh_->vertices().begin(), mesh_->vertices().end());
    indices_.assign(mesh_->indices().begin(), mesh_->indices().end());
  }
  ShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
  // The mesh's constructor checks the triangles and throws before SetMesh is entered, so bad ones
  // leave the current mesh in place.
  SetMesh(std::make_shared<CollisionMesh>(std::move(vertices), std::move(indices)));
}

ColliderShape MeshCollider::Shape() const { return {.type = ColliderShapeType::Mesh, .mesh = mesh_}; }

}  // namespace ormo::engine
