/*
 * Dresses a character on one base skeleton and hangs other objects on its nodes. The swap methods
 * do nothing until Init or LoadBaseBones has filled the part handles and the bone list. A swap
 * checks the new model, has CopySubPartBones translate its bones into base bones, and then gives
 * its mesh and materials to the renderer already on the character; the new model itself is not
 * attached. Mounting is separate and rests on a map from sub-part name to object, shared by the
 * mount, unmount and animator speed methods.
 */
#include "entity/avatar/entity_avatar.h"

#include <fmt/format.h>

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

void LogError(const std::string& text) { core::Logger::LogError(text, true, false); }

// Looks at direct children only, in two full passes, so the exact name wins over the lower-case
// one whatever their order: with children "body" and "Body", asking for "Body" gives the second.
engine::Transform* Child(const engine::Transform& parent, const std::string& name, const std::string& lower) {
  for (engine::Transform* child : parent.children())
    if (child->sceneObject().name() == name) return child;
  for (engine::Transform* child : parent.children())
    if (child->sceneObject().name() == lower) return child;
  return nullptr;
}

// Depth-first with the parent before its children, `node` itself included. The order matters when
// two bones share a name, since CopySubPartBones takes the first match.
void CollectBones(engine::Transform& node, std::vector<engine::Handle<engine::Transform>>& into) {
  into.emplace_back(&node);
  for (engine::Transform* child : node.children()) CollectBones(*child, into);
}

}  // namespace

EntityBehavior* EntityAvatar::owner() const { return m_EntityBehavior.get(); }
engine::Transform* EntityAvatar::BodyTransform() const { return m_BodyTransform.get(); }
engine::Transform* EntityAvatar::HairTransform() const { return m_HairTransform.get(); }

void EntityAvatar::Init(EntityBehavior* entity) {
  m_EntityBehavior = entity;
  LoadBaseBones();
}

void EntityAvatar::LoadBaseBones() {
  const engine::Transform& own = transform();
  m_BRootTransform = Child(own, B_ROOT_NAME, B_ROOT_NAME);
  m_BodyTransform = Child(own, BODY_NAME, BODY_NAME_LOWER);
  m_HairTransform = Child(own, HAIR_NAME, HAIR_NAME_LOWER);
  // Without a root the old bone list stays, but the empty root handle alone makes CanChangeBody
  // and CanChangeHair answer false.
  if (engine::Transform* root = m_BRootTransform.get()) {
    // A repeated load must start from an empty list, or CollectBones would append every bone
    // again.
    m_BaseBoneList.clear();
    CollectBones(*root, m_BaseBoneList);
  }
}

// Each part needs its own node plus the skeleton, so a model without hair can still change its
// body.
bool EntityAvatar::CanChangeBody() const {
  return m_BodyTransform && m_BRootTransform && !m_BaseBoneList.empty();
}
bool EntityAvatar::CanChangeHair() const {
  return m_HairTransform && m_BRootTransform && !m_BaseBoneList.empty();
}

engine::SkinnedMeshRenderer* EntityAvatar::PartRenderer(engine::Transform* part) const {
  return part ? part->sceneObject().GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
}

// Null input or an unready avatar fails quietly, while a model with a missing piece is logged.
// Every failure, including one inside ApplyPart, comes before the renderer is touched, so the
// current body stays as it was.
bool EntityAvatar::ChangeBody(engine::SceneObject* newBody) {
  if (!newBody || !CanChangeBody()) return false;
  engine::SkinnedMeshRenderer* destination = PartRenderer(m_BodyTransform.get());
  if (!destination) {
    LogError(fmt::format("[EntityAvatar](ChangeBody)Base Body SkinnedMeshrender not found:[{}]",
                         m_BodyTransform->sceneObject().name()));
    return false;
  }
  engine::Transform* part = Child(newBody->transform(), BODY_NAME, BODY_NAME_LOWER);
  if (!part) {
    LogError(fmt::format("[EntityAvatar](ChangeBody)Transform Body not found:[{}]", newBody->name()));
    return false;
  }
  const engine::SkinnedMeshRenderer* source = PartRenderer(part);
  if (!source) {
    LogError(
        fmt::format("[EntityAvatar](ChangeBody)New Body SkinnedMeshrender not found:[{}]", newBody->name()));
    return false;
  }
  if (!source->sharedMesh()) {
    LogError(fmt::format("[EntityAvatar](ChangeBody)New Body Mesh null:[{}]", newBody->name()));
    return false;
  }
  // The born material is filed under the lower-case name however the node was spelled, so
  // successive bodies share one key.
  return ApplyPart(newBody, *destination, *source, BODY_NAME_LOWER);
}

