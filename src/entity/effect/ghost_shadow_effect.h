// GhostShadowEffect: after-images of an entity. Started on a target, it bakes the target's body, hair and
// weapons into still meshes every `interval` seconds, `count` times, and draws each ghost for `fadeOutTime`
// seconds with its material, fading the fresnel strength and alpha through one shared property block.
// Ghosts are drawn directly each frame, without scene objects, at most four alive; the component disables
// itself when the last one has faded, and disabling throws every ghost and cache away.
//
// Parts cached at the start may be destroyed before a ghost is baked (the entity gone, its avatar changed):
// those are left out. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/object/handle.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::entity {

struct MeshInfo {
  engine::AssetRef<engine::Mesh> mesh;
  Matrix4x4 matrix{1};        // world
  bool isSharedMesh = false;  // a weapon's own mesh, not destroyed with the ghost
};

struct GhostShadowObj {
  std::vector<MeshInfo> meshInfoList;
  float remainingTime = 0;  // seconds
};

class GhostShadowEffect final : public engine::Component {
 public:
  static constexpr int MAX_GHOST_COUNT = 4;

  engine::AssetRef<engine::Material> ghostMaterial;
  int count = 1;
  float interval = 0;     // seconds between ghosts
  float fadeOutTime = 0;  // seconds a ghost lives

  void StartEffect(engine::SceneObject* target, engine::Transform* body, engine::Transform* hair,
                   const std::map<std::string, engine::SceneObject*>& subParts);

  int liveGhosts() const { return static_cast<int>(m_GhostShadowList.size()); }
  int createdCount() const { return m_CreatedCount; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("GhostShadowEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("ghostMaterial", &GhostShadowEffect::ghostMaterial,
               engine::Says("the material of the after-images"));
    type.Saved("count", &GhostShadowEffect::count, engine::Says("how many after-images to make"));
    type.Saved("interval", &GhostShadowEffect::interval, engine::Says("seconds between after-images"));
    type.Saved("fadeOutTime", &GhostShadowEffect::fadeOutTime, engine::Says("seconds an after-image lives"));
  }

 private:
  void CreateGhost();
  void DrawGhosts(float deltaTime);
  void DropGhost(GhostShadowObj& ghost);

  std::vector<GhostShadowObj> m_GhostShadowList;
  std::vector<GhostShadowObj> spare_;  // emptied ghosts, reused
  std::vector<engine::AssetRef<engine::Mesh>>
      spare_meshes_;  // baked meshes of faded ghosts, baked into again
  bool m_Inited = false;
  float m_NextCreateTime = 0;
  int m_CreatedCount = 0;
  float m_OriginFresnelColorStrength = 0;
  float m_OriginAlpha = 0;
  std::vector<engine::Handle<engine::SkinnedMeshRenderer>> m_SkinnedRenderers;
  std::vector<engine::Handle<engine::MeshFilter>> m_WeaponMeshes;
  engine::Handle<engine::SceneObject> m_Target;
};

}  // namespace ormo::entity
