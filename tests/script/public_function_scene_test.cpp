// PublicFunction's scene-tree, transform, particle and renderer helpers, driven from Lua.
#include <gmock/gmock.h>

#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// The fixture adds nothing to LuaTest. The tests run whole Lua chunks through Fails, which gives
// back an empty string when a chunk finishes and the error text when an assert or a binding
// raises.
class PublicFunctionSceneTest : public test::LuaTest {};

// Child positions are checked while the parent is still unturned and unscaled, so the world
// position is a plain sum: (1, 2, 3) + (4, 5, 6) = (5, 7, 9). The parent turns only afterwards.
// SetObjRot sets the angle and SetObjRotSelf adds to it, so the forward vector goes from +x at 90
// degrees to -z at 180. Had the second call replaced the angle, f.z + 1 would be about 1 instead
// of 0.
TEST_F(PublicFunctionSceneTest, TransformsByPlainNumbersAndMissingObjects) {
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local parent = Engine.SceneObject("parent")
    local child = Engine.SceneObject("child")
    child.transform:SetParent(parent.transform)
    P.SetObjPos(parent, 1, 2, 3)
    P.SetObjLocalPos(child, 4, 5, 6)
    local x, y, z = P.GetObjPos(child)
    assert(x == 5 and y == 7 and z == 9, "world position of the child")
    x, y, z = P.GetObjLocalPos(child)
    assert(x == 4 and y == 5 and z == 6 and P.GetObjLocalPosX(child) == 4 and P.GetObjLocalPosY(child) == 5)
    P.SetObjLocalScale(child, 2, 2, 2)
    assert(child.transform.localScale.x == 2)

    -- +90 about y takes +z to +x; the turn about the object's own axes adds to what it has.
    P.SetObjRot(parent, 0, 90, 0)
    local f = parent.transform.forward
    assert(math.abs(f.x - 1) < 1e-5 and math.abs(f.z) < 1e-5)
    P.SetObjRotSelf(parent, 0, 90, 0)
    f = parent.transform.forward
    assert(math.abs(f.z + 1) < 1e-5, "two quarter turns face -z")

    -- nil is tolerated: setters do nothing, getters answer zeros.
    P.SetObjPos(nil, 1, 1, 1)
    x, y, z = P.GetObjPos(nil)
    assert(x == 0 and y == 0 and z == 0 and P.GetObjLocalPosX(nil) == 0)
    P.SetActive(nil, true)
    P.SetEnabled(nil, false)
    assert(P.FindChildNode(nil, "x") == nil)
  )"),
            "");
  // A destroyed object is missing too: the same members do nothing with it and answer zeros.
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local gone = Engine.SceneObject("gone")
    Engine.Object.DestroyImmediate(gone)
    P.SetObjPos(gone, 1, 2, 3)
    P.SetActive(gone, true)
    local x, y, z = P.GetObjPos(gone)
    assert(x == 0 and y == 0 and z == 0 and P.GetObjLocalPosY(gone) == 0)
  )"),
            "");
  // A value of another kind is still refused, naming the member.
  EXPECT_THAT(Fails("PublicFunction.SetObjPos(Engine.Vector3(), 1, 2, 3)"),
              ::testing::HasSubstr("bad argument #1 to 'PublicFunction.SetObjPos' (SceneObject expected"));
}

