// PublicFunction: the click actions of buttons, the word filter, drop-down options and what the pointer has
// selected.
#include "engine/assets/sprite.h"
#include "engine/object/object_arg.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/events/event_system.h"
#include "script/api/public_function.h"
#include "ui/binding/button_click_effect.h"
#include "ui/filter/keyword_filter.h"

namespace ormo::script {
namespace {

// Turns script calls into calls on a component or engine object found at that moment, keeping no
// state here. The button functions look up the object's ButtonClickEffect through EffectOf, which
// gives null for a null object or one without the component, and they then do nothing and report
// nothing. The component is not added on demand, so it has to be on the object before an action is
// set.
ui::ButtonClickEffect* EffectOf(engine::SceneObject* go) {
  return go ? go->GetComponent<ui::ButtonClickEffect>() : nullptr;
}

}  // namespace

void PublicFunction::SetBtnClickListener(engine::SceneObject* go, ClickAction action) {
  if (auto* effect = EffectOf(go)) {
    // Clearing comes first; in the other order the new action would be removed along with the old
    // ones.
    effect->RemoveClickListeners();
    effect->AddClickListener(std::move(action));
  }
}

void PublicFunction::AddBtnClickListener(engine::SceneObject* go, ClickAction action) {
  if (auto* effect = EffectOf(go)) effect->AddClickListener(std::move(action));
}

void PublicFunction::RemoveBtnClickListener(engine::SceneObject* go, ClickAction action) {
  if (auto* effect = EffectOf(go)) effect->RemoveClickListener(std::move(action));
}

void PublicFunction::RemoveBtnClickListeners(engine::SceneObject* go) {
  if (auto* effect = EffectOf(go)) effect->RemoveClickListeners();
}

void PublicFunction::SetButtonEnabled(engine::SceneObject* go, bool bIsEnable) {
  if (auto* effect = EffectOf(go)) effect->SetButtonEnabled(bIsEnable);
}

// The second argument is accepted but ignored, so the result does not depend on it.
std::string PublicFunction::FilterString(const std::string& str, const engine::MessageValue&) {
  return ui::KeywordFilter::searchKeyword(str);
}

void PublicFunction::LoadFilterString(const std::string& str) { ui::KeywordFilter::LoadString(str); }

void PublicFunction::SetDropdownOptionData(engine::Dropdown* dropdown,
                                           const std::vector<std::string>& options,
                                           const std::vector<engine::Sprite*>& images) {
  if (!dropdown) return;
  std::vector<engine::OptionData> data;
  data.reserve(options.size());
  // Options and images pair up by index, and the option list sets the length: three options with
  // one image give one entry with a sprite and two with null, while surplus images are dropped.
  for (size_t i = 0; i < options.size(); ++i)
    data.push_back({options[i], i < images.size() ? images[i] : nullptr});
  dropdown->SetOptions(data);
}

bool PublicFunction::IsFocusOnInputText() {
  engine::EventSystem* events = engine::EventSystem::current();
  engine::SceneObject* selected = events ? events->currentSelection() : nullptr;
  // The selected object itself must carry the InputField; no event system or no selection gives
  // false.
  return selected && selected->GetComponent<engine::InputField>();
}

bool PublicFunction::IsNull(engine::ObjectArg<> obj) { return obj.missing(); }

bool PublicFunction::IsEngineObjectNull(engine::ObjectArg<> obj) { return obj.get() == nullptr; }

}  // namespace ormo::script
