// UITabbar: a row of buttons that behaves as tabs for the scripts. Exactly one tab is current once the
// scripts pick one; it cannot be pressed again (it is not interactable) until another becomes current. A
// script listener hears every switch with the tab's 1-based number, and a check listener may refuse one.
// Each tab shows a normal or a selected look: its label's colour and position, one of two icon children,
// and a selection mark.
//
// Clicks reach the bar through each tab's ButtonClickEffect; the pressed look follows the pointer through
// an event trigger on each tab. Tab numbers are 1-based for the scripts, 0-based inside. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_component.h"

namespace ormo::engine {
class Sprite;
}  // namespace ormo::engine

namespace ormo::ui {

class UITabbar : public engine::UIComponent {
 public:
  using Listener = engine::Callback<void(int)>;
  // Answers false to refuse the switch to that tab (1-based).
  using CheckCanTab = engine::Callback<bool(int)>;

  // Set on the template.
  std::vector<engine::Handle<engine::Button>> tabs;  // used up to the first empty entry
  std::vector<engine::Handle<engine::SceneObject>> selectImgs;
  std::string textName = "Text";
  std::vector<Color> textColors;   // normal, selected
  std::vector<std::string> icons;  // names of the normal and the selected icon child
  engine::Handle<engine::SceneObject> content;
  Vector3 start{0};
  Vector2 cellSize{0};
  Vector2 vecTextSelectOffset{0};
  bool pointUpSetTextColor = false;

  // One label position for the whole bar, taken from the first label it styles.
  Vector3 vector3TextPos{0};
  bool isRecordPos = false;
  int curIndex = -1;  // 0-based; -1 while no tab is current
  int btnCount = 0;
  Listener listener;
  CheckCanTab checkListener;

  void Init();
  void AddListener(Listener listener0) { listener = std::move(listener0); }
  void AddCheckListener(CheckCanTab listener0) { checkListener = std::move(listener0); }
  void RemoveAllListener();
  void ShowTab(int index0, bool isForce);
  engine::Button* GetButton(int index0) const;
  int GetButtonCount() const { return btnCount; }
  int GetCurIndex() const { return curIndex + 1; }
  engine::SceneObject* GetContent() const { return content.get(); }
  void SetTextColors(std::vector<Color> colors) { textColors = std::move(colors); }
  void SetTextName(std::string text) { textName = std::move(text); }
  void SetIconNames(std::vector<std::string> names) { icons = std::move(names); }
  void SetIconSprite(int index, int idx, engine::Sprite* sprite);
  void AddButton(engine::Button* btn, int index);
  void SetStart(float x, float y, float z) { start = {x, y, z}; }
  void SetCellSize(float x, float y) { cellSize = {x, y}; }
  void ResetPosition();

  void Awake() override { Init(); }
  void OnDestroy() override { RemoveAllListener(); }

  static void Describe(auto& type) {
    using T = UITabbar;
    type.Named("UITabbar");
    type.Base(engine::of<engine::UIComponent>);
    type.Saved("tabs", &T::tabs, engine::Says("the tab buttons, in order, up to the first empty entry"));
    type.Saved("selectImgs", &T::selectImgs, engine::Says("per tab, a mark shown only on the current tab"));
    type.Saved("textName", &T::textName, engine::Says("the name of each tab's label child (\"Text\")"));
    type.Saved("textColors", &T::textColors, engine::Says("the label colours: normal, selected"));
    type.Saved("icons", &T::icons, engine::Says("the names of each tab's normal and selected icon children"));
    type.Saved("content", &T::content, engine::Says("a node the scripts can fetch"));
    type.Saved("start", &T::start, engine::Says("where ResetPosition puts the first tab"));
    type.Saved("cellSize", &T::cellSize, engine::Says("the step between tabs for ResetPosition"));
    type.Saved("vecTextSelectOffset", &T::vecTextSelectOffset, engine::Says("the selected label's shift"));
    type.Saved("pointUpSetTextColor", &T::pointUpSetTextColor,
               engine::Says("the pressed look starts on release instead of press"));
    type.Method("Init", &T::Init, engine::Says("", "takes the tabs up; also when the component is made"));
    type.Method("AddListener", &T::AddListener,
                engine::Says("listener0", "listener0(index) when a tab is chosen (1-based)"));
    type.Method("AddCheckListener", &T::AddCheckListener,
                engine::Says(
                    "listener0",
                    "listener0(index) asks whether a tab (1-based) may be chosen; false refuses the switch"));
    type.Method("RemoveAllListener", &T::RemoveAllListener, engine::Says("", "drops both listeners"));
    type.Method(
        "ShowTab", &T::ShowTab,
        engine::Says("index0, isForce", "chooses tab index0 (1-based); isForce even when it is current"));
    type.Method("GetButton", &T::GetButton,
                engine::Says("index0", "the tab button with the 1-based number, or nil"));
    type.Method("GetButtonCount", &T::GetButtonCount, engine::Says("", "the number of tabs"));
    type.Method("GetCurIndex", &T::GetCurIndex, engine::Says("", "the current tab (1-based), 0 when none"));
    type.Method("GetContent", &T::GetContent, engine::Says("", "the content node"));
    type.Method("SetTextColors", &T::SetTextColors, engine::Says("colors", "sets the label colours"));
    type.Method("SetTextName", &T::SetTextName, engine::Says("text", "sets the label child's name"));
    type.Method("SetIconNames", &T::SetIconNames, engine::Says("names", "sets the icon children's names"));
    type.Method("SetIconSprite", &T::SetIconSprite,
                engine::Says("index, idx, sprite", "puts the sprite on icon idx of tab index (0-based)"));
    type.Method("AddButton", &T::AddButton, engine::Says("btn, index", "adds a tab button"));
    type.Method("SetStart", &T::SetStart, engine::Says("x, y, z", "sets where the first tab stands"));
    type.Method("SetCellSize", &T::SetCellSize, engine::Says("x, y", "sets the step between tabs"));
    type.Method("ResetPosition", &T::ResetPosition,
                engine::Says("", "lays the tabs out from start by cellSize"));
  }

 private:
  // The tab of that 0-based number among those in use, or null.
  engine::Button* Tab(int index) const;
  // Shows the look that the tab's state calls for, or the selected look while it is pressed.
  void SetLook(int index, bool pressed);
  void SetMark(int index);
  void Select(int index, bool fromClick);
};

}  // namespace ormo::ui
