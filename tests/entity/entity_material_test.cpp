// The material effects on a small character: a body with a lit slot (normal map, reflection) and a
// see-through slot, plain hair, and a weapon with a mesh renderer. Frames are stepped by hand at 50 a second.
#include "entity/material/entity_material.h"

#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "entity/facade/entity_behavior.h"
#include "tests/support/lua_test.h"

namespace ormo::entity {
namespace {

using engine::Material;
using engine::PropertyId;

// Each test gets its own hero, and the parts, materials and callback notes are plain members that
// the test bodies read directly. The EXPECT_EQ checks on materials compare pointers, so a copy
// that merely looked the same would fail.
class EntityMaterialTest : public test::LuaTest {
 protected:
  void SetUp() override {
    // The same kStep goes to Time and to RunFrame, so a frame count converts straight to seconds:
    // 10 frames are 0.2 s.
    engine::Time::SetFixedStep(kStep);
    skin_tex = engine::Asset::Make<engine::Texture>("skin");
    lit = Shaded("lit", EntityMaterial::SHADER_NAME_CHARACTER_LIGHTING);
    lit->SetTexture("_MainTex", skin_tex);
    lit->SetTexture("_NormalMap", engine::Asset::Make<engine::Texture>("bumps"));
    // This flag, together with the map above, makes the body's first slot the one expected to take
    // effect_normal when an effect offers two materials.
    lit->SetFloat("_UseNormalMap", 1);
    // The fixed-lighting test expects _ENVREFLECT_ON to follow this value: on while it is 1, off
    // once the test sets it to 0.
    lit->SetFloat("_EnvReflect", 1);
    lit->SetColor("_ReflectColor", Color(0, 0, 1, 1));
    lit->SetFloat("_ReflectStrength", 0.25f);
    lit->SetColor("_ColorR", kGrey);
    // This material stays in the body's second slot through all the effects tested here; what
    // changes there is the slot's property block.
    veil = Shaded("veil", EntityMaterial::SHADER_NAME_CHARACTER_TRANSPARENT);
    veil->SetTexture("_MainTex", engine::Asset::Make<engine::Texture>("lace"));
    plain = Shaded("plain", EntityMaterial::SHADER_NAME_CHARACTER);
    effect = Shaded("effect", "Velk/Effect/Effect");
    effect_normal = Shaded("effect normal", "Velk/Effect/Effect");

    engine::SceneObject* root = engine::SceneObject::Create("hero");
    // Body and hair wear their materials before InitAllComponent runs, and these are the sets the
    // tests expect a reset to give back.
    body = Part(root, "Body", {lit, veil});
    hair = Part(root, "Hair", {plain});
    weapon = engine::SceneObject::Create("sword");
    weapon->transform().SetParent(&root->transform());
    sword_material = Shaded("steel", "Standard");
    sword_material->SetTexture("_MainTex", engine::Asset::Make<engine::Texture>("blade"));
    weapon->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({sword_material});
    hero = root->AddComponent<EntityBehavior>();
    hero->Uid = 7;
    hero->InitAllComponent();
    // The setters are static while the notes hold a reference to this fixture's own vector, so
    // every SetUp has to register them afresh.
    Callbacks(completed);
  }
  static Material* Shaded(std::string name, const std::string& shader) {
    Material* material = engine::Asset::Make<Material>(std::move(name));
    material->shader_name = shader;
    return material;
  }
  // The order of the list is the slot order: for the body, slot 0 is lit and slot 1 is veil, which
  // is what the indices passed to Read mean.
  static engine::SkinnedMeshRenderer* Part(engine::SceneObject* root, const char* name,
                                           std::vector<Material*> materials) {
    engine::SceneObject* part = engine::SceneObject::Create(name);
    part->transform().SetParent(&root->transform());
    auto* renderer = part->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMaterials(std::move(materials));
    return renderer;
  }
  static void Callbacks(std::vector<std::string>& into) {
    const auto note = [&into](const char* what) {
      // The text is captured as a pointer, which is fine for string literals, as they live as long
      // as the program. The uid arrives as a double and has to print without decimals, giving
      // "hurt 7".
      return UidCallback([&into, what](double uid) { into.push_back(fmt::format("{} {}", what, uid)); });
    };
    EntityBehavior::SetHurtHightlightCompletedCallback(note("hurt"));
    EntityBehavior::SetDissolveCompletedCallback(note("dissolve"));
    EntityBehavior::SetHidingFadeoutCompletedCallback(note("hiding"));
    EntityBehavior::SetFlashingFadeoutCompletedCallback(note("flash"));
  }
  // Looks at the slot's property block and not at its material, because the effects put their
  // changing numbers there while the material itself may be shared by several parts.
  static float Read(engine::Renderer* renderer, int slot, const char* property) {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block, slot);
    return block.GetFloat(PropertyId(property));
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(kStep);
  }
  std::vector<Material*> BodyNow() const { return body->sharedMaterials(); }

