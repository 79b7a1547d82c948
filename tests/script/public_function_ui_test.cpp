// PublicFunction's UI helpers on a canvas built from Lua: rectangles and colours by numbers, what lies under
// the pointer, texts cut to their rectangle, grey materials and camera layers.
#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/device/input.h"
#include "engine/scene/world.h"
#include "script/binding/value.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// The screen is built from Lua globals (root, canvas, events, button, label and the helper child),
// not locals, because each test runs several separate chunks that must find the same objects.
class PublicFunctionUiTest : public test::LuaTest {
 protected:
  // A fatal failure here keeps the test body from running, so a canvas that could not be built is
  // reported once and not as a string of nil errors.
  void SetUp() override { ASSERT_EQ(Fails(kScreen), ""); }
  static void Frame() { engine::World::RunFrame(0.02); }
  template <class T>
  void SetGlobal(const char* name, T* value) {
    // lua_setglobal pops the value that Push has just placed on the stack, so the stack ends at
    // the height it had before.
    LuaValue<T*>::Push(machine->state(), value);
    lua_setglobal(machine->state(), name);
  }

  // A canvas over the 1334 x 750 screen with a 200 x 60 button at its centre and a 120 x 30 label.
  static constexpr const char* kScreen = R"(
    function child(name, parent, kind)
      local object = Engine.SceneObject(name)
      local component = object:AddComponent(kind)
      object.transform:SetParent(parent.transform, false)
      return component
    end
    root = Engine.SceneObject("Canvas")
    canvas = root:AddComponent(Engine.Canvas)
    root:AddComponent(Engine.UIRaycaster)
    events = Engine.SceneObject("EventSystem"):AddComponent(Engine.EventSystem)
    button = child("Button", root, Engine.Image)
    button.transform.sizeDelta = Engine.Vector2(200, 60)
    label = child("Label", root, Engine.Text)
    label.pointerTarget = false
    label.fontSize = 20
    label.transform.sizeDelta = Engine.Vector2(120, 30)
  )";
};

// Each single-axis setter is checked to leave the other axis alone: (10, 20) becomes (30, 20)
// after SetObjUIPosX and (30, -5) after SetObjUIPosY. The colour parts 0.5, 0.25 and 0.75 are
// exact in binary, which is why they can be compared with ==. Objects without a rectangle or a
// graphic have fixed answers: 0.5, 0.5 for the pivot and four zeros for the colour.
TEST_F(PublicFunctionUiTest, RectanglesAndColoursByPlainNumbers) {
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local go = button.sceneObject
    P.SetObjUIPos(go, 10, 20)
    P.SetObjUIPosX(go, 30)
    local x, y = P.GetObjUIPos(go)
    assert(x == 30 and y == 20, "the anchored y is kept")
    P.SetObjUIPosY(go, -5)
    x, y = P.GetObjUIPos(go)
    assert(x == 30 and y == -5)
    P.SetObjUISize(go, 80, 40)
    local w, h = P.GetObjUISize(go)
    assert(w == 80 and h == 40)
    P.SetSizeDelta(go.transform, 90, 45)
    w, h = P.GetObjUISize(go)
    assert(w == 90 and h == 45)
    P.SetObjUIPivot(go, 0, 1)
    local px, py = P.GetObjUIPivot(go)
    assert(px == 0 and py == 1)
    px, py = P.GetObjUIPivot(nil)
    assert(px == 0.5 and py == 0.5, "the centre without a rectangle")
    px, py = P.GetObjUIPivot(Engine.SceneObject("plain"))
    assert(px == 0.5 and py == 0.5)
    P.SetObjUIAnchorMin(go, 0, 0)
    P.SetObjUIAnchorMax(go, 1, 1)
    P.SetObjUIOffsetMin(go, 5, 6)
    P.SetObjUIOffsetMax(go, -7, -8)
    local r = go.transform
    assert(r.anchorMax.x == 1 and r.offsetMin.x == 5 and r.offsetMin.y == 6 and r.offsetMax.y == -8)

    P.SetObjUIColor(go, 1, 0.5, 0.25, 0.75)
    local cr, cg, cb, ca = P.GetObjUIColor(go)
    assert(cr == 1 and cg == 0.5 and cb == 0.25 and ca == 0.75)
    cr, cg, cb, ca = P.GetObjUIColor(root)
    assert(cr == 0 and cg == 0 and cb == 0 and ca == 0, "no graphic")
    P.SetObjUIPos(nil, 1, 1)
    x, y = P.GetObjUIPos(nil)
    assert(x == 0 and y == 0)
  )"),
            "");
}

