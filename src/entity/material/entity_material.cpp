/*
 * Swaps the materials of an entity's skinned renderers for effect materials and later puts the
 * recorded ones back. Caching records each qualifying renderer's materials and fills a property
 * block per slot; an effect then walks those slots, copies what its shader needs into the block
 * and replaces the material. Timed effects set a timer or a stage and wake the component, and
 * Update steps them until none is running. Default materials, completion callbacks and the scratch
 * block and list are shared between entities, so one use of the scratch must end before another
 * begins. ResetToBornMaterials ends all effects at once.
 */
#include "entity/material/entity_material.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/logger.h"
#include "engine/assets/material.h"
#include "engine/base/global.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/text/ascii.h"
#include "engine/time/time.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

// Property names, as the character shaders read them; resolved to ids once.
struct Names {
  // These strings serve for reading from materials and for switching keywords; writes to property
  // blocks take the integers in Ids.
  const std::string mainTex = "_MainTex", normalMap = "_NormalMap", metallic = "_Metallic";
  const std::string colorR = "_ColorR", colorG = "_ColorG", colorB = "_ColorB";
  const std::string specular = "_SpecularFactor", smoothness = "_Smoothness", emission = "_EmissionFactor";
  const std::string useNormalMap = "_UseNormalMap", envReflect = "_EnvReflect", envCube = "_EnvCube";
  const std::string reflectColor = "_ReflectColor", reflectStrength = "_ReflectStrength";
  const std::string envReflectKeyword = "_ENVREFLECT_ON";
};

// Each id is looked up when the MaterialStatics object that holds it is built, so the writes made
// every frame pass integers, not strings.
struct Ids {
  int mainTex = engine::PropertyId("_MainTex"), normalMap = engine::PropertyId("_NormalMap"),
      metallic = engine::PropertyId("_Metallic");
  int colorR = engine::PropertyId("_ColorR"), colorG = engine::PropertyId("_ColorG"),
      colorB = engine::PropertyId("_ColorB");
  int specular = engine::PropertyId("_SpecularFactor"), smoothness = engine::PropertyId("_Smoothness"),
      emission = engine::PropertyId("_EmissionFactor");
  int mainTexStrength = engine::PropertyId("_MainTexStrength"),
      fresnelStrength = engine::PropertyId("_FresnelStrength"),
      fresnelColorStrength = engine::PropertyId("_FresnelColorStrength"),
      alpha = engine::PropertyId("_Alpha"), outlineColor = engine::PropertyId("_OutlineColor");
  int dissolveAmount = engine::PropertyId("_DissolveAmount"),
      dissolveColor = engine::PropertyId("_DissolveColor"),
      dissolveColorAmount = engine::PropertyId("_DissolveColorAmount"),
      dissolveColorStrength = engine::PropertyId("_DissolveColorStrength");
  int envCube = engine::PropertyId("_EnvCube"), reflectColor = engine::PropertyId("_ReflectColor"),
      reflectStrength = engine::PropertyId("_ReflectStrength");
};

const Names kNames;

// Shared by every entity: the completion callbacks, the default materials, and the scratch block and list
// that each call uses and leaves.
struct MaterialStatics {
  Ids ids;
  UidCallback hurtCompleted, dissolveCompleted, hidingCompleted, flashCompleted;
  engine::AssetRef<engine::Material> hurt, dissolve, frost, fixedLighting, fixedLightingNormalMap, hiding,
      hidingNormalMap, flash;
  engine::MaterialPropertyBlock block;
  std::vector<engine::Material*> list;
};

Global<MaterialStatics> statics;

const Ids& Id() { return statics->ids; }

// The shader object's own name wins; shader_name is used while there is no such object, so a
// material can be classified without it.
const std::string& ShaderName(const engine::Material& material) {
  return material.shader ? material.shader->name() : material.shader_name;
}

bool HasShader(const engine::Material& material) { return material.shader || !material.shader_name.empty(); }

// The caller's material wins over the shared default. The result is null when both are missing,
// and callers must expect that.
engine::Material* Or(engine::Material* given, const engine::AssetRef<engine::Material>& fallback) {
  return given ? given : fallback.get();
}

void LogError(const std::string& text) { core::Logger::LogError(text, true, false); }

}  // namespace

// Goes by the shader name alone. Other takes in null materials, those without a shader and those
// with an unlisted one; caching leaves such slots unchangeable, so the effect walks pass them by.
// The fixed-lighting shader counts as Opaque, not OpaqueLit.
EntityMaterial::SlotKind EntityMaterial::KindOf(const engine::Material* material) {
  if (!material || !HasShader(*material)) return SlotKind::Other;
  const std::string& name = ShaderName(*material);
  if (name == SHADER_NAME_CHARACTER_LIGHTING) return SlotKind::OpaqueLit;
  if (name == SHADER_NAME_CHARACTER || name == SHADER_NAME_CHARACTER_FIXED_LIGHTING) return SlotKind::Opaque;
  if (name == SHADER_NAME_CHARACTER_TRANSPARENT) return SlotKind::Transparent;
  if (name == SHADER_NAME_CHARACTER_CUTOFF) return SlotKind::CutOff;
  return SlotKind::Other;
}