  static constexpr double kStep = 0.02;
  static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
  engine::Texture* skin_tex = nullptr;
  Material *lit = nullptr, *veil = nullptr, *plain = nullptr, *effect = nullptr, *effect_normal = nullptr;
  Material* sword_material = nullptr;
  engine::SkinnedMeshRenderer *body = nullptr, *hair = nullptr;
  engine::SceneObject* weapon = nullptr;
  EntityBehavior* hero = nullptr;
  std::vector<std::string> completed;
};

// Two effects overlap here: a slow dissolve starts first and a short highlight is laid over it, so
// each one's speed can be told from the other's.
TEST_F(EntityMaterialTest, AHurtHighlightHoldsThenFadesInItsLastStayTimeAndLeavesADissolveAlone) {
  Frames(1);
  hero->Dissolve(1, 0.1f, Color(1, 0, 0, 1), 1, effect_normal);
  Frames(10);  // a fifth of the dissolve
  const float amount = Read(body, 0, "_DissolveAmount");
  // Ten frames at 1 a second give 0.2; the tolerance lets the ramp be one frame (0.02) early or
  // late.
  EXPECT_NEAR(amount, 0.2f, 0.021f);

  // The fade should begin at 0.3 - 0.1 = 0.2 s. Its speed is the strength 1 divided by that 0.2 s,
  // hence 5 a second.
  hero->HurtHighlight(0.3f, 0.1f, 1, Color(1, 1, 1, 1), effect);
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{effect, veil})) << "the see-through slot is left alone";
  EXPECT_EQ(hair->sharedMaterial(), effect);
  EXPECT_EQ(Read(body, 0, "_FresnelColorStrength"), 1);
  engine::MaterialPropertyBlock block;
  body->GetPropertyBlock(block, 0);
  EXPECT_EQ(block.GetTexture(PropertyId("_MainTex")), skin_tex) << "the part's own texture rides along";

  Frames(9);  // 0.18 s: still holding
  EXPECT_EQ(Read(body, 0, "_FresnelColorStrength"), 1);
  Frames(3);  // 0.24 s: two frames into the fade, at 5 a second
  // Two frames of fading take 0.04 * 5 = 0.2 off the full strength. One frame is worth 0.1, so the
  // tolerance again allows a single frame of slack.
  EXPECT_NEAR(Read(body, 0, "_FresnelColorStrength"), 0.8f, 0.11f);
  // Twelve frames at the dissolve's own 1 a second add 0.24; at the highlight's 5 a second they
  // would have added 1.2.
  EXPECT_NEAR(Read(body, 0, "_DissolveAmount"), amount + 0.24f, 0.03f)
      << "the highlight does not take over the dissolve's speed";
  // Sixteen frames since the highlight began make 0.32 s, just past its 0.3 s.
  Frames(4);
  EXPECT_THAT(completed, testing::ElementsAre("hurt 7"));
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{lit, veil})) << "born materials back";
  EXPECT_EQ(Read(body, 1, "_Alpha"), 1);
  Frames(5);
  EXPECT_THAT(completed, testing::ElementsAre("hurt 7")) << "the reset stopped the dissolve";
}

