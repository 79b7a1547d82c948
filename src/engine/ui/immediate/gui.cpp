/*
 * Runs immediate-mode GUI code over pooled UI elements that outlive the frame. The first component
 * to be enabled registers one layout phase handler, which from then on calls the listed components
 * that are active. During such a pass the nth label or button call takes the nth element of its
 * pool, which grows when it runs out; elements left over are hidden afterwards. Clients, pools,
 * counters and the press position live in one shared state, so labels and buttons belong inside a
 * pass, where the counters start from 0.
 */
#include "engine/ui/immediate/gui.h"

#include <algorithm>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/object/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace ormo::engine {
namespace {

constexpr Color kButtonFace{0.25f, 0.25f, 0.25f, 0.85f};

struct GuiState {
  bool installed = false;
  std::vector<Handle<ImmediateGuiComponent>> clients;
  Handle<SceneObject> root;
  std::vector<Handle<Text>> labels;
  std::vector<Handle<UIImage>> buttons;
  size_t labelsUsed = 0, buttonsUsed = 0;
  Vector2 pressedAt{-1, -1};  // where the primary button went down, in GUI pixels; negative for none
};
Global<GuiState> gui;

// The mouse in GUI pixels: from the top left.
Vector2 Pointer() {
  const Vector3 mouse = Input::mousePosition();
  return {mouse.x, static_cast<float>(Screen::height()) - mouse.y};
}

bool Inside(const Rect& rect, Vector2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
         point.y <= rect.y + rect.height;
}

SceneObject& Root() {
  GuiState& s = *gui;
  if (SceneObject* root = s.root.get()) return *root;
  SceneObject* root = SceneObject::Create("GUI");
  root->AddComponent<Canvas>()->SetSortingOrder(GUI::kSortingOrder);
  SurviveSceneLoads(root);
  s.root = root;
  s.labels.clear();
  s.buttons.clear();
  return *root;
}

void Place(RectTransform& rect, const Rect& position) {
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({0, 1});
  rect.SetPivot({0, 1});
  // Anchored at the parent's upper left, where y grows upwards, while GUI y grows downwards: y 20
  // becomes -20.
  rect.SetAnchoredPosition({position.x, -position.y});
  rect.SetSizeDelta({position.width, position.height});
}

Text& MakeText(SceneObject& parent) {
  SceneObject* node = SceneObject::Create("Label");
  node->transform().SetParent(&parent.transform(), false);
  auto* text = node->AddComponent<Text>();
  text->SetPointerTarget(false);
  return *text;
}

void Style(Text& text, const std::string& content, const LabelStyle& style) {
  text.SetText(content);
  text.SetFontSize(style.fontSize);
  text.SetFontStyle(style.fontStyle);
  text.SetColor(style.textColor);
}

void Pass() {
  GuiState& s = *gui;
  s.labelsUsed = s.buttonsUsed = 0;
  if (Input::GetMouseButtonDown(0)) s.pressedAt = Pointer();
  // Walks a copy, because a client may enable or disable components while it draws, and that
  // changes `clients`.
  for (const Handle<ImmediateGuiComponent>& handle : std::vector<Handle<ImmediateGuiComponent>>(s.clients))
    if (ImmediateGuiComponent* client = handle.get(); client && client->isActiveAndEnabled())
      Guard("OnDrawGui", [&] { client->OnDrawGui(); });
  for (size_t i = s.labelsUsed; i < s.labels.size(); ++i)
    if (Text* label = s.labels[i].get()) label->sceneObject().SetActive(false);
  for (size_t i = s.buttonsUsed; i < s.buttons.size(); ++i)
    if (UIImage* button = s.buttons[i].get()) button->sceneObject().SetActive(false);
  // Forgotten only after the clients ran: in the frame of the release the buttons still compare
  // the press position.
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) s.pressedAt = {-1, -1};
  std::erase_if(s.clients, [](const Handle<ImmediateGuiComponent>& client) { return !client; });
}

}  // namespace

void GUI::Label(const Rect& position, const std::string& text, const LabelStyle& style) {
  GuiState& s = *gui;
  // Comes before the pool is looked at: when the root has been destroyed, Root() makes a new one
  // and empties both pools.
  SceneObject& root = Root();
  if (s.labelsUsed == s.labels.size()) s.labels.emplace_back(&MakeText(root));
  Text* label = s.labels[s.labelsUsed++].get();
  if (!label) throw Error("a GUI label was destroyed");
  label->sceneObject().SetActive(true);
  Place(label->rectTransform(), position);
  Style(*label, text, style);
}

bool GUI::Button(const Rect& position, const std::string& text, const LabelStyle& style) {
  GuiState& s = *gui;
  SceneObject& root = Root();
  if (s.buttonsUsed == s.buttons.size()) {
    SceneObject* node = SceneObject::Create("Button");
    node->transform().SetParent(&root.transform(), false);
    auto* face = node->AddComponent<UIImage>();
    face->SetColor(kButtonFace);
    RectTransform& caption = MakeText(*node).rectTransform();
    // Anchors on opposite corners with no extra size make the caption cover the face, whatever
    // size the face is given.
    caption.SetAnchorMin({0, 0});
    caption.SetAnchorMax({1, 1});
    caption.SetSizeDelta({0, 0});
    s.buttons.emplace_back(face);
  }
  UIImage* face = s.buttons[s.buttonsUsed++].get();
  if (!face) throw Error("a GUI button was destroyed");
  face->sceneObject().SetActive(true);
  Place(face->rectTransform(), position);
  // The caption was made as the face's first child, so it is found at index 0.
  Text* caption = face->transform().GetChild(0)->sceneObject().GetComponent<Text>();
  Style(*caption, text, style);
  caption->SetAlignment(TextAnchor::MiddleCenter);
  // With a button at x 10 and width 100, a press at x 20 and a release at x 50 on the same row
  // count as a click; a release at x 200 does not.
  return Input::GetMouseButtonUp(0) && Inside(position, Pointer()) && Inside(position, s.pressedAt);
}

// An override in a derived class has to call this one, or the component is not listed and
// OnDrawGui is not called.
void ImmediateGuiComponent::OnEnable() {
  GuiState& s = *gui;
  if (!s.installed) {
    s.installed = true;
    World::AddPhaseHandler(Phase::kLayout, [] { Pass(); });
  }
  s.clients.emplace_back(this);
}

void ImmediateGuiComponent::OnDisable() {
  std::erase_if(gui->clients,
                [this](const Handle<ImmediateGuiComponent>& client) { return client.get() == this; });
}

}  // namespace ormo::engine
