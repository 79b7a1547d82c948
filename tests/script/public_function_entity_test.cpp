// PublicFunction's questions about an entity's body, and the scene effects that scripts start.
#include <gmock/gmock.h>

#include "engine/animation/animation_assets.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "entity/effect/sfx_behavior.h"
#include "entity/facade/entity_behavior.h"
#include "render/effects/light_map_change_effect.h"
#include "render/settings/render_setting.h"
#include "render/weather/weather_effect.h"
#include "script/binding/value.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// Builds entities, lighting and weather objects natively, hands some of them to Lua as globals,
// and checks what PublicFunction and the effect components do with them. Animator lookups are
// asserted inside the script, while the scene effects are read back from the native components
// after the script has run. Each test makes its objects before the script that needs them, and
// repeats its call where the needed object is absent to show that nothing is raised.
class PublicFunctionEntityTest : public test::LuaTest {
 protected:
  void SetGlobal(const char* name, engine::Object* value) {
    LuaValue<engine::Object*>::Push(machine->state(), value);
    lua_setglobal(machine->state(), name);
  }
  // A controller whose one state carries the state hook.
  static engine::AnimatorControllerAsset* HookedController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "idle";
    clip->length = 1;
    engine::AnimatorState idle{"idle", clip};
    // Must be set before the state goes into the layer: the braces below copy idle, and then base,
    // so later changes to either would not reach the controller.
    idle.behaviours = {"AnimatorBehaviour"};
    engine::AnimatorLayer base;
    base.states = {idle};
    controller->layers = {base};
    // Comes after the layers are filled in, so that it works on the finished controller.
    controller->Prepare();
    auto* asset = engine::Asset::Make<engine::AnimatorControllerAsset>("Hooked");
    asset->controller = controller;
    return asset;
  }
};

// The two results are independent: the animator needs only the component, the hook also needs a
// controller whose state names it. So hooked yields both, plain only the animator, and bare and
// nil neither.
TEST_F(PublicFunctionEntityTest, AnEntitysAnimatorAndItsStateHook) {
  engine::SceneObject* hooked = engine::SceneObject::Create("hooked");
  hooked->AddComponent<engine::Animator>()->SetController(HookedController());
  SetGlobal("hooked", hooked->AddComponent<entity::EntityBehavior>());
  engine::SceneObject* plain = engine::SceneObject::Create("plain");
  plain->AddComponent<engine::Animator>();
  SetGlobal("plain", plain->AddComponent<entity::EntityBehavior>());
  SetGlobal("bare", engine::SceneObject::Create("bare")->AddComponent<entity::EntityBehavior>());
  engine::World::RunFrame(0.02);
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local animator, hook = P.GetAnimatorBehaviour(hooked)
    assert(animator == hooked.sceneObject:GetComponent(Engine.Animator) and hook ~= nil)
    hook:EnableCallBack(1)
    assert(hook:GetEnableCallBack() == 1)
    animator, hook = P.GetAnimatorBehaviour(plain)
    assert(animator ~= nil and hook == nil, "no controller, no hook")
    animator, hook = P.GetAnimatorBehaviour(bare)
    assert(animator == nil and hook == nil)
    animator, hook = P.GetAnimatorBehaviour(nil)
    assert(animator == nil and hook == nil)
  )"),
            "");
}

TEST_F(PublicFunctionEntityTest, ScriptsSwitchTheSceneLightingSetAndStartWeatherEffects) {
  EXPECT_EQ(Fails("PublicFunction.SetSceneLightMapActiveIndex(1)"), "") << "no switcher: nothing happens";
  auto* lighting = engine::SceneObject::Create("Lighting")->AddComponent<render::LightMapChangeEffect>();
  engine::SceneObject* night = engine::SceneObject::Create("Night");
  // Only entry 1 lists Night. Switching to entry 0 must therefore turn off objects that belong to
  // another entry, and switching to 1 turns Night on again.
  lighting->lightmapInfoList.resize(2);
  lighting->lightmapInfoList[1].sceneObjectList = {night};
  lighting->SwitchLightmap(0);
  EXPECT_FALSE(night->activeFlag());
  EXPECT_EQ(Fails("PublicFunction.SetSceneLightMapActiveIndex(1)"), "");
  EXPECT_EQ(lighting->activeIndex, 1);
  EXPECT_TRUE(night->activeFlag());

  engine::SceneObject::Create("Scene")->AddComponent<render::RenderSetting>();
  engine::SceneObject* storm = engine::SceneObject::Create("Storm");
  auto* weather = storm->AddComponent<render::WeatherEffect>();
  // A change that takes time, so the state read straight after the call, with no frame in between,
  // is still the transition.
  weather->enterChangeTime = 2;
  engine::SceneObject* part = engine::SceneObject::Create("Part");
  // The effect sits on the child and the weather on its parent, so the call has to climb to the
  // root to find it.
  part->transform().SetParent(&storm->transform());
  SetGlobal("rain", part->AddComponent<entity::SfxBehavior>());
  SetGlobal("dry", engine::SceneObject::Create("Dry")->AddComponent<entity::SfxBehavior>());
  EXPECT_EQ(Fails("rain:SetWeatherSfx()"), "");
  EXPECT_EQ(weather->state(), render::WeatherState::ChangingToRain) << "the effect's root rains";
  EXPECT_EQ(Fails("dry:SetWeatherSfx()"), "") << "no weather on the root: logged, nothing raised";
}

}  // namespace
}  // namespace ormo::script
