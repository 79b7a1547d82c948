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
    type.Saved("tabs", &T::tabs);
    type.Saved("selectImgs", &T::selectImgs);
    type.Saved("textName", &T::textName);
    type.Saved("textColors", &T::textColors);
    type.Saved("icons", &T::icons);
    type.Saved("content", &T::content);
    type.Saved("start", &T::start);
    type.Saved("cellSize", &T::cellSize);
    type.Saved("vecTextSelectOffset", &T::vecTextSelectOffset);
    type.Saved("pointUpSetTextColor", &T::pointUpSetTextColor);
    type.Method("Init", &T::Init);
    type.Method("AddListener", &T::AddListener);
    type.Method("AddCheckListener", &T::AddCheckListener);
    type.Method("RemoveAllListener", &T::RemoveAllListener);
    type.Method("ShowTab", &T::ShowTab);
    type.Method("GetButton", &T::GetButton);
    type.Method("GetButtonCount", &T::GetButtonCount);
    type.Method("GetCurIndex", &T::GetCurIndex);
    type.Method("GetContent", &T::GetContent);
    type.Method("SetTextColors", &T::SetTextColors);
    type.Method("SetTextName", &T::SetTextName);
    type.Method("SetIconNames", &T::SetIconNames);
    type.Method("SetIconSprite", &T::SetIconSprite);
    type.Method("AddButton", &T::AddButton);
    type.Method("SetStart", &T::SetStart);
    type.Method("SetCellSize", &T::SetCellSize);
    type.Method("ResetPosition", &T::ResetPosition);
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