// Follows the same steps as ChangeBody, on the hair node and under the "hair" key.
bool EntityAvatar::ChangeHair(engine::SceneObject* newHair) {
  if (!newHair || !CanChangeHair()) return false;
  engine::SkinnedMeshRenderer* destination = PartRenderer(m_HairTransform.get());
  if (!destination) {
    LogError(fmt::format("[EntityAvatar](ChangeHair)Base Hair SkinnedMeshRenderer not found:[{}]",
                         m_EntityBehavior ? m_EntityBehavior->GetAvatarName() : std::string()));
    return false;
  }
  engine::Transform* part = Child(newHair->transform(), HAIR_NAME, HAIR_NAME_LOWER);
  if (!part) {
    LogError(fmt::format("[EntityAvatar](ChangeHair)Transform Hair not found:[{}]", newHair->name()));
    return false;
  }
  const engine::SkinnedMeshRenderer* source = PartRenderer(part);
  if (!source) {
    LogError(fmt::format("[EntityAvatar](ChangeHair)New Hair SkinnedMeshRenderer not found:[{}]",
                         part->sceneObject().name()));
    return false;
  }
  if (!source->sharedMesh()) {
    LogError(
        fmt::format("[EntityAvatar](ChangeHair)New Hair Mesh not found:[{}]", part->sceneObject().name()));
    return false;
  }
  return ApplyPart(newHair, *destination, *source, HAIR_NAME_LOWER);
}

bool EntityAvatar::ApplyPart(engine::SceneObject* newObject, engine::SkinnedMeshRenderer& destination,
                             const engine::SkinnedMeshRenderer& source, const std::string& cacheName) {
  // The bones go first because this is the only step that can fail; mesh and materials change only
  // once it has succeeded. The owner is told last, when the renderer already carries the new
  // materials.
  if (!CopySubPartBones(newObject, destination, source)) return false;
  destination.SetSharedMesh(source.sharedMesh());
  destination.SetSharedMaterials(source.sharedMaterials());
  if (EntityBehavior* entity = m_EntityBehavior.get()) entity->CacheBornMaterial(cacheName, &destination);
  return true;
}

bool EntityAvatar::CopySubPartBones(engine::SceneObject* newObject, engine::SkinnedMeshRenderer& destination,
                                    const engine::SkinnedMeshRenderer& source) {
  const std::string& key = newObject->name();
  const engine::Mesh* mesh = source.sharedMesh();
  // A hit needs both name and mesh, and does not move the entry. Eviction therefore goes by the
  // age of the map, not its last use: after A, B, C, D, using A again and then adding E still
  // drops A.
  for (const CachedCopyBones& cached : m_CachedCopyBonesQueue)
    if (cached.name == key && cached.mesh == mesh) {
      std::vector<engine::Transform*> bones(cached.bones.size());
      for (std::size_t i = 0; i < bones.size(); ++i) bones[i] = cached.bones[i].get();
      destination.SetBones(bones);
      return true;
    }

  const auto& wanted = source.boneHandles();
  // A skinned mesh refers to its bones by index, so the result keeps the source's length and
  // order. Source bones Hips, Spine, Tail on a base lacking Tail give Hips, Spine, null.
  CachedCopyBones record{key, mesh, std::vector<engine::Handle<engine::Transform>>(wanted.size())};
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const engine::Transform* bone = wanted[i].get();
    // A null source bone has no name to match, so the whole swap is refused and nothing is cached.
    if (!bone) {
      LogError(fmt::format("[EntityAvatar](CopySubPartBones)srcBone transform null:[{}]", key));
      return false;
    }
    const std::string& name = bone->sceneObject().name();
    for (const auto& base : m_BaseBoneList)
      if (base && base->sceneObject().name() == name) {
        record.bones[i] = base;
        break;
      }
    // A bone the base lacks is only logged; its slot stays null and the swap goes on.
    if (!record.bones[i])
      LogError(
          fmt::format("[EntityAvatar](CopySubPartBones)copy target:[{}]'s bone:[{}] failed, base model need "
                      "all bones",
                      key, name));
  }
  // The pointers are taken out before `record` is moved into the queue.
  std::vector<engine::Transform*> bones(record.bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) bones[i] = record.bones[i].get();
  m_CachedCopyBonesQueue.push_back(std::move(record));
  if (m_CachedCopyBonesQueue.size() > MAX_CACHED_COPY_BONES_COUNT) m_CachedCopyBonesQueue.pop_front();
  destination.SetBones(bones);
  return true;
}

