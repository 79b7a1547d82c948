/*
 * Init hooks each tab up: pointer events only change its look, while a click goes to Select.
 * ShowTab ends in Select too, which asks the check listener, frees the previous tab, locks the new
 * one and tells the listener. SetLook derives the look from whether the button is interactable, so
 * that flag and curIndex have to change together. The callbacks hold a handle to the bar, since a
 * tab may outlive it.
 */
#include "ui/widgets/ui_tabbar.h"

#include "engine/assets/sprite.h"
#include "engine/base/log.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui/binding/button_click_effect.h"

namespace ormo::ui {
namespace {

engine::SceneObject* ChildNamed(const engine::Button& tab, const std::string& name) {
  engine::Transform* child = tab.transform().Find(name);
  return child ? &child->sceneObject() : nullptr;
}

}  // namespace

// Both bounds count: btnCount shuts out buttons after the first gap, and the size guards against a
// row shortened since Init.
engine::Button* UITabbar::Tab(int index) const {
  if (index < 0 || index >= btnCount || size_t(index) >= tabs.size()) return nullptr;
  return tabs[size_t(index)].get();
}

void UITabbar::Init() {
  btnCount = 0;
  for (size_t i = 0; i < tabs.size(); ++i) {
    engine::Button* tab = tabs[i].get();
    if (!tab) break;
    const int index = int(i);
    const engine::Handle<UITabbar> self(this);
    auto* trigger = tab->sceneObject().AddComponent<engine::EventTrigger>();
    trigger
        ->Add(pointUpSetTextColor ? engine::EventTriggerType::PointerUp
                                  : engine::EventTriggerType::PointerDown)
        .callback.AddListener([self, index](engine::PointerEventData&) {
          if (UITabbar* bar = self.get()) bar->SetLook(index, true);
        });
    trigger->Add(engine::EventTriggerType::PointerExit)
        .callback.AddListener([self, index](engine::PointerEventData&) {
          if (UITabbar* bar = self.get()) bar->SetLook(index, false);
        });
    // Counted before SetLook, because Tab rejects an index that is not below btnCount. A tab
    // without the effect counts too: a click does not select it, but ShowTab can.
    ++btnCount;
    auto* effect = tab->GetComponent<ButtonClickEffect>();
    if (!effect) {
      engine::Log::Error("please add ButtonClickEffect !!!");
      continue;
    }
    // Init runs again after AddButton; without this a click would reach Select once per run.
    effect->RemoveClickListeners();
    SetLook(index, false);
    effect->AddClickListener([self, index] {
      if (UITabbar* bar = self.get()) bar->Select(index, true);
    });
  }
}

void UITabbar::RemoveAllListener() {
  listener = nullptr;
  checkListener = nullptr;
}

void UITabbar::SetLook(int index, bool pressed) {
  engine::Button* tab = Tab(index);
  if (!tab) return;
  const bool selected = pressed || !tab->interactable();
  if (!textColors.empty())
    if (engine::SceneObject* node = ChildNamed(*tab, textName))
      if (auto* label = node->GetComponent<engine::Text>()) {
        // Recorded before the first shift, so that offsets never add up: a base of (0, 10) with an
        // offset of (0, 4) gives (0, 14) however often the selected look is set.
        if (!isRecordPos) {
          vector3TextPos = label->transform().localPosition();
          isRecordPos = true;
        }
        // A single colour serves both looks.
        label->SetColor(selected ? textColors[std::min<size_t>(1, textColors.size() - 1)] : textColors[0]);
        const Vector3 shift = selected ? Vector3(vecTextSelectOffset, 0) : Vector3(0);
        label->transform().SetLocalPosition(vector3TextPos + shift);
      }
  if (icons.size() >= 2) {
    engine::SceneObject* normal = ChildNamed(*tab, icons[0]);
    engine::SceneObject* chosen = ChildNamed(*tab, icons[1]);
    if (normal && chosen) {
      normal->SetActive(!selected);
      chosen->SetActive(selected);
    }
  }
  SetMark(index);
}

// The mark follows curIndex and not the pressed look, so a finger on another tab does not light
// its mark.
void UITabbar::SetMark(int index) {
  if (index < 0 || size_t(index) >= selectImgs.size()) return;
  if (engine::SceneObject* mark = selectImgs[size_t(index)].get()) mark->SetActive(index == curIndex);
}

void UITabbar::ShowTab(int index0, bool isForce) {
  if (index0 < 1 || index0 > btnCount) return;  // before the subtraction, which the lowest int overflows
  const int index = index0 - 1;
  if (index == curIndex && !isForce) return;
  Select(index, false);
}

void UITabbar::Select(int index, bool fromClick) {
  if (fromClick && index == curIndex) return;
  engine::Button* tab = Tab(index);
  if (!tab) return;
  const engine::Handle<UITabbar> self(this);
  if (checkListener) {
    const CheckCanTab check = checkListener;  // the check may replace itself
    if (!check(index + 1) || !self) return;
  }
  const engine::Handle<engine::Button> chosen(tab);
  if (fromClick) tab->SetInteractable(false);
  const int previous = curIndex;
  if (engine::Button* before = Tab(previous)) {
    before->SetInteractable(true);
    // With no current tab, SetLook also turns the previous tab's mark off.
    curIndex = -1;
    SetLook(previous, false);
  }
  curIndex = index;
  // A forced ShowTab of the current tab has just made this same button interactable again, so the
  // lock has to come after that step.
  if (!fromClick) tab->SetInteractable(false);
  if (listener) {
    // A copy, as the listener may replace itself; it may also destroy the bar or the tab, hence
    // the check after the call.
    const Listener heard = listener;
    heard(index + 1);
    if (!self || !chosen) return;
  }
  // Drawn from the state the listener left: if it switched to another tab, this one gets its
  // normal look.
  SetLook(index, false);
}

engine::Button* UITabbar::GetButton(int index0) const { return index0 < 1 ? nullptr : Tab(index0 - 1); }

void UITabbar::SetIconSprite(int index, int idx, engine::Sprite* sprite) {
  if (index < 0 || size_t(index) >= tabs.size() || idx < 0 || size_t(idx) >= icons.size()) return;
  engine::Button* tab = tabs[size_t(index)].get();
  if (!tab) return;
  engine::SceneObject* node = ChildNamed(*tab, icons[size_t(idx)]);
  auto* image = node ? node->GetComponent<engine::UIImage>() : nullptr;
  if (!image) return;
  image->SetSprite(sprite);
  if (sprite) image->rectTransform().SetSizeDelta(sprite->rect.size());
}

void UITabbar::AddButton(engine::Button* btn, int index) {
  if (!btn || index < 0 || size_t(index) >= tabs.size()) return;
  // The first gap takes the button, wherever the index points.
  for (auto& entry : tabs)
    if (!entry) {
      entry = btn;
      break;
    }
  Init();
}

void UITabbar::ResetPosition() {
  Vector3 at = start;
  for (const auto& entry : tabs) {
    engine::Button* tab = entry.get();
    // Gaps and inactive tabs take no cell: with start 0 and a step of 100, tabs A, hidden B and C
    // put A at 0 and C at 100.
    if (!tab || !tab->sceneObject().activeFlag()) continue;
    tab->transform().SetLocalPosition(at);
    at += Vector3(cellSize, 0);
  }
}

}  // namespace ormo::ui