EntityBehavior* EntityMaterial::owner() const { return m_EntityBehavior.get(); }

// The uid given to the completion callbacks; 0 once the owning entity is gone.
double EntityMaterial::Uid() const { return m_EntityBehavior ? m_EntityBehavior->Uid : 0; }

// Reads the slot's block, lets `edit` change it and writes it back, so values set earlier on the
// slot survive. Without the read, the shared block would carry over what the last edited slot left
// in it. For the same reason `edit` must not call EditBlock itself or keep the reference.
template <class Edit>
void EntityMaterial::EditBlock(engine::Renderer& renderer, int slot, Edit&& edit) {
  engine::MaterialPropertyBlock& block = statics->block;
  renderer.GetPropertyBlock(block, slot);
  edit(block);
  renderer.SetPropertyBlock(block, slot);
}

// --- caching ---

void EntityMaterial::Init(EntityBehavior* entity) {
  m_EntityBehavior = entity;
  (void)*statics;
  // Entries are keyed by the name of the renderer's object, so two qualifying renderers with the
  // same name share one entry and the later one is kept.
  for (engine::SkinnedMeshRenderer* renderer :
       sceneObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>())
    CacheBornMaterial(renderer->sceneObject().name(), renderer);
}

// Takes the materials worn now as the ones to restore, so it has to run before an effect has
// replaced them. A first pass decides whether the renderer is worth caching, a second one fills
// the property blocks.
void EntityMaterial::CacheBornMaterial(const std::string& name, engine::SkinnedMeshRenderer* renderer) {
  if (!renderer) return;
  const std::string owner_name = sceneObject().name();
  const std::string renderer_name = renderer->sceneObject().name();
  const std::vector<engine::Material*> materials = renderer->sharedMaterials();
  bool qualifies = false;
  for (const engine::Material* material : materials) {
    if (!material) {
      LogError(fmt::format("[EntityMaterial](CheckNeedCacheBornMaterial) sceneObject:{}-{} material missing",
                           owner_name, renderer_name));
    } else if (!HasShader(*material)) {
      LogError(fmt::format(
          "[EntityMaterial](CheckNeedCacheBornMaterial) sceneObject:{}-{} material shader missing",
          owner_name, renderer_name));
    } else if (KindOf(material) != SlotKind::Other) {
      // One recognised slot is enough. The whole list is then recorded, so that slot numbers in
      // the entry match those of the renderer.
      qualifies = true;
    }
  }
  if (!qualifies) return;

  // Keys are lower case here and in UnCacheBornMaterial, so "Body" and "BODY" reach the same
  // entry. Caching again under a used name overwrites it.
  BornMaterialInfo& info = m_BornMaterialDict[engine::AsciiLower(name)];
  info.skinnedMeshRenderer = renderer;
  info.materials.assign(materials.begin(), materials.end());
  // Each slot starts closed to effects and is opened once its block has been filled. Slots of kind
  // Other, and those left by a `continue` below, stay closed.
  info.canChangeMaterial.assign(materials.size(), false);
  const Ids& id = Id();
  for (std::size_t slot = 0; slot < materials.size(); ++slot) {
    engine::Material* material = materials[slot];
    if (!material) {
      LogError(fmt::format("[EntityMaterial](InitMaterialPropertyBlock) sceneObject:{}-{} material missing",
                           owner_name, renderer_name));
      continue;
    }
    if (!HasShader(*material)) {
      LogError(
          fmt::format("[EntityMaterial](InitMaterialPropertyBlock) sceneObject:{}-{} material shader missing",
                      owner_name, renderer_name));
      continue;
    }
    const SlotKind kind = KindOf(material);
    if (kind == SlotKind::Opaque || kind == SlotKind::OpaqueLit) {
      // The look is copied into the block because an effect replaces the material while the block
      // stays on the renderer. ChangeColor later overwrites the same three colours.
      EditBlock(*renderer, int(slot), [&](engine::MaterialPropertyBlock& block) {
        block.SetColor(id.colorR, material->GetColor(kNames.colorR));
        block.SetColor(id.colorG, material->GetColor(kNames.colorG));
        block.SetColor(id.colorB, material->GetColor(kNames.colorB));
        if (engine::Texture* texture = material->GetTexture(kNames.mainTex))
          block.SetTexture(id.mainTex, texture);
        // A plain Opaque slot is finished here; the maps and factors below are read for lit
        // materials only.
        if (kind != SlotKind::OpaqueLit) return;
        if (engine::Texture* normal = material->GetTexture(kNames.normalMap))
          block.SetTexture(id.normalMap, normal);
        if (engine::Texture* metal = material->GetTexture(kNames.metallic))
          block.SetTexture(id.metallic, metal);
        block.SetFloat(id.specular, material->GetFloat(kNames.specular));
        block.SetFloat(id.smoothness, material->GetFloat(kNames.smoothness));
        block.SetFloat(id.emission, material->GetFloat(kNames.emission));
      });
      info.canChangeMaterial[slot] = true;
    } else if (kind == SlotKind::Transparent || kind == SlotKind::CutOff) {
      engine::Texture* texture = material->GetTexture(kNames.mainTex);
      // Without a main texture there is nothing to carry over to an effect material, so the slot
      // stays closed and keeps its own.
      if (!texture) {
        LogError(fmt::format(
            "[EntityMaterial](InitMaterialPropertyBlock) sceneObject:{}-{} material mainTex missing",
            owner_name, renderer_name));
        continue;
      }
      EditBlock(*renderer, int(slot),
                [&](engine::MaterialPropertyBlock& block) { block.SetTexture(id.mainTex, texture); });
      info.canChangeMaterial[slot] = true;
    }
  }
}