TEST_F(PublicFunctionUiTest, WhatLiesUnderThePointer) {
  Frame();
  // Half of 1334 x 750, the middle of the button. Input is injected first and a frame run after
  // it, before Lua asks what the pointer touches.
  engine::Input::InjectMousePosition({667, 375});
  Frame();
  // The label has pointerTarget off, so the button is what the ray finds. ScreenPointToLocal
  // measures from the button's centre: (677, 380) less (667, 375) gives (10, 5). The
  // IsPointerInTransform checks pass a zero point, far from the button, so their answers follow
  // the event system's selection: true for the selected button and for its ancestor root, false
  // for the label beside it and for nil.
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    assert(P.CheckGuiRaycastObjectsList(canvas) == button.sceneObject)
    assert(P.CheckGuiRaycastObjectsList(root:GetComponent(Engine.UIRaycaster)) == button.sceneObject)
    local local_point = P.ScreenPointToLocal(button.transform, Engine.Vector2(677, 380), nil)
    assert(local_point.x == 10 and local_point.y == 5)

    -- A canvas without a ray caster of its own gets one.
    local other = Engine.SceneObject("Other"):AddComponent(Engine.Canvas)
    assert(P.CheckGuiRaycastObjectsList(other) == nil)
    assert(other.sceneObject:GetComponent(Engine.UIRaycaster) ~= nil)

    events:SetSelection(button.sceneObject)
    assert(P.IsPointerInTransform(Engine.Vector3(0, 0, 0), root.transform))
    assert(P.IsPointerInTransform(Engine.Vector2(0, 0), button.transform))
    assert(not P.IsPointerInTransform(Engine.Vector3(0, 0, 0), label.transform))
    assert(not P.IsPointerInTransform(Engine.Vector3(0, 0, 0), nil))
  )"),
            "");
  // The mouse is still at the screen centre, so the camera's ray runs along +z through both boxes,
  // at 5 and at 9. The event mask goes back to -1, all bits set, before the culling mask is
  // cleared; otherwise the second nil would not show that the camera's own mask counts.
  EXPECT_EQ(Fails(R"(
    -- Scene objects under the pointer, seen through a camera's physics ray caster.
    local eye = Engine.SceneObject("eye")
    local camera = eye:AddComponent(Engine.Camera)
    local caster = eye:AddComponent(Engine.PhysicsRaycaster)
    local near = Engine.SceneObject("near")
    near.transform.position = Engine.Vector3(0, 0, 5)
    near:AddComponent(Engine.BoxCollider)
    local far = Engine.SceneObject("far")
    far.transform.position = Engine.Vector3(0, 0, 9)
    far:AddComponent(Engine.BoxCollider)
    assert(PublicFunction.CheckGui3DRaycastObjectsList(caster) == near, "the nearest first")
    caster.eventMask = 0
    assert(PublicFunction.CheckGui3DRaycastObjectsList(caster) == nil)
    caster.eventMask = -1
    camera.cullingMask = 0
    assert(PublicFunction.CheckGui3DRaycastObjectsList(caster) == nil, "only what the camera sees")
    assert(PublicFunction.CheckGui3DRaycastObjectsList() == nil, "no app object, no UI camera")
  )"),
            "");
  // The button covers x from 567 to 767 and y from 345 to 405, so this corner point hits nothing.
  engine::Input::InjectMousePosition({20, 20});
  Frame();
  EXPECT_EQ(Fails("assert(PublicFunction.CheckGuiRaycastObjectsList(canvas) == nil)"), "");

  engine::Input::InjectTouch(0, engine::TouchPhase::Began, {667, 375});
  Frame();
  EXPECT_EQ(Fails("assert(PublicFunction.CheckGuiRaycastObjects())"), "");
  // One pixel to the side is still over the button, so only the change of phase can turn the
  // answer to false.
  engine::Input::InjectTouch(0, engine::TouchPhase::Moved, {668, 375});
  Frame();
  EXPECT_EQ(Fails("assert(not PublicFunction.CheckGuiRaycastObjects(), 'only a touch that has just begun')"),
            "");
  engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {668, 375});
  Frame();
  Frame();
  EXPECT_EQ(Fails("assert(not PublicFunction.CheckGuiRaycastObjects(), 'no touch')"), "");
}

