// EntityAvatar: assembles the character. It knows the skeleton root "B_Root" and the two swappable skinned
// parts "Body" and "Hair", swaps their meshes for other models' by remapping bones by name, and mounts
// other scene objects (weapons, riders, effects) at named nodes as sub-parts.
//
// The bone maps of the four latest swaps are kept, keyed by the source object's name and mesh, so that
// switching between a few outfits costs one lookup. Sub-parts are held weakly. Main thread only.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::engine {
class Mesh;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace ormo::engine

namespace ormo::entity {

class EntityBehavior;

struct CachedCopyBones {
  std::string name;                    // the name of the object whose part was taken
  const engine::Mesh* mesh = nullptr;  // and its mesh, so that a namesake model gets its own map
  std::vector<engine::Handle<engine::Transform>> bones;
};

class EntityAvatar final : public engine::Component {
 public:
  static inline const std::string B_ROOT_NAME = "B_Root";
  static inline const std::string BODY_NAME = "Body";
  static inline const std::string BODY_NAME_LOWER = "body";
  static inline const std::string HAIR_NAME = "Hair";
  static inline const std::string HAIR_NAME_LOWER = "hair";
  static constexpr std::size_t MAX_CACHED_COPY_BONES_COUNT = 4;

  void Init(EntityBehavior* entity);
  EntityBehavior* owner() const;
  void LoadBaseBones();
  bool CanChangeBody() const;
  bool CanChangeHair() const;
  bool ChangeBody(engine::SceneObject* newBody);
  bool ChangeHair(engine::SceneObject* newHair);
  bool MountSubPart(const std::string& subPartName, const std::string& mountPoint,
                    engine::SceneObject* subPart, bool cacheBornMaterial);
  engine::SceneObject* UnmountSubPart(const std::string& subPartName, bool cacheBornMaterial);
  void FreezeAllSubPartAnimator();
  void UnFreezeAllSubPartAnimator();

  engine::Transform* BodyTransform() const;
  engine::Transform* HairTransform() const;
  // The mounted sub-parts that still exist.
  std::map<std::string, engine::SceneObject*> MountedSubPart() const;
  std::size_t cachedBoneMaps() const { return m_CachedCopyBonesQueue.size(); }

  static void Describe(auto& type) {
    type.Named("EntityAvatar");
    type.Base(engine::of<engine::Component>);
  }

 private:
  engine::SkinnedMeshRenderer* PartRenderer(engine::Transform* part) const;
  bool ApplyPart(engine::SceneObject* newObject, engine::SkinnedMeshRenderer& destination,
                 const engine::SkinnedMeshRenderer& source, const std::string& cacheName);
  bool CopySubPartBones(engine::SceneObject* newObject, engine::SkinnedMeshRenderer& destination,
                        const engine::SkinnedMeshRenderer& source);
  void SetSubPartAnimatorSpeed(float speed);

  engine::Handle<EntityBehavior> m_EntityBehavior;
  engine::Handle<engine::Transform> m_BRootTransform;
  engine::Handle<engine::Transform> m_BodyTransform;
  engine::Handle<engine::Transform> m_HairTransform;
  std::vector<engine::Handle<engine::Transform>> m_BaseBoneList;
  std::map<std::string, engine::Handle<engine::SceneObject>> m_MountedSubPart;
  std::deque<CachedCopyBones> m_CachedCopyBonesQueue;
};

}  // namespace ormo::entity