// Only forgets the entry. An effect material the renderer wears at that moment stays on, because
// the reset restores cached renderers only.
void EntityMaterial::UnCacheBornMaterial(const std::string& name) {
  m_BornMaterialDict.erase(engine::AsciiLower(name));
}

// --- walking the slots ---

template <class Change>
void EntityMaterial::ForEachSelectedSlot(const SlotWalk& walk, Change&& change) {
  // Loads a renderer's current materials into the shared list, lets `change` replace entries
  // through the reference, and sets the list back once per renderer. `change` receives the
  // material worn now but the kind of the recorded one. As the list is shared, `change` must not
  // start another walk or a reset.
  std::vector<engine::Material*>& list = statics->list;
  for (auto& [name, info] : m_BornMaterialDict) {
    engine::SkinnedMeshRenderer* renderer = info.skinnedMeshRenderer.get();
    if (!renderer) continue;
    renderer->GetSharedMaterials(list);
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
      // Slots past the recorded count have no flag and are let through; their kind is then judged
      // from the material they wear now.
      if (slot < info.canChangeMaterial.size() && !info.canChangeMaterial[slot]) continue;
      engine::Material*& current = list[slot];
      if (!current || !HasShader(*current)) {
        if (walk.logMissing)
          core::Logger::LogSys(
              current ? "[EntityMaterial]   material.shader is Null" : "[EntityMaterial]   material is Null",
              false);
        continue;
      }
      const SlotKind born =
          slot < info.materials.size() ? KindOf(info.materials[slot].get()) : KindOf(current);
      // Selection goes by the recorded kind, so a slot that already wears an effect material is
      // still treated as the transparent or cut-off slot it was.
      if (walk.skipTransparent && born == SlotKind::Transparent) continue;
      if (walk.skipCutOff && born == SlotKind::CutOff) continue;
      change(*renderer, int(slot), current, born);
    }
    renderer->SetSharedMaterials(list);
  }
}

// Writes to each slot of the cached renderers, open to effects or not, so a step need not know
// which slots its effect took. Weapon renderers are not reached.
void EntityMaterial::WriteAll(int property, float value) {
  for (auto& [name, info] : m_BornMaterialDict) {
    engine::SkinnedMeshRenderer* renderer = info.skinnedMeshRenderer.get();
    if (!renderer) continue;
    for (int slot = 0; slot < renderer->materialCount(); ++slot)
      EditBlock(*renderer, slot,
                [&](engine::MaterialPropertyBlock& block) { block.SetFloat(property, value); });
  }
}

// --- the effects ---

void EntityMaterial::HurtHighlight(float changeTime, float stayTime, float fresnelColorStrength,
                                   const Color& color, engine::Material* material) {
  engine::Material* hurt = Or(material, statics->hurt);
  if (!hurt) {
    LogError("[EntityMaterial](HurtHighlight) hurtHighlightMaterial is null");
    return;
  }
  // The strength holds until the timer has run down to stayTime, then falls by fadeSpeed a second.
  // With changeTime 1, stayTime 0.5 and strength 2 the speed is 4: it holds for half a second and
  // reaches 0 as the timer ends.
  m_Hurt.fadeSpeed = fresnelColorStrength / (changeTime - stayTime);
  m_HurtHighlightFresnelTime = changeTime;
  SetIdle(false);
  m_Hurt.stayTime = stayTime;
  m_Hurt.value = fresnelColorStrength;
  const Ids& id = Id();
  ForEachSelectedSlot({}, [&](engine::Renderer& renderer, int slot, engine::Material*& current, SlotKind) {
    EditBlock(renderer, slot, [&](engine::MaterialPropertyBlock& block) {
      // `current` is still the old material here, so its main texture can be carried over; after
      // the assignment below it would name the hurt material.
      if (engine::Texture* texture = current->GetTexture(kNames.mainTex))
        block.SetTexture(id.mainTex, texture);
      block.SetColor(id.outlineColor, color);
      block.SetFloat(id.fresnelColorStrength, m_Hurt.value);
    });
    current = hurt;
  });
}