// The ellipsis takes three bytes in UTF-8, so the last three bytes of a cut text are compared with
// it and sub(1, -4) is the text kept before it. The second sample repeats a two-byte character: an
// odd number of kept bytes would mean that one was split. With a rectangle only 1 high and a font
// size of 20 no line fits, and the ellipsis stands alone.
TEST_F(PublicFunctionUiTest, TextsAreCutToTheirRectangleByWholeCharacters) {
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    P.SetTextWithEllipsis(label, "short")
    assert(label.text == "short", "a text that fits is left as it is")

    local long = string.rep("word ", 40)
    P.SetTextWithEllipsis(label, long)
    local cut = label.text
    assert(#cut < #long and cut:sub(-3) == "\226\128\166", cut)
    assert(long:sub(1, #cut - 3) == cut:sub(1, -4), "the start is kept")

    local accents = string.rep("\195\169", 200)
    P.SetTextWithEllipsis(label, accents)
    local body = label.text:sub(1, -4)
    assert(#body > 0 and #body % 2 == 0 and body == string.rep("\195\169", #body / 2), "no character is split")

    label.transform.sizeDelta = Engine.Vector2(120, 1)
    P.SetTextWithEllipsis(label, "nothing fits")
    assert(label.text == "\226\128\166", "nothing fits: the ellipsis alone")
    P.SetTextWithEllipsis(nil, "x")
  )"),
            "");
}

TEST_F(PublicFunctionUiTest, GreyMaterialsNativeSizesAndCameraLayers) {
  SetGlobal("grey", engine::Asset::Make<engine::Material>("grey"));
  auto* sprite = engine::Asset::Make<engine::Sprite>("icon");
  // This 64 x 32 rectangle is the native size that CheckSpriteSetNative compares with the button's
  // below.
  sprite->rect = {0, 0, 64, 32};
  SetGlobal("sprite", sprite);
  // SetTextGray runs first and must leave the button's image alone, so the button can still show
  // that SetImageGray changes it. CheckSpriteSetNative answers true when the sizes differ, even by
  // one unit on one axis (33 against 32), and false when they match or there is no sprite.
  // "Walkable" is layer 8, so its bit in an empty culling mask is 1 << 8 = 256, and switching it
  // off returns the mask to 0.
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local hidden = child("Hidden", root, Engine.Image)
    hidden.sceneObject:SetActive(false)
    P.SetTextGray(root, grey)
    assert(label.material == grey and button.material ~= grey)
    P.SetImageGray(root, grey)
    assert(button.material == grey and hidden.material ~= grey, "active graphics only")

    button.transform.sizeDelta = Engine.Vector2(64, 32)
    assert(not P.CheckSpriteSetNative(button.sceneObject, sprite))
    button.transform.sizeDelta = Engine.Vector2(64, 33)
    assert(P.CheckSpriteSetNative(button.sceneObject, sprite))
    assert(not P.CheckSpriteSetNative(button.sceneObject, nil) and not P.CheckSpriteSetNative(root, nil))
    P.SetSpriteWithRes(button.sceneObject, sprite, false)
    assert(button.sprite == sprite)

    local camera = Engine.SceneObject("camera"):AddComponent(Engine.Camera)
    camera.cullingMask = 0
    P.SetCameraLayer(camera, "Walkable", true)
    assert(camera.cullingMask == 256 and P.IsCameraLayerEnable(camera, "Walkable"))
    P.SetCameraLayer(camera, "Walkable", false)
    assert(camera.cullingMask == 0 and not P.IsCameraLayerEnable(camera, "Walkable"))
    assert(not P.IsCameraLayerEnable(nil, "Walkable"))
  )"),
            "");
}

}  // namespace
}  // namespace ormo::script
