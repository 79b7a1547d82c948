/*
 * Subscribes to the text element found in Awake, rewrites its string when a mesh change finds a
 * plain space in it, and unsubscribes in OnDestroy. Both callbacks are made from the same object
 * and method, so that the removal can match the listener that was added.
 */
#include "ui/text/effects/non_breaking_space_text_component.h"

#include "engine/describe/describe.h"

namespace ormo::ui {
namespace {

const bool kRegistered =
    (engine::ClassInfo::Register(engine::ClassOf<NonBreakingSpaceTextComponent>()), true);

}  // namespace

void NonBreakingSpaceTextComponent::Awake() {
  text_ = GetComponent<engine::Text>();
  if (engine::Text* text = text_.get())
    text->AddMeshChangedListener(
        engine::Callback<void()>::Method(this, &NonBreakingSpaceTextComponent::OnTextDirty));
}

void NonBreakingSpaceTextComponent::OnDestroy() {
  if (engine::Text* text = text_.get())
    text->RemoveMeshChangedListener(
        engine::Callback<void()>::Method(this, &NonBreakingSpaceTextComponent::OnTextDirty));
}

void NonBreakingSpaceTextComponent::OnTextDirty() {
  engine::Text* text = text_.get();
  if (!text || text->text().find(' ') == std::string::npos) return;
  std::string replaced;
  // A no-break space takes two bytes in UTF-8, so the string grows by one byte per space; 8 covers
  // that many spaces without reallocating.
  replaced.reserve(text->text().size() + 8);
  for (char c : text->text())
    if (c == ' ')
      replaced += no_breaking_space;
    else
      replaced += c;
  // Setting the text marks the vertices dirty again; the second call finds no space and stops.
  text->SetText(replaced);
}

}  // namespace ormo::ui
