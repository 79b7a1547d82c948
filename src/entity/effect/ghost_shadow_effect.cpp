/*
 * Bakes still copies of a target's skinned parts at intervals, adds its weapon meshes as they are,
 * and draws each set with falling strength until its time runs out. Enabling prepares the material
 * and resets the count; StartEffect collects the renderers and sets m_Inited, without which Update
 * does nothing. Baked meshes of faded ghosts go to a spare list that later bakes draw from, and
 * disabling unloads that list. The property block and the layer number are shared by all
 * instances.
 */
#include "entity/effect/ghost_shadow_effect.h"

#include "core/logger.h"
#include "core/world/layer_mask.h"
#include "engine/base/global.h"
#include "engine/describe/describe.h"
#include "engine/render/graphics.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

// Named by content only.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<GhostShadowEffect>()), true);

struct Shared {
  int fresnel = engine::PropertyId("_FresnelColorStrength");
  int alpha = engine::PropertyId("_Alpha");
  int default_layer = -1;
  bool ready = false;
  engine::MaterialPropertyBlock block;
};

Global<Shared> shared;

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void GhostShadowEffect::OnEnable() {
  (void)kRegistered;
  Shared& s = *shared;
  if (!s.ready) {
    s.ready = true;
    s.default_layer = core::LayerMask::LayerNumber("Default");
  }
  engine::Material* material = ghostMaterial.get();
  if (!material) {
    core::Logger::LogError(
        fmt::format("[GhostShadowEffect] ghost material is missing:[{}]", sceneObject().name()), true, false);
    SetEnabled(false);
    return;
  }
  material->SetShaderPassEnabled("ForwardBase", false);
  material->SetShaderPassEnabled("Always", true);
  // StartEffect has to come after enabling, since clearing the flag here undoes an earlier start.
  m_Inited = false;
  m_CreatedCount = 0;
}

void GhostShadowEffect::StartEffect(engine::SceneObject* target, engine::Transform* body,
                                    engine::Transform* hair,
                                    const std::map<std::string, engine::SceneObject*>& subParts) {
  m_Target = target;
  engine::Material* material = ghostMaterial.get();
  if (!material || !target) {
    core::Logger::LogError(
        !material ? fmt::format("[GhostShadowEffect](Init) ghostMaterial is null:[{}]", sceneObject().name())
                  : std::string("[GhostShadowEffect](Init) target is null"),
        true, false);
    SetEnabled(false);
    return;
  }
  // A repeated start replaces the cached parts but leaves living ghosts and m_CreatedCount alone.
  m_SkinnedRenderers.clear();
  m_WeaponMeshes.clear();
  for (engine::Transform* part : {body, hair}) {
    // A missing body or hair is skipped silently; one that is there without a skinned renderer is
    // logged and left out.
    if (!part) continue;
    if (auto* skin = part->GetComponent<engine::SkinnedMeshRenderer>())
      m_SkinnedRenderers.emplace_back(skin);
    else
      core::Logger::LogError(fmt::format("[GhostShadowEffect](Init) {} has no skinned renderer on {}",
                                         target->name(), part->sceneObject().name()),
                             true, false);
  }
  for (const auto& [key, model] : subParts) {
    // The key's prefix picks the weapons: "WeaponLeft" would be taken, "Wing" would not.
    if (!key.starts_with("Weapon") || !model) continue;
    if (auto* holder = model->GetComponentInChildren<engine::MeshFilter>(true))
      m_WeaponMeshes.emplace_back(holder);
    else
      core::Logger::LogError(fmt::format("[GhostShadowEffect](Init) {} has no mesh on its weapon {}",
                                         target->name(), model->name()),
                             true, false);
  }
  // These are the full-strength values that DrawGhosts fades down from.
  m_OriginFresnelColorStrength = material->GetFloat("_FresnelColorStrength");
  m_OriginAlpha = material->GetFloat("_Alpha");
  // Due at once, so the first ghost does not wait for an interval.
  m_NextCreateTime = Now();
  m_Inited = true;
}

