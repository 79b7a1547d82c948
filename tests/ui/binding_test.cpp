/*
 * Drives the UI binding, its click effect and its event listener partly through Lua scripts and
 * partly through direct C++ calls. The fixture first runs one script that builds a small screen,
 * and the names that script leaves global (root, binding, button, effect, label, deep) are what
 * the later scripts work on. A script's asserts come back as text, so an empty string means that
 * it ran to its end. Touches enter as screen points and travel through frames to the button, while
 * some tests call the pointer handlers directly. C++ tests reach the same objects by name with
 * SceneObject::Find.
 */
#include <gmock/gmock.h>

#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "lua_fixture.h"
#include "ui/binding/button_click_effect.h"
#include "ui/binding/ui_binding.h"
#include "ui/binding/ui_event_listener.h"

namespace ormo::ui::test {
namespace {

// A template root with a binding over a few prefixed nodes, made from Lua as a screen would be.
constexpr const char* kScreen = R"(
  local function child(name, parent, kind)
    local object = Engine.SceneObject(name)
    local component = object:AddComponent(kind)
    object.transform:SetParent(parent.transform, false)
    return component
  end
  local canvas = Engine.SceneObject.Find("Canvas")
  root = Engine.SceneObject("Root")
  root.transform:SetParent(canvas.transform, false)
  binding = root:AddComponent(UIBinding)
  local ok = child("btnOk", root, Engine.Image)
  ok.transform.sizeDelta = Engine.Vector2(200, 80)
  button = ok.sceneObject:AddComponent(Engine.Button)
  effect = ok.sceneObject:AddComponent(ButtonClickEffect)
  label = child("txtTitle", root, Engine.Text)
  local panel = Engine.SceneObject("negPanel")
  panel.transform:SetParent(root.transform, false)
  deep = child("imgDeep", child("Holder", panel, Engine.Image).sceneObject, Engine.Image)
  label.pointerTarget = false
  deep.pointerTarget = false
  deep.transform.parent.sceneObject:GetComponent(Engine.Image).pointerTarget = false
  binding.nodes = { ok.sceneObject, button, label, panel }
)";

class BindingTest : public UiLuaTest {
 protected:
  // The base fixture has to come first because the screen script needs a running Lua state and the
  // object named Canvas. The script must succeed before any test goes on: a failure here would
  // show up later as nil globals.
  void SetUp() override {
    UiLuaTest::SetUp();
    ASSERT_EQ(Fails(kScreen), "");
    Frame();
  }
};

// Two matching rules are kept apart here. QueryNode ignores case, so "BTNOK" finds btnOk, while
// QueryType wants the prefix exactly: "btnX" gives "Button", but "Btn_ok" and the too short "bt"
// give nil. QueryNodeIndex counts from 0, unlike a Lua table: index 1 is the second entry, the
// button.
TEST_F(BindingTest, NodesResolveByNameAndByPrefix) {
  EXPECT_EQ(Fails(R"(
    assert(binding:NodesCount() == 4)
    -- Scanned from the last node: the button goes by its object's name, and comes before the object.
    assert(binding:QueryNode("BTNOK") == button)
    assert(binding:QueryNode("nothing") == nil)
    assert(binding:QueryNodeIndex(1) == button)
    assert(binding:QueryType("btnX") == "Button")
    assert(binding:QueryType("Btn_ok") == nil and binding:QueryType("bt") == nil)
    assert(binding:QueryType("stmRich") ~= nil)
    local found, message = UIBinding.FetchAbbrObject(label.sceneObject)
    assert(found == label and message == nil, tostring(message))
    assert(UIBinding.FetchAbbrObject(Engine.SceneObject.Find("negPanel")) == Engine.SceneObject.Find("negPanel"))
    local none, why = UIBinding.FetchAbbrObject(Engine.SceneObject.Find("Holder"))
    assert(none == nil and why:find("did not named as any ComponentAbbr"), why)
    assert(UIBinding.Find(root, "imgDeep") == deep)
    assert(UIBinding.Find(root, "negPanel/Holder/imgDeep", "Image") == deep)
    assert(UIBinding.Find(label, "Holder", Engine.Image) == nil and UIBinding.Find(root, "Holder", Engine.Image) ~= nil)
    assert(UIBinding.Find(root, "missing") == nil)
    assert(UIBinding.Find(root, "imgDeep", "Button") == nil)
    assert(UIBinding.BindingNode(label) == label.sceneObject)
  )"),
            "");
  // A destroyed node makes the count 0, and both kinds of IsDestroyed tell it apart from a missing one.
  EXPECT_EQ(Fails(R"(
    local holder = Engine.SceneObject.Find("negPanel")
    Engine.Object.DestroyImmediate(holder)
    assert(binding:NodesCount() == 0)
    assert(UIBinding.IsDestroyed(holder) and UIBinding.IsDestroyed(nil))
    assert(not holder:IsDestroyed() and ObjectExtension.IsDestroyed(nil))
    local _, message = UIBinding.FetchAbbrObject(holder)
    assert(message:find("has been Destroyed"), message)
  )"),
            "");
  // The range error counts the entries of the list, not the living nodes. One node is destroyed by
  // now and NodesCount answers 0, yet the message still speaks of 4.
  EXPECT_THAT(Fails("binding:QueryNodeIndex(9)"), testing::HasSubstr("outside the 4 nodes"));
}

// The counters and the recorded codes are Lua globals, so they carry over from script to script
// and each later assert counts on from the one before. Reordering the steps changes the expected
// totals.
TEST_F(BindingTest, TheListenerRelaysTheTenCodesAndTheEffectClicksOnce) {
  EXPECT_EQ(Fails(R"(
    codes = {}
    actions, sounds = 0, 0
    local listener = button.sceneObject:AddComponent(UIEventListener)
    listener:AddListener(function(code, object) codes[#codes + 1] = code; assert(object == button.sceneObject) end)
    listener:AddDragListener(UIEventType.OnDrag, function(code, object, at) dragged = at end)
    effect:AddClickListener(function() actions = actions + 1 end)
    ButtonClickEffect.PlaySoundAction = function(event, bank) sounds = sounds + 1; sound = event end
  )"),
            "");
  // This is the middle of a 1334 x 750 screen, where the 200 x 80 button lies.
  Tap({667, 375});
  // The click effect animates the scale, so it needs these frames to settle before the script can
  // expect a scale of 1 again.
  Frames(15);
  EXPECT_EQ(Fails(R"(
    -- Enter, down, up, click; the lifted finger then leaves.
    assert(table.concat(codes, ",", 1, 4) == "3,2,5,1", table.concat(codes, ","))
    assert(actions == 1 and sounds == 1 and sound == "UI/ui_click", actions .. " " .. sounds)
    assert(math.abs(button.transform.localScale.x - 1) < 1e-4, button.transform.localScale.x)
  )"),
            "");
  // A press that moves 5 pixels gives no click on release; the engine's click still runs it once.
  Touch(engine::TouchPhase::Began, {667, 375});
  Touch(engine::TouchPhase::Moved, {672, 375});
  Touch(engine::TouchPhase::Ended, {672, 375});
  // One action came from the tap and one from the moved press. A total of 3 would mean that the
  // listener and the engine's click had both run it.
  EXPECT_EQ(Fails("assert(actions == 2, actions)"), "");
  // Disabled: the sound still plays, the actions do not.
  EXPECT_EQ(Fails("effect:SetButtonEnabled(false); effect:OnPointerClick(Engine.PointerEventData())"), "");
  // Three sounds: the tap, the moved press and the click while disabled. The actions stay at 2
  // because the last click skipped them.
  EXPECT_EQ(Fails("assert(actions == 2 and sounds == 3, actions .. ' ' .. sounds)"), "");
}

// The handlers are called directly, so no touch or raycast is involved and only the scale is under
// test. Without tweening the new scale must be there when the call returns; with tweening it
// arrives over the following frames.
TEST_F(BindingTest, APressScalesByTheSetFactorAndTheReleaseBringsItBack) {
  auto* effect = engine::SceneObject::Find("btnOk")->GetComponent<ButtonClickEffect>();
  effect->isToTween = false;
  engine::PointerEventData data;
  effect->OnPointerDown(data);
  // No factor has been set yet, so 1.15 is the one a fresh effect carries. The press below uses
  // 0.9 instead, which shows that the factor is read at the press.
  EXPECT_FLOAT_EQ(effect->transform().localScale().x, 1.15f);
  effect->OnPointerUp(data);
  EXPECT_FLOAT_EQ(effect->transform().localScale().x, 1);
  effect->isToTween = true;
  effect->pressDownScale = 0.9f;
  effect->OnPointerDown(data);
  // Twelve frames are 0.24 s at 0.02 s each, enough for the press to reach its factor.
  Frames(12);
  EXPECT_NEAR(effect->transform().localScale().x, 0.9f, 1e-4);
  effect->OnPointerUp(data);
  Frames(8);  // 0.16 s: past the bounce to 1.05
  // On its way back from 0.9 the scale overshoots 1 before it settles, so a value above 1 proves
  // the bounce. Changing the frame count before this line can miss it.
  EXPECT_GT(effect->transform().localScale().x, 1.0f);
  // With these the release has had 18 frames, 0.36 s, and the bounce is over.
  Frames(10);
  EXPECT_NEAR(effect->transform().localScale().x, 1, 1e-4);
}

// SetClick replaces the earlier handlers unless its second argument is true. The count therefore
// goes to 2 after the added one and back to 1 after the next plain call. ResetNode must then empty
// both the button's own event and the effect's separate list.
TEST_F(BindingTest, ResetNodeStripsTheListenersOfEveryKindOfNode) {
  EXPECT_EQ(Fails(R"(
    local listener = button.sceneObject:AddComponent(UIEventListener)
    listener:AddListener(function() end)
    button:SetClick(function() end)
    button:SetClick(function() end, true)
    assert(button.onClick:GetListenerCount() == 2)
    button:SetClick(function() end)
    assert(button.onClick:GetListenerCount() == 1)
    effect:AddClickListener(function() end)
    local f = function() end
    effect:AddClickListener(f)
    effect:AddClickListener(f)
    effect:RemoveClickListener(f)
    binding:ResetNode()
    assert(button.onClick:GetListenerCount() == 0)
  )"),
            "");
  // The effect's list is counted from C++ on the component that the script created; the script
  // itself checked only the button.
  auto* effect = engine::SceneObject::Find("btnOk")->GetComponent<ButtonClickEffect>();
  EXPECT_EQ(effect->ClickListenerCount(), 0);
}

// The handler is added straight to the scroll view, not through the listener. It still has to go,
// because RemoveAllListeners also clears the value event of the linked scroll view and then drops
// the link.
TEST_F(BindingTest, RemovingAListenersStripsItsParentScrollView) {
  auto* scroll = Add<engine::ScrollRect>("srlList");
  auto* listener = Add<UIEventListener>("Cell", Vector2(0), Vector2(50, 50), scroll);
  listener->SetParentSR(scroll);
  scroll->onValueChanged.AddListener([](Vector2) {});
  listener->RemoveAllListeners();
  EXPECT_EQ(scroll->onValueChanged.listenerCount(), 0);
  EXPECT_EQ(listener->parentSR(), nullptr);
}

// An object on the ignore list is switched by its active flag, while the root outside the list is
// switched by its layer. With an empty list, the layer UI is expected even on deep, two levels
// below the panel. In the last call the root itself is ignored, so its active flag is what counts.
TEST_F(BindingTest, LayerSwitchingSkipsIgnoredSubtrees) {
  EXPECT_EQ(Fails(R"(
    local panel = Engine.SceneObject.Find("negPanel")
    MiscFunc.SetUIActiveByLayer(root, false, { panel })
    assert(root.layer == LayerMask.LayerNumber("UIHide"), root.layer)
    assert(not panel.activeFlag)
    MiscFunc.SetUIActiveByLayer(root, true, {})
    assert(deep.sceneObject.layer == LayerMask.LayerNumber("UI"))
    MiscFunc.SetUIActiveByLayer(root, true, { root })
    assert(root.activeFlag)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::ui::test