void EntityMaterial::StepHurtHighlight(float dt) {
  if (m_HurtHighlightFresnelTime <= 0) return;
  m_HurtHighlightFresnelTime -= dt;
  // The timer counts down from changeTime, so this compares the time left, not the time passed.
  // The strength stops at 0.
  if (m_HurtHighlightFresnelTime <= m_Hurt.stayTime) {
    m_Hurt.value = std::max(m_Hurt.value - m_Hurt.fadeSpeed * dt, 0.0f);
    WriteAll(Id().fresnelColorStrength, m_Hurt.value);
  }
  if (m_HurtHighlightFresnelTime > 0) return;
  m_HurtHighlightFresnelTime = 0;
  // The callback may destroy this component or set another callback, hence the handle and the copy
  // taken before the call.
  const engine::Handle<EntityMaterial> alive(this);
  const UidCallback completed = statics->hurtCompleted;
  if (completed) completed(Uid());
  if (alive) ResetToBornMaterials();
}

void EntityMaterial::Dissolve(float dissolveTime, float dissolveThickness, const Color& dissolveColor,
                              float dissolveColorStrength, engine::Material* material) {
  engine::Material* dissolve = Or(material, statics->dissolve);
  if (!dissolve) {
    LogError("[EntityMaterial](Dissolve)dissolveMaterial is null");
    return;
  }
  // The floor keeps 1 / time finite: a dissolveTime of 0 becomes 0.001, which gives a speed of
  // 1000 a second and ends the dissolve on the first frame that lasts a millisecond or more.
  const float time = std::max(dissolveTime, 0.001f);
  m_DissolveTime = time;
  SetIdle(false);
  m_Dissolve = {1 / time, 0};
  const Ids& id = Id();
  ForEachSelectedSlot({true, false, false},
                      [&](engine::Renderer& renderer, int slot, engine::Material*& current, SlotKind) {
                        EditBlock(renderer, slot, [&](engine::MaterialPropertyBlock& block) {
                          if (engine::Texture* texture = current->GetTexture(kNames.mainTex))
                            block.SetTexture(id.mainTex, texture);
                          block.SetColor(id.dissolveColor, dissolveColor);
                          block.SetFloat(id.dissolveColorAmount, dissolveThickness);
                          block.SetFloat(id.dissolveColorStrength, dissolveColorStrength);
                          // The block may still hold the amount reached by an earlier dissolve, so
                          // it is put back to the start.
                          block.SetFloat(id.dissolveAmount, 0);
                        });
                        current = dissolve;
                      });
}

void EntityMaterial::StepDissolve(float dt) {
  if (m_DissolveTime <= 0) return;
  m_DissolveTime -= dt;
  m_Dissolve.amount = std::min(m_Dissolve.amount + m_Dissolve.speed * dt, 1.0f);
  WriteAll(Id().dissolveAmount, m_Dissolve.amount);
  // Alpha falls three times as fast as the dissolve grows: an amount of 0.2 gives 0.4, and from
  // one third onwards alpha is 0.
  WriteAll(Id().alpha, Clamp01(1 - 3 * m_Dissolve.amount));
  if (m_DissolveTime > 0) return;
  // Unlike the hurt and hiding steps, this one does not restore the recorded materials: the slots
  // keep the dissolve material, at alpha 0, until a reset.
  m_DissolveTime = 0;
  // One-shot: the next dissolve needs a new callback.
  if (const UidCallback completed = std::exchange(statics->dissolveCompleted, {})) completed(Uid());
}

// Has no timer and does not wake the component; the frost stays until a reset or until another
// effect replaces the material. The blocks are not touched, so they keep what caching put there.
void EntityMaterial::Frost(engine::Material* material) {
  engine::Material* frost = Or(material, statics->frost);
  if (!frost) {
    LogError("[EntityMaterial](Frost) material is null");
    return;
  }
  ForEachSelectedSlot({},
                      [&](engine::Renderer&, int, engine::Material*& current, SlotKind) { current = frost; });
}

void EntityMaterial::ChangeFixedLighting(engine::Material* material, engine::Material* normalMapMaterial) {
  engine::Material* plain = Or(material, statics->fixedLighting);
  engine::Material* normal = Or(normalMapMaterial, statics->fixedLightingNormalMap);
  if (!plain) {
    LogError("[EntityMaterial](ChangeFixedLighting) material is null");
    return;
  }
  // The walk below passes over destroyed renderers without a word, so they are reported here.
  for (const auto& [name, info] : m_BornMaterialDict)
    if (!info.skinnedMeshRenderer)
      LogError("[EntityMaterial](ChangeToFixedLightingMaterials)SkinnedMeshRenderer null!");
  const Ids& id = Id();
  ForEachSelectedSlot({false, false, true}, [&](engine::Renderer& renderer, int slot,
                                                engine::Material*& current, SlotKind) {
    // Tests the material worn now, not the recorded one, so a slot that is under another effect or
    // already has fixed lighting is left as it is.
    if (ShaderName(*current) != SHADER_NAME_CHARACTER_LIGHTING) return;
    // Without a normal-map material the plain one serves.
    engine::Material* replacement = current->GetFloat(kNames.useNormalMap) == 1 && normal ? normal : plain;
    if (current->GetFloat(kNames.envReflect) != 1) {
      replacement->DisableKeyword(kNames.envReflectKeyword);
    } else {
      replacement->EnableKeyword(kNames.envReflectKeyword);
      // The replacement is shared by many slots, so each slot's own cube map, colour and strength
      // go into its block.
      EditBlock(renderer, slot, [&](engine::MaterialPropertyBlock& block) {
        if (engine::Texture* cube = current->GetTexture(kNames.envCube)) block.SetTexture(id.envCube, cube);
        block.SetColor(id.reflectColor, current->GetColor(kNames.reflectColor));
        block.SetFloat(id.reflectStrength, current->GetFloat(kNames.reflectStrength));
      });
    }
    current = replacement;
  });
}