TEST_F(EntityMaterialTest, HidingTurnsSeeThroughSlotsInvisibleAndTheFadeBringsThemUpToTheHidingAlpha) {
  // The three numbers come back below as _MainTexStrength 0.2, the starting _FresnelStrength 0.8
  // and _Alpha 0.5.
  hero->ChangeHiding(0.2f, 0.8f, 0.5f, effect, effect_normal);
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{effect_normal, veil})) << "the lit slot with a normal map";
  EXPECT_EQ(hair->sharedMaterial(), effect);
  // The see-through slot keeps its material, so it is hidden by an alpha of 0, while the replaced
  // slots go straight to the hiding alpha.
  EXPECT_EQ(Read(body, 1, "_Alpha"), 0);
  EXPECT_EQ(Read(body, 0, "_Alpha"), 0.5f);
  EXPECT_EQ(Read(hair, 0, "_MainTexStrength"), 0.2f);

  Frames(1);
  hero->HidingFadeOut(0.2f);
  // Five of the ten frames in 0.2 s. Alpha goes from 0 to 0.5 and stands at 0.25; the texture
  // strength goes from 0.2 to 1 and stands at 0.6; the fresnel has lost 0.395, half of a 0.79
  // drop.
  Frames(5);  // half way
  EXPECT_NEAR(Read(body, 1, "_Alpha"), 0.25f, 0.03f);
  EXPECT_NEAR(Read(hair, 0, "_MainTexStrength"), 0.6f, 0.05f);
  EXPECT_NEAR(Read(hair, 0, "_FresnelStrength"), 0.8f - 0.395f, 0.05f);
  Frames(6);
  EXPECT_THAT(completed, testing::ElementsAre("hiding 7"));
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{lit, veil}));

  completed.clear();
  hero->ChangeHiding(0.2f, 0.8f, 0.5f, effect, effect_normal);
  hero->HidingFadeOut(0);
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{lit, veil})) << "no time: back at once";
  // These frames would bring out a completion that was merely put off to a later step.
  Frames(2);
  EXPECT_THAT(completed, testing::IsEmpty()) << "and without the callback";
}

TEST_F(EntityMaterialTest, AWeaponHidesOnceUntilResetAndADestroyedWeaponIsSkipped) {
  auto* sword = weapon->GetComponent<engine::MeshRenderer>();
  hero->ChangeWeaponHiding(weapon, 0.3f, 0.6f, 0.4f, effect);
  EXPECT_EQ(sword->sharedMaterial(), effect);
  engine::MaterialPropertyBlock block;
  // The weapon's values are read without a slot index, unlike those of the body parts, which go
  // through Read.
  sword->GetPropertyBlock(block);
  EXPECT_EQ(block.GetFloat(PropertyId("_Alpha")), 0.4f);
  // Every argument differs from the first call, so if this one got through, the material would
  // show it.
  hero->ChangeWeaponHiding(weapon, 1, 1, 1, plain);
  EXPECT_EQ(sword->sharedMaterial(), effect) << "a second hiding changes nothing";
  hero->ResetToBornMaterials();
  EXPECT_EQ(sword->sharedMaterial(), sword_material);
  hero->ChangeWeaponHiding(weapon, 1, 1, 1, plain);
  EXPECT_EQ(sword->sharedMaterial(), plain) << "after a reset it hides again";

  // The fade has to start before the weapon is destroyed, so that a ramp already running is what
  // meets the dead object. Eight frames are 0.16 s, enough for the 0.1 s fade to end and still
  // report.
  hero->HidingFadeOut(0.1f);
  engine::DestroyImmediate(weapon);
  Frames(8);  // the ramps and the reset meet a weapon that is gone
  EXPECT_THAT(completed, testing::ElementsAre("hiding 7"));
  hero->ResetToBornMaterials();
}