// Two nodes share the name "target": root/a/target and root/b/target. The order of the SetParent
// calls puts a before b, so a plain name finds the one under a, though a is inactive; a search
// that skipped inactive children would return the one under b. A name with a slash is followed as
// a path and reaches the second. SetLayerByTransform takes a layer name or a number and covers the
// whole subtree: 8 everywhere first, then 3 for a and its child while root keeps 8.
TEST_F(PublicFunctionSceneTest, ChildrenByNameLayersAndActivity) {
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local root = Engine.SceneObject("root")
    local a = Engine.SceneObject("a")
    local deep = Engine.SceneObject("target")
    local b = Engine.SceneObject("b")
    local near = Engine.SceneObject("target")
    a.transform:SetParent(root.transform)
    deep.transform:SetParent(a.transform)
    b.transform:SetParent(root.transform)
    near.transform:SetParent(b.transform)
    a:SetActive(false)
    -- Depth first from the first child, inactive children included.
    assert(P.FindChildNode(root.transform, "target") == deep.transform)
    assert(P.FindChildNode(root.transform, "b/target") == near.transform)
    assert(P.FindChildNode(root.transform, "none") == nil)

    P.SetLayerByTransform(root.transform, "Walkable")
    assert(root.layer == 8 and deep.layer == 8 and near.layer == 8)
    P.SetLayerByTransform(a.transform, 3)
    assert(a.layer == 3 and deep.layer == 3 and root.layer == 8)

    P.SetActive(a, true)
    assert(a.activeFlag)
    local box = root:AddComponent(Engine.BoxCollider)
    P.SetEnabled(box, false)
    assert(not box.enabled)

    assert(P.IsExistFunction("PublicFunction", "SetObjPos"))
    assert(P.IsExistFunction("Engine.SceneObject", "SetActive"))
    assert(P.IsExistFunction("SceneObject", "SetActive"))
    assert(P.IsExistFunction("Engine.BoxCollider", "StopAllRoutines") and P.IsExistFunction("BoxCollider", "Destroy"), "inherited")
    assert(not P.IsExistFunction("Engine.SceneObject", "NoSuchThing"))
    assert(not P.IsExistFunction("NoSuchClass", "SetActive"))
    assert(type(P.GetActiveSceneName()) == "string")
  )"),
            "");
}

// ScaleParticleSystem multiplies what it finds, so two calls with 2 give a factor of 4: size 1 to
// 4, speed 3 to 12, rotation 10 to 40. The scale of the part follows, while the effect object,
// which has no particle system, stays at 1. The system is stopped before the replay, so isPlaying
// can only be true because ReplayParticleEffect started it.
TEST_F(PublicFunctionSceneTest, ParticleScalesCompoundAndRenderersSwitchBelow) {
  // The sorting calls run one after the other on the same three renderers. With true, orders below
  // 100 rise by 100, so 50 becomes 150 while 100 and 120 stay. With false, orders above 100 drop
  // by 100, so 150 returns to 50 and 120 becomes 20. An order equal to layChange moves in neither
  // direction.
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local effect = Engine.SceneObject("effect")
    local part = Engine.SceneObject("part")
    part.transform:SetParent(effect.transform)
    local fx = part:AddComponent(Engine.ParticleSystem)
    fx.startSizeMultiplier, fx.startSpeedMultiplier, fx.startRotationMultiplier = 1, 3, 10
    part:SetActive(false)  -- inactive systems are scaled too
    P.ScaleParticleSystem(effect, 2)
    P.ScaleParticleSystem(effect, 2)
    assert(fx.startSizeMultiplier == 4 and fx.startSpeedMultiplier == 12 and fx.startRotationMultiplier == 40)
    assert(part.transform.localScale.x == 4 and effect.transform.localScale.x == 1)

    part:SetActive(true)
    fx:Stop()
    P.ReplayParticleEffect(effect)
    assert(fx.isPlaying)

    local hidden = Engine.SceneObject("hidden")
    hidden.transform:SetParent(effect.transform)
    local look = hidden:AddComponent(Engine.MeshRenderer)
    hidden:SetActive(false)
    P.SetGoRendererEnable(effect, false)
    assert(not look.enabled, "renderers of inactive objects are switched too")
    P.SetGoRendererEnable(effect, true)
    assert(look.enabled)

    -- Sorting orders move by layChange on one side of it only.
    hidden:SetActive(true)
    local orders = {50, 100, 120}
    local looks = {look}
    for i = 2, #orders do looks[i] = Engine.SceneObject("look" .. i):AddComponent(Engine.MeshRenderer) end
    for i = 2, #orders do looks[i].sceneObject.transform:SetParent(effect.transform) end
    for i, order in ipairs(orders) do looks[i].sortingOrder = order end
    P.SetEffectOrderLayer(effect, true, 100)
    assert(looks[1].sortingOrder == 150 and looks[2].sortingOrder == 100 and looks[3].sortingOrder == 120)
    P.SetEffectOrderLayer(effect, false, 100)
    assert(looks[1].sortingOrder == 50 and looks[2].sortingOrder == 100 and looks[3].sortingOrder == 20)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::script