void EntityMaterial::ChangeHidingMaterial(float mainTexStrength, float fresnelStrength, float alpha,
                                          engine::Material* material, engine::Material* normalMapMaterial) {
  engine::Material* plain = Or(material, statics->hiding);
  engine::Material* normal = Or(normalMapMaterial, statics->hidingNormalMap);
  // Both materials are required, even when no slot turns out to use a normal map;
  // ChangeFixedLighting makes do with the plain one.
  if (!plain || !normal) {
    LogError("[EntityMaterial](ChangeHidingMaterial) material is null");
    return;
  }
  // Kept because HidingFadeOut works out its speeds from these starting values.
  m_Hiding.mainTexStrength = mainTexStrength;
  m_Hiding.fresnelStrength = fresnelStrength;
  m_Hiding.alpha = alpha;
  const Ids& id = Id();
  ForEachSelectedSlot({false, false, true}, [&](engine::Renderer& renderer, int slot,
                                                engine::Material*& current, SlotKind born) {
    // Transparent slots keep their material and disappear through alpha 0. The fade-out raises
    // their alpha again from there.
    if (born == SlotKind::Transparent) {
      EditBlock(renderer, slot, [&](engine::MaterialPropertyBlock& block) { block.SetFloat(id.alpha, 0); });
      return;
    }
    engine::Texture* normal_map = current->GetTexture(kNames.normalMap);
    // The normal-map variant needs all three: the lit shader, the switch at 1 and an actual
    // texture. Everything is read from `current` before it is replaced.
    const bool with_normal = ShaderName(*current) == SHADER_NAME_CHARACTER_LIGHTING &&
                             current->GetFloat(kNames.useNormalMap) == 1 && normal_map;
    EditBlock(renderer, slot, [&](engine::MaterialPropertyBlock& block) {
      if (engine::Texture* texture = current->GetTexture(kNames.mainTex))
        block.SetTexture(id.mainTex, texture);
      if (with_normal) block.SetTexture(id.normalMap, normal_map);
      block.SetFloat(id.mainTexStrength, mainTexStrength);
      block.SetFloat(id.fresnelStrength, fresnelStrength);
      block.SetFloat(id.alpha, alpha);
    });
    current = with_normal ? normal : plain;
  });
}

void EntityMaterial::ChangeWeaponHidingMaterial(engine::SceneObject* weapon, float mainTexStrength,
                                                float fresnelStrength, float alpha,
                                                engine::Material* material) {
  engine::Material* hiding = Or(material, statics->hiding);
  if (!hiding) return LogError("[EntityMaterial](ChangeWeaponHidingMaterial) material is null");
  if (!weapon) return LogError("[EntityMaterial](ChangeWeaponHidingMaterial) weaponGO is null");
  // A weapon may be recorded only once until the next reset. A second record would take the hiding
  // material for the weapon's own, and the reset would then put that back.
  for (const WeaponMaterialInfo& recorded : m_CachedWeaponMaterialDict)
    if (recorded.weapon.get() == weapon)
      return LogError(
          fmt::format("[EntityMaterial](ChangeWeaponHidingMaterial) weaponGO:[{}] has changed material!",
                      weapon->name()));
  engine::MeshRenderer* renderer = weapon->GetComponent<engine::MeshRenderer>();
  if (!renderer)
    return LogError(
        fmt::format("[EntityMaterial](ChangeWeaponHidingMaterial) weaponGO:[{}] do not have MeshRenderer!",
                    weapon->name()));
  const std::vector<engine::Material*> materials = renderer->sharedMaterials();
  if (materials.empty())
    return LogError(fmt::format(
        "[EntityMaterial](ChangeWeaponHidingMaterial) weaponGO:[{}] do not have Material!", weapon->name()));
  // Recorded before anything changes, since the reset restores the weapon from this list. The
  // record is made even when no material below has a main texture and the weapon keeps its look.
  m_CachedWeaponMaterialDict.push_back({weapon, renderer, {materials.begin(), materials.end()}});
  for (const engine::Material* current : materials) {
    if (!current || !current->HasProperty(kNames.mainTex)) continue;
    // The first material with a main texture supplies the picture, and the single hiding material
    // takes the place of the whole list until the reset.
    renderer->SetSharedMaterials({hiding});
    engine::MaterialPropertyBlock& block = statics->block;
    // This is the block of the renderer as a whole, with no slot number. StepHidingFadeOut reads
    // and writes the same one, so the two must stay in step.
    renderer->GetPropertyBlock(block);
    block.SetTexture(Id().mainTex, current->GetTexture(kNames.mainTex));
    block.SetFloat(Id().mainTexStrength, mainTexStrength);
    block.SetFloat(Id().fresnelStrength, fresnelStrength);
    block.SetFloat(Id().alpha, alpha);
    renderer->SetPropertyBlock(block);
    return;
  }
}

