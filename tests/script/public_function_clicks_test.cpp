// PublicFunction's members over the UI toolkit: click actions, drop-down options, input focus, and missing
// against destroyed objects.
#include <gmock/gmock.h>

#include "engine/assets/sprite.h"
#include "script/binding/value.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// Runs Lua scripts against PublicFunction's UI helpers and checks them by their visible effects:
// which click actions fire, what a drop-down holds, where the focus is. The scripts build their
// own objects and assert inside Lua; Fails returns the error text, so an empty string means that
// every assertion held. Native objects reach a script as globals, which must be set before it
// runs.
class PublicFunctionClicksTest : public test::LuaTest {
 protected:
  // Pushes through the base pointer type, so one helper takes whatever engine object a test makes.
  void SetGlobal(const char* name, engine::Object* value) {
    LuaValue<engine::Object*>::Push(machine->state(), value);
    lua_setglobal(machine->state(), name);
  }
};

// The local clicks() empties heard, invokes the effect and returns the letters the actions
// appended, so the string shows both count and order. Adding a, a, b gives "aab"; removing a takes
// out one of the two; either Set function replaces the whole list, leaving one letter.
TEST_F(PublicFunctionClicksTest, ClickActionsAreSetAddedAndRemovedOneAtATime) {
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local root = Engine.SceneObject("Canvas")
    root:AddComponent(Engine.Canvas)
    local go = Engine.SceneObject("Button")
    go.transform:SetParent(root.transform, false)
    go:AddComponent(Engine.Image)
    go:AddComponent(Engine.Button)
    local effect = go:AddComponent(ButtonClickEffect)
    local heard = ""
    local a = function() heard = heard .. "a" end
    local b = function() heard = heard .. "b" end
    local function clicks() heard = "" effect:Invoke() return heard end
    P.AddBtnClickListener(go, a)
    P.AddBtnClickListener(go, a)
    P.AddBtnClickListener(go, b)
    assert(clicks() == "aab")
    P.RemoveBtnClickListener(go, a)
    assert(clicks() == "ab", "one occurrence goes")
    P.SetBtnClickListener(go, b)
    assert(clicks() == "b")
    P.SetClickListener(go, a)
    assert(clicks() == "a")
    P.RemoveBtnClickListeners(go)
    assert(clicks() == "")
    local button = go:GetComponent(Engine.Button)
    P.SetButtonEnabled(go, false)
    assert(not button.interactable)
    P.SetButtonEnabled(go, true)
    assert(button.interactable)

    -- Without the object or its effect nothing happens.
    P.AddBtnClickListener(nil, a)
    P.SetBtnClickListener(Engine.SceneObject("plain"), a)
    P.RemoveBtnClickListeners(nil)
    P.SetButtonEnabled(nil, true)
  )"),
            "");
}

// Images pair with texts by position, so one icon for three texts leaves the second and third
// options without an image. The second call leaves one option rather than four, because it
// replaces the list instead of extending it.
TEST_F(PublicFunctionClicksTest, DropDownOptionsFocusAndMissingAgainstDestroyed) {
  // Made natively because the script uses it twice: as an option's image, and at the end as a live
  // asset that neither null test may report.
  auto* icon = engine::Asset::Make<engine::Sprite>("icon");
  SetGlobal("icon", icon);
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local dropdown = Engine.SceneObject("Dropdown"):AddComponent(Engine.Dropdown)
    P.SetDropdownOptionData(dropdown, {"one", "two", "three"}, {icon})
    local options = dropdown.options
    assert(#options == 3 and options[1].text == "one" and options[3].text == "three")
    assert(options[1].image == icon and options[2].image == nil and options[3].image == nil)
    P.SetDropdownOptionData(dropdown, {"only"}, {})
    assert(#dropdown.options == 1)
    P.SetDropdownOptionData(nil, {"x"}, {})

    assert(not P.IsFocusOnInputText(), "no event system")
    local events = Engine.SceneObject("EventSystem"):AddComponent(Engine.EventSystem)
    local field = Engine.SceneObject("Field"):AddComponent(Engine.InputField)
    events:SetSelection(field.sceneObject)
    assert(P.IsFocusOnInputText())
    events:SetSelection(dropdown.sceneObject)
    assert(not P.IsFocusOnInputText())

    local live = Engine.SceneObject("live")
    local dead = Engine.SceneObject("dead")
    Engine.Object.DestroyImmediate(dead)
    assert(P.IsNull(nil) and P.IsEngineObjectNull(nil))
    assert(not P.IsNull(dead) and P.IsEngineObjectNull(dead), "destroyed is not missing")
    assert(not P.IsNull(live) and not P.IsEngineObjectNull(live))
    assert(not P.IsNull(icon) and not P.IsEngineObjectNull(icon))
  )"),
            "");
}

}  // namespace
}  // namespace ormo::script