void GhostShadowEffect::Update() {
  if (!m_Inited) return;
  // At most one ghost is made per frame, even with an interval of 0. With an interval of 0.1 and a
  // fade of 1 second, four ghosts are soon alive and the fifth waits until the first has faded.
  if (m_CreatedCount < count && liveGhosts() < MAX_GHOST_COUNT && Now() >= m_NextCreateTime) CreateGhost();
  DrawGhosts(engine::Time::deltaTime());
  // Comes last because disabling empties the lists used above. A count of 0 ends here on the first
  // update after the start.
  if (m_CreatedCount >= count && m_GhostShadowList.empty()) SetEnabled(false);
}

void GhostShadowEffect::CreateGhost() {
  GhostShadowObj ghost;
  if (!spare_.empty()) {
    ghost = std::move(spare_.back());
    spare_.pop_back();
  }
  ghost.meshInfoList.clear();
  for (const auto& handle : m_SkinnedRenderers) {
    engine::SkinnedMeshRenderer* skin = handle.get();
    if (!skin) continue;  // the entity or its avatar changed since the start
    engine::AssetRef<engine::Mesh> baked;
    // Spare meshes that are no longer there are thrown away until a usable one turns up; only when
    // none is left is a new one made.
    while (!baked && !spare_meshes_.empty()) {
      baked = std::move(spare_meshes_.back());
      spare_meshes_.pop_back();
    }
    if (!baked) baked = engine::Asset::Make<engine::Mesh>("ghost");
    skin->BakeMesh(*baked);
    const engine::Transform& placed = skin->transform();
    ghost.meshInfoList.push_back(
        {std::move(baked), TRS(placed.position(), placed.rotation(), Vector3(1)), false});
  }
  for (const auto& handle : m_WeaponMeshes) {
    engine::MeshFilter* holder = handle.get();
    if (!holder || !holder->sharedMesh()) continue;
    // The weapon's own mesh is marked as shared, which keeps it off the spare list; there it would
    // be baked over or unloaded.
    ghost.meshInfoList.push_back({holder->sharedMesh(), holder->transform().localToWorldMatrix(), true});
  }
  ghost.remainingTime = fadeOutTime;
  m_GhostShadowList.push_back(std::move(ghost));
  ++m_CreatedCount;
  // Counted from now and not from the planned time, so a late ghost delays the ones after it.
  m_NextCreateTime = Now() + interval;
}

void GhostShadowEffect::DrawGhosts(float deltaTime) {
  Shared& s = *shared;
  engine::Material* material = ghostMaterial.get();
  // The index advances only past a ghost that stays; erasing one moves the next into its place.
  for (std::size_t i = 0; i < m_GhostShadowList.size();) {
    GhostShadowObj& ghost = m_GhostShadowList[i];
    ghost.remainingTime -= deltaTime;
    // A fade of no length is over at once.
    const float left = fadeOutTime > 0 ? Clamp01(ghost.remainingTime / fadeOutTime) : 0;
    // With a fade of 2 seconds and 0.5 left, both values are at a quarter of their originals.
    s.block.SetFloat(s.fresnel, Lerp(0.0f, m_OriginFresnelColorStrength, left));
    s.block.SetFloat(s.alpha, Lerp(0.0f, m_OriginAlpha, left));
    // Without a material the ghosts still age and are removed, so the component can still finish.
    if (material)
      for (const MeshInfo& info : ghost.meshInfoList)
        engine::Graphics::DrawMesh(info.mesh.get(), info.matrix, material, s.default_layer, nullptr, 0,
                                   &s.block, false, false);
    if (ghost.remainingTime <= 0) {
      DropGhost(ghost);
      spare_.push_back(std::move(ghost));
      m_GhostShadowList.erase(m_GhostShadowList.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void GhostShadowEffect::DropGhost(GhostShadowObj& ghost) {
  for (MeshInfo& info : ghost.meshInfoList)
    if (!info.isSharedMesh && info.mesh) spare_meshes_.push_back(info.mesh);
  ghost.meshInfoList.clear();
}

void GhostShadowEffect::OnDisable() {
  // Living ghosts are dropped first, so that their baked meshes are on the spare list when it is
  // unloaded below.
  for (GhostShadowObj& ghost : m_GhostShadowList) DropGhost(ghost);
  m_GhostShadowList.clear();
  spare_.clear();
  for (const auto& mesh : spare_meshes_) engine::Asset::Unload(mesh.get());
  spare_meshes_.clear();
  m_SkinnedRenderers.clear();
  m_WeaponMeshes.clear();
  m_Target = nullptr;
  m_Inited = false;
}

}  // namespace ormo::entity