void EntityMaterial::HidingFadeOut(float fadeOutTime) {
  // With no time to fade, the recorded materials return at once and the completion callback is not
  // called.
  if (fadeOutTime <= 0) {
    ResetToBornMaterials();
    return;
  }
  // Each speed covers the way from the starting value to the final one in fadeOutTime; the main
  // texture ends at 1 and the fresnel at 0.01. With a mainTexStrength of 0.2 and 2 seconds, the
  // texture gains 0.4 a second.
  m_Hiding.mainTexFadeSpeed = (1 - m_Hiding.mainTexStrength) / fadeOutTime;
  m_Hiding.fresnelFadeSpeed = (m_Hiding.fresnelStrength - 0.01f) / fadeOutTime;
  m_Hiding.alphaFadeSpeed = m_Hiding.alpha / fadeOutTime;
  m_HidingFadeOutTime = fadeOutTime;
  SetIdle(false);
}

void EntityMaterial::StepHidingFadeOut(float dt) {
  if (m_HidingFadeOutTime <= 0) return;
  m_HidingFadeOutTime -= dt;
  const Ids& id = Id();
  // Moves on from the values already in the block, so slots that started differently each continue
  // from their own.
  const auto ramp = [&](engine::MaterialPropertyBlock& block) {
    block.SetFloat(id.mainTexStrength,
                   Clamp01(block.GetFloat(id.mainTexStrength) + m_Hiding.mainTexFadeSpeed * dt));
    // Alpha rises to the hiding alpha, not to 1. Transparent slots climb there from 0, while
    // hidden ones are there already and are held by the clamp. The max keeps the upper bound from
    // dropping below 0, as std::clamp requires.
    block.SetFloat(id.alpha, std::clamp(block.GetFloat(id.alpha) + m_Hiding.alphaFadeSpeed * dt, 0.0f,
                                        std::max(m_Hiding.alpha, 0.0f)));
    block.SetFloat(id.fresnelStrength,
                   std::max(block.GetFloat(id.fresnelStrength) - m_Hiding.fresnelFadeSpeed * dt, 0.01f));
  };
  for (auto& [name, info] : m_BornMaterialDict)
    if (engine::SkinnedMeshRenderer* renderer = info.skinnedMeshRenderer.get())
      for (int slot = 0; slot < renderer->materialCount(); ++slot) EditBlock(*renderer, slot, ramp);
  // Hidden weapons are kept apart from the cached renderers, so the loop above does not reach
  // them.
  for (const WeaponMaterialInfo& weapon : m_CachedWeaponMaterialDict)
    if (engine::Renderer* renderer = weapon.meshRenderer.get()) {
      engine::MaterialPropertyBlock& block = statics->block;
      renderer->GetPropertyBlock(block);
      ramp(block);
      renderer->SetPropertyBlock(block);
    }
  if (m_HidingFadeOutTime > 0) return;
  m_HidingFadeOutTime = 0;
  // The callback may destroy this component, and the reset must then be left out.
  const engine::Handle<EntityMaterial> alive(this);
  if (const UidCallback completed = statics->hidingCompleted) completed(Uid());
  if (alive) ResetToBornMaterials();
}

void EntityMaterial::ChangeFlashMat(float mainTexStrength, float minColorStrength, float maxColorStrength,
                                    float speed, const Color& color, engine::Material* material) {
  (void)color;  // the flash shader takes its colour from the material
  engine::Material* flash = Or(material, statics->flash);
  if (!flash) {
    LogError("[EntityMaterial](ChangeFlashMat) flashMaterial is null");
    return;
  }
  // Both effects write the same fresnel strength, and a hurt highlight that ended during the flash
  // would reset the materials and take the flash off. So the highlight is ended first, without its
  // callback.
  if (m_HurtHighlightFresnelTime > 0) ResetToBornMaterials();
  m_CurrentFlashColorStrength = minColorStrength;
  m_Flash = {minColorStrength, maxColorStrength, speed, mainTexStrength, 0, false};
  // The flash has no end of its own: it swings between the two strengths until FlashFadeOut or a
  // reset.
  m_CurrenFlashStage = EFlashStage::Increase;
  SetIdle(false);
  const Ids& id = Id();
  ForEachSelectedSlot({true, false, false},
                      [&](engine::Renderer& renderer, int slot, engine::Material*& current, SlotKind) {
                        // Read before the next line, after which `current` names the flash
                        // material.
                        engine::Texture* texture = current->GetTexture(kNames.mainTex);
                        current = flash;
                        EditBlock(renderer, slot, [&](engine::MaterialPropertyBlock& block) {
                          if (texture) block.SetTexture(id.mainTex, texture);
                          block.SetFloat(id.fresnelColorStrength, m_CurrentFlashColorStrength);
                          block.SetFloat(id.mainTexStrength, m_Flash.mainTexStrength);
                        });
                      });
}