bool EntityAvatar::MountSubPart(const std::string& subPartName, const std::string& mountPoint,
                                engine::SceneObject* subPart, bool cacheBornMaterial) {
  // All three conditions are tested before anything changes, so a bad mount point leaves the
  // earlier sub-part in place.
  engine::Transform* node = core::CommonTool::FindChildNode(&transform(), mountPoint);
  if (!node || !subPart || subPart->destroyed()) return false;
  // A second mount under a name lets the earlier object go, whole, to the scene's root.
  if (auto earlier = m_MountedSubPart.find(subPartName); earlier != m_MountedSubPart.end()) {
    // Remounting the same object under its name skips the trip to the root; the SetParent below
    // moves it directly.
    if (engine::SceneObject* previous = earlier->second.get(); previous && previous != subPart)
      previous->transform().SetParent(nullptr, true);
    m_MountedSubPart.erase(earlier);
  }
  if (!subPart->activeInHierarchy()) subPart->SetActive(true);
  engine::Transform& placed = subPart->transform();
  if (!placed.SetParent(node, false)) return false;
  // Cleared after parenting, because these values are relative to the new parent: the sub-part
  // sits exactly on the node, whatever pose it had before.
  placed.SetLocalPosition(Vector3(0));
  placed.SetLocalRotation(Quaternion(1, 0, 0, 0));
  placed.SetLocalScale(Vector3(1));
  // Recorded only once parenting has succeeded, so a refused SetParent leaves no entry under this
  // name.
  m_MountedSubPart[subPartName] = subPart;
  // Only a skinned renderer on the sub-part's own object counts. The key is the sub-part name,
  // which UnmountSubPart uses to take the entry back.
  if (cacheBornMaterial)
    if (auto* renderer = subPart->GetComponent<engine::SkinnedMeshRenderer>())
      if (EntityBehavior* entity = m_EntityBehavior.get()) entity->CacheBornMaterial(subPartName, renderer);
  return true;
}

// Null means an unknown name or an object that is already gone; in the second case the entry is
// still erased and the material still uncached. A living object is returned at the scene's root,
// not destroyed.
engine::SceneObject* EntityAvatar::UnmountSubPart(const std::string& subPartName, bool cacheBornMaterial) {
  auto found = m_MountedSubPart.find(subPartName);
  if (found == m_MountedSubPart.end()) return nullptr;
  engine::SceneObject* object = found->second.get();
  if (object) object->transform().SetParent(nullptr, true);
  m_MountedSubPart.erase(found);
  if (cacheBornMaterial)
    if (EntityBehavior* entity = m_EntityBehavior.get()) entity->UnCacheBornMaterial(subPartName);
  return object;
}

// Builds a fresh map on each call. Entries whose object is gone are left out here but stay in
// m_MountedSubPart until their name is mounted or unmounted again.
std::map<std::string, engine::SceneObject*> EntityAvatar::MountedSubPart() const {
  std::map<std::string, engine::SceneObject*> mounted;
  for (const auto& [name, object] : m_MountedSubPart)
    if (object) mounted.emplace(name, object.get());
  return mounted;
}

// Reaches the sub-parts mounted at this moment, and only an animator on the sub-part's own object.
// One mounted later keeps its own speed.
void EntityAvatar::SetSubPartAnimatorSpeed(float speed) {
  for (const auto& [name, object] : m_MountedSubPart)
    if (engine::SceneObject* part = object.get())
      if (auto* animator = part->GetComponent<engine::Animator>()) animator->SetSpeed(speed);
}

void EntityAvatar::FreezeAllSubPartAnimator() { SetSubPartAnimatorSpeed(0); }
// Sets a fixed speed of 1; no earlier speed is remembered.
void EntityAvatar::UnFreezeAllSubPartAnimator() { SetSubPartAnimatorSpeed(1); }

}  // namespace ormo::entity