TEST_F(EntityMaterialTest, FixedLightingPicksTheNormalMapMaterialAndSetsReflectionOnTheSharedMaterial) {
  hero->ChangeFixedLighting(effect, effect_normal);
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{effect_normal, veil}));
  EXPECT_EQ(hair->sharedMaterial(), plain) << "only lit slots change";
  EXPECT_TRUE(effect_normal->IsKeywordEnabled("_ENVREFLECT_ON"));
  // The strength is copied from the born material into the slot's block, whereas the keyword
  // checked above sits on the shared material itself.
  EXPECT_EQ(Read(body, 0, "_ReflectStrength"), 0.25f);
  hero->ResetToBornMaterials();

  // Without a normal-map material, the plain one serves the slot that asks for it.
  lit->SetFloat("_EnvReflect", 0);
  // Switched on by hand first, so the last check proves that the call turns the keyword off and
  // not that it was never on.
  effect->EnableKeyword("_ENVREFLECT_ON");
  hero->ChangeFixedLighting(effect, nullptr);
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{effect, veil}));
  EXPECT_FALSE(effect->IsKeywordEnabled("_ENVREFLECT_ON"));
}

TEST_F(EntityMaterialTest, FrostAndDyeColoursAndADestroyedPart) {
  // Frost takes a single material, so even the slot with a normal map gets it.
  hero->Frost(effect);
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{effect, veil}));
  EXPECT_EQ(hair->sharedMaterial(), effect);

  hero->ChangeColor(Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), "Body");
  engine::MaterialPropertyBlock block;
  body->GetPropertyBlock(block, 0);
  EXPECT_EQ(block.GetColor(PropertyId("_ColorR")), kGrey) << "the born colour: names are not lower-cased";
  hero->ChangeColor(Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), "body");
  // The reset comes between dyeing and reading on purpose: a dye kept only with the frost effect
  // would be lost here.
  hero->ResetToBornMaterials();
  body->GetPropertyBlock(block, 0);
  EXPECT_EQ(block.GetColor(PropertyId("_ColorG")), Color(0, 1, 0, 1)) << "dyes outlast the effects";
  body->GetPropertyBlock(block, 1);
  EXPECT_EQ(block.GetColor(PropertyId("_ColorG")), Color(0, 0, 0, 0)) << "see-through slots take no dye";

  // The hair goes after the hero has been initialised, so all three effects below start with one
  // of their parts already gone.
  engine::DestroyImmediate(&hair->sceneObject());
  hero->HurtHighlight(0.1f, 0, 1, Color(1, 1, 1, 1), effect);
  hero->Dissolve(0.1f, 0.1f, Color(1, 1, 1, 1), 1, effect);
  hero->ChangeFlashMat(0.5f, 0, 1, 0.2f, Color(1, 1, 1, 1), effect);
  // 0.2 s, twice the length given to the highlight and the dissolve, so both run out with the part
  // missing.
  Frames(10);
  hero->ResetToBornMaterials();
  EXPECT_EQ(BodyNow(), (std::vector<Material*>{lit, veil}));
}

TEST_F(EntityMaterialTest, AFlashWithNothingLeftToFadeCompletesOnTheNextStep) {
  struct Case {
    float min_strength;
    float fade_time;
  };
  // The first case has time to fade but no strength to lose; the other two have strength but a
  // time of zero or less, which cannot serve as a divisor for a speed.
  for (const Case& c : {Case{0, 0.5f}, Case{0.3f, 0}, Case{0.3f, -1}}) {
    completed.clear();
    // A speed of 0: the strength stays at the minimum.
    hero->ChangeFlashMat(0.5f, c.min_strength, 1, 0, Color(1, 1, 1, 1), effect);
    // The flash must stay on by itself for these frames, so that its end can be put down to the
    // fade-out.
    Frames(2);
    EXPECT_EQ(body->sharedMaterial(), effect);
    hero->FlashFadeOut(c.fade_time);
    // A single step has to be enough, even in the case that asked for a fade of 0.5 s.
    Frames(1);
    EXPECT_THAT(completed, testing::ElementsAre("flash 7")) << c.min_strength << " " << c.fade_time;
    EXPECT_EQ(BodyNow(), (std::vector<Material*>{lit, veil}));
  }
  completed.clear();
  hero->FlashFadeOut(0);  // no flash running: a fade with no speed, which does nothing
  Frames(3);
  EXPECT_THAT(completed, testing::IsEmpty());
}

}  // namespace
}  // namespace ormo::entity