void EntityMaterial::FlashFadeOut(float fadeoutTime) {
  const bool running = m_CurrenFlashStage != EFlashStage::None;
  // A running flash that has nothing left to fade completes on the next step instead of hanging.
  m_Flash.completeNow = running && (m_CurrentFlashColorStrength <= 0 || fadeoutTime <= 0);
  // From here on the speed counts per second, while the pulse used it per frame. Both speeds are
  // set to arrive together: strength 2 and mainTexStrength 0.5 over 4 seconds give 0.5 and 0.125 a
  // second.
  m_Flash.speed = fadeoutTime != 0 ? m_CurrentFlashColorStrength / fadeoutTime : 0;
  m_Flash.mainTexSpeed = fadeoutTime != 0 ? (1 - m_Flash.mainTexStrength) / fadeoutTime : 0;
  m_CurrenFlashStage = EFlashStage::FadeOut;
  SetIdle(false);
}

void EntityMaterial::StepFlash(float dt) {
  if (m_CurrenFlashStage == EFlashStage::None) return;
  // Has to come before the speed test: a fadeoutTime of 0 leaves the speed at 0, and the step
  // would return there on each frame without completing.
  if (m_CurrenFlashStage == EFlashStage::FadeOut && m_Flash.completeNow) {
    CompleteFlash();
    return;
  }
  // Written as a negation so that a NaN speed stops here as well as zero and negative ones. The
  // flash then holds its present strength.
  if (!(m_Flash.speed > 0)) return;
  float& strength = m_CurrentFlashColorStrength;
  switch (m_CurrenFlashStage) {
    case EFlashStage::Increase:  // by speed once a frame, whatever the frame rate
      strength += m_Flash.speed;
      // An overshoot is cut back to the limit before the direction turns: from 0.9 with speed 0.2
      // and a maximum of 1, the strength becomes 1, not 1.1.
      if (strength >= m_Flash.maxStrength)
        strength = m_Flash.maxStrength, m_CurrenFlashStage = EFlashStage::Decrease;
      break;
    case EFlashStage::Decrease:
      strength -= m_Flash.speed;
      if (strength <= m_Flash.minStrength)
        strength = m_Flash.minStrength, m_CurrenFlashStage = EFlashStage::Increase;
      break;
    case EFlashStage::FadeOut:
      strength -= m_Flash.speed * dt;
      m_Flash.mainTexStrength += m_Flash.mainTexSpeed * dt;
      // Either value reaching its end completes the flash. CompleteFlash writes the final values
      // itself, hence the return before the writes below.
      if (strength <= 0 || m_Flash.mainTexStrength >= 1) {
        CompleteFlash();
        return;
      }
      break;
    case EFlashStage::None:
      break;
  }
  WriteAll(Id().fresnelColorStrength, strength);
  WriteAll(Id().mainTexStrength, m_Flash.mainTexStrength);
}

void EntityMaterial::CompleteFlash() {
  m_CurrentFlashColorStrength = 0;
  m_Flash.mainTexStrength = 1;
  m_Flash.completeNow = false;
  // The reset puts only alpha back in the blocks, so these two properties are brought to their
  // resting values here.
  WriteAll(Id().fresnelColorStrength, 0);
  WriteAll(Id().mainTexStrength, 1);
  const engine::Handle<EntityMaterial> alive(this);
  // Comes before the callback, the other way round from the hurt and hiding steps. The stage is
  // already None when the callback runs, so a flash started from inside it is not undone.
  ResetToBornMaterials();
  if (const UidCallback completed = statics->flashCompleted; completed && alive) completed(Uid());
}

void EntityMaterial::ChangeColor(const std::string& name, const Color& colorR, const Color& colorG,
                                 const Color& colorB) {
  auto found = m_BornMaterialDict.find(name);
  if (found == m_BornMaterialDict.end()) {
    LogError(fmt::format("[EntityMaterial](ChangeColor)[{}] not found in cache!", name));
    return;
  }
  BornMaterialInfo& info = found->second;
  engine::SkinnedMeshRenderer* renderer = info.skinnedMeshRenderer.get();
  if (!renderer) return;
  const Ids& id = Id();
  for (std::size_t slot = 0; slot < info.materials.size(); ++slot) {
    // The recorded material decides, so colours can be changed while an effect material is on.
    // They go into the block only, which leaves the material itself unchanged for others that use
    // it.
    const SlotKind kind = KindOf(info.materials[slot].get());
    if (kind != SlotKind::Opaque && kind != SlotKind::OpaqueLit) continue;
    EditBlock(*renderer, int(slot), [&](engine::MaterialPropertyBlock& block) {
      block.SetColor(id.colorR, colorR);
      block.SetColor(id.colorG, colorG);
      block.SetColor(id.colorB, colorB);
    });
  }
}

