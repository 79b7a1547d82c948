// EntityMaterial: changes how an entity's skinned meshes are drawn: a hurt highlight that flashes and fades,
// a dissolve, frost, a fixed-lighting look, a see-through hiding look for body and weapon that can fade
// back, a pulsing flash, three dye colours per part, and the return to the born materials.
//
// It keeps the born materials of every skinned part and swaps materials only in slots whose born shader is
// of the character family. The born look (textures, colours, lighting values) rides in per-slot property
// blocks, so every replacement material shows the part's own textures. Timed effects run in the per-frame
// step, each with its own parameters, and report their end through the static callbacks with the owner's
// uid. Renderers and weapons are held weakly and skipped once destroyed. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "entity/facade/entity_callbacks.h"

namespace ormo::engine {
class Material;
class MaterialPropertyBlock;
class Renderer;
class SceneObject;
class SkinnedMeshRenderer;
}  // namespace ormo::engine

namespace ormo::entity {

class EntityBehavior;

struct BornMaterialInfo {
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  std::vector<engine::AssetRef<engine::Material>> materials;  // as the renderer had them when cached
  std::vector<bool> canChangeMaterial;                        // the slots that effects may replace
};

struct WeaponMaterialInfo {
  engine::Handle<engine::SceneObject> weapon;
  engine::Handle<engine::Renderer> meshRenderer;
  std::vector<engine::AssetRef<engine::Material>> materials;  // from before the hiding look
};

class EntityMaterial final : public engine::Component {
 public:
  enum class EFlashStage { None = 0, Increase = 1, Decrease = 2, FadeOut = 3 };

  static inline const std::string SHADER_NAME_CHARACTER = "Velk/Character/Character";
  static inline const std::string SHADER_NAME_CHARACTER_LIGHTING = "Velk/Character/Character_Lighting";
  static inline const std::string SHADER_NAME_CHARACTER_FIXED_LIGHTING =
      "Velk/Character/Character_FixedLighting";
  static inline const std::string SHADER_NAME_CHARACTER_TRANSPARENT = "Velk/Character/Character_Transparent";
  static inline const std::string SHADER_NAME_CHARACTER_CUTOFF = "Velk/Character/Character_CutOff";

  void Init(EntityBehavior* entity);
  EntityBehavior* owner() const;

  void CacheBornMaterial(const std::string& name, engine::SkinnedMeshRenderer* renderer);
  void UnCacheBornMaterial(const std::string& name);

  void HurtHighlight(float changeTime, float stayTime, float fresnelColorStrength, const Color& color,
                     engine::Material* material);
  void Dissolve(float dissolveTime, float dissolveThickness, const Color& dissolveColor,
                float dissolveColorStrength, engine::Material* material);
  void Frost(engine::Material* material);
  void ChangeFixedLighting(engine::Material* material, engine::Material* normalMapMaterial);
  void ChangeHidingMaterial(float mainTexStrength, float fresnelStrength, float alpha,
                            engine::Material* material, engine::Material* normalMapMaterial);
  void ChangeWeaponHidingMaterial(engine::SceneObject* weapon, float mainTexStrength, float fresnelStrength,
                                  float alpha, engine::Material* material);
  void HidingFadeOut(float fadeOutTime);
  void ChangeFlashMat(float mainTexStrength, float minColorStrength, float maxColorStrength, float speed,
                      const Color& color, engine::Material* material);
  void FlashFadeOut(float fadeoutTime);
  void ChangeColor(const std::string& name, const Color& colorR, const Color& colorG, const Color& colorB);
  void ResetToBornMaterials();

  static void SetHurtHightlightCompletedCallback(UidCallback callback);
  static void SetDissolveCompletedCallback(UidCallback callback);
  static void SetHidingFadeoutCompletedCallback(UidCallback callback);
  static void SetFlashingFadeoutCompletedCallback(UidCallback callback);
  static void SetDefaultHurtHighlightMaterial(engine::Material* material);
  static void SetDefaultDissolveMaterial(engine::Material* material);
  static void SetDefaultFrostMaterial(engine::Material* material);
  static void SetDefaultHidingMaterial(engine::Material* material, engine::Material* normalMapMaterial);
  static void SetDefaultFixedLightingMaterial(engine::Material* material,
                                              engine::Material* normalMapMaterial);
  static void SetDefaultFlashMaterial(engine::Material* material);

  // What the tests and the effects read.
  const std::map<std::string, BornMaterialInfo>& bornMaterials() const { return m_BornMaterialDict; }
  bool IsHurtHighlighting() const { return m_HurtHighlightFresnelTime > 0; }
  bool IsDissolving() const { return m_DissolveTime > 0; }
  // Whether an effect is under way, which the frame steps.
  bool Busy() const;
  EFlashStage flashStage() const { return m_CurrenFlashStage; }
  float flashStrength() const { return m_CurrentFlashColorStrength; }

  void Update() override;

  static void Describe(auto& type) {
    type.Named("EntityMaterial");
    type.Base(engine::of<engine::Component>);
  }

 private:
  enum class SlotKind { Opaque, OpaqueLit, Transparent, CutOff, Other };
  struct SlotWalk {
    bool skipTransparent = true;
    bool skipCutOff = true;
    bool logMissing = true;
  };

  static SlotKind KindOf(const engine::Material* material);
  // Calls `change(renderer, slot, material)` for each slot that the effect may change, then installs the
  // changed material array.
  template <class Change>
  void ForEachSelectedSlot(const SlotWalk& walk, Change&& change);
  // Sets one float in every slot's block of every cached renderer.
  void WriteAll(int property, float value);
  template <class Edit>
  static void EditBlock(engine::Renderer& renderer, int slot, Edit&& edit);

  void StepHurtHighlight(float dt);
  void StepDissolve(float dt);
  void StepHidingFadeOut(float dt);
  void StepFlash(float dt);
  void CompleteFlash();
  double Uid() const;

  // Each timed effect keeps its own parameters, so one started later leaves a running one alone.
  struct Hurt {
    float stayTime = 0, fadeSpeed = 0, value = 0;
  };
  struct Dissolving {
    float speed = 0, amount = 0;
  };
  struct Hiding {
    float mainTexStrength = 1, mainTexFadeSpeed = 0, alphaFadeSpeed = 0, alpha = 1, fresnelFadeSpeed = 0,
          fresnelStrength = 0;
  };
  struct Flash {
    float minStrength = 0, maxStrength = 0, speed = 0, mainTexStrength = 1, mainTexSpeed = 0;
    bool completeNow = false;
  };

  float m_HurtHighlightFresnelTime = 0;
  float m_DissolveTime = 0;
  float m_HidingFadeOutTime = 0;
  EFlashStage m_CurrenFlashStage = EFlashStage::None;
  float m_CurrentFlashColorStrength = 0;
  engine::Handle<EntityBehavior> m_EntityBehavior;
  Hurt m_Hurt;
  Dissolving m_Dissolve;
  Hiding m_Hiding;
  Flash m_Flash;
  std::map<std::string, BornMaterialInfo> m_BornMaterialDict;
  std::vector<WeaponMaterialInfo> m_CachedWeaponMaterialDict;
};

}  // namespace ormo::entity
