// PublicFunction's questions about an entity's body.
#include <gmock/gmock.h>

#include "engine/animation/animation_assets.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "entity/facade/entity_behavior.h"
#include "script/binding/value.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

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
    idle.behaviours = {"AnimatorBehaviour"};
    engine::AnimatorLayer base;
    base.states = {idle};
    controller->layers = {base};
    controller->Prepare();
    auto* asset = engine::Asset::Make<engine::AnimatorControllerAsset>("Hooked");
    asset->controller = controller;
    return asset;
  }
};

TEST_F(PublicFunctionEntityTest, AnEntitysAnimatorAndItsStateHook) {
  engine::SceneObject* hooked = engine::SceneObject::Create("hooked");
  hooked->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(HookedController());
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

}  // namespace
}  // namespace ormo::script