// Puts the recorded materials back on cached renderers and hidden weapons and cancels the running
// effects without calling their callbacks. It fills the shared list, so it must not be called from
// inside a slot walk.
void EntityMaterial::ResetToBornMaterials() {
  std::vector<engine::Material*>& list = statics->list;
  const int alpha = Id().alpha;
  for (auto& [name, info] : m_BornMaterialDict) {
    engine::SkinnedMeshRenderer* renderer = info.skinnedMeshRenderer.get();
    if (!renderer) continue;
    // The renderer may have more or fewer slots now than when it was cached; the smaller count is
    // valid for both.
    const int slots = std::min<int>(int(info.materials.size()), renderer->materialCount());
    // Dissolving and hiding lower alpha in the block, which outlives the material swap. Left
    // alone, a transparent slot would stay invisible with its own material back on.
    for (int slot = 0; slot < slots; ++slot)
      EditBlock(*renderer, slot, [&](engine::MaterialPropertyBlock& block) { block.SetFloat(alpha, 1); });
    list.resize(info.materials.size());
    for (std::size_t i = 0; i < info.materials.size(); ++i) list[i] = info.materials[i].get();
    renderer->SetSharedMaterials(list);
  }
  for (const WeaponMaterialInfo& weapon : m_CachedWeaponMaterialDict) {
    engine::Renderer* renderer = weapon.meshRenderer.get();
    if (!renderer) continue;
    list.resize(weapon.materials.size());
    for (std::size_t i = 0; i < weapon.materials.size(); ++i) list[i] = weapon.materials[i].get();
    renderer->SetSharedMaterials(list);
  }
  // With the records gone, ChangeWeaponHidingMaterial accepts these weapons again.
  m_CachedWeaponMaterialDict.clear();
  m_HurtHighlightFresnelTime = m_DissolveTime = m_HidingFadeOutTime = 0;
  m_CurrenFlashStage = EFlashStage::None;
}

// --- the frame ---

void EntityMaterial::Update() {
  const float dt = engine::Time::deltaTime();
  // The steps can run script callbacks that destroy this component, so the handle is tested before
  // each further use of a member.
  const engine::Handle<EntityMaterial> alive(this);
  StepHurtHighlight(dt);
  if (alive) StepDissolve(dt);
  if (alive) StepHidingFadeOut(dt);
  if (alive) StepFlash(dt);
  // Nothing to step until the next effect starts, which wakes it.
  if (alive && !Busy()) SetIdle(true);
}

bool EntityMaterial::Busy() const {
  // Frost, fixed lighting and hiding that is not fading out need no steps, so they do not keep the
  // component awake.
  return m_HurtHighlightFresnelTime > 0 || m_DissolveTime > 0 || m_HidingFadeOutTime > 0 ||
         m_CurrenFlashStage != EFlashStage::None;
}

// --- statics ---

void EntityMaterial::SetHurtHightlightCompletedCallback(UidCallback callback) {
  // One callback serves all entities and is told by uid which one has finished; setting another
  // replaces it for all of them.
  statics->hurtCompleted = std::move(callback);
}
void EntityMaterial::SetDissolveCompletedCallback(UidCallback callback) {
  // The first dissolve to finish, on whichever entity, uses this callback up.
  statics->dissolveCompleted = std::move(callback);
}
void EntityMaterial::SetHidingFadeoutCompletedCallback(UidCallback callback) {
  statics->hidingCompleted = std::move(callback);
}
void EntityMaterial::SetFlashingFadeoutCompletedCallback(UidCallback callback) {
  statics->flashCompleted = std::move(callback);
}
// The defaults stand in when an effect is called with a null material. Changing one does not alter
// slots that already wear the old one; the next call picks it up.
void EntityMaterial::SetDefaultHurtHighlightMaterial(engine::Material* material) { statics->hurt = material; }
void EntityMaterial::SetDefaultDissolveMaterial(engine::Material* material) { statics->dissolve = material; }
void EntityMaterial::SetDefaultFrostMaterial(engine::Material* material) { statics->frost = material; }
void EntityMaterial::SetDefaultHidingMaterial(engine::Material* material,
                                              engine::Material* normalMapMaterial) {
  // ChangeHidingMaterial needs both of these unless the caller brings its own;
  // ChangeWeaponHidingMaterial uses only the first.
  statics->hiding = material;
  statics->hidingNormalMap = normalMapMaterial;
}
void EntityMaterial::SetDefaultFixedLightingMaterial(engine::Material* material,
                                                     engine::Material* normalMapMaterial) {
  statics->fixedLighting = material;
  statics->fixedLightingNormalMap = normalMapMaterial;
}
void EntityMaterial::SetDefaultFlashMaterial(engine::Material* material) { statics->flash = material; }

}  // namespace ormo::entity
