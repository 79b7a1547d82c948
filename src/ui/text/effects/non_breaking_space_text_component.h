// NonBreakingSpaceTextComponent: placed beside a text element so that its lines never break at a space.
// Whenever the text's vertices are marked dirty and its text holds a space, it sets the text again with
// every space replaced by U+00A0 (which the layout never breaks at). Main thread only.
#pragma once

#include "engine/ui/text.h"

namespace ormo::ui {

class NonBreakingSpaceTextComponent : public engine::Component {
 public:
  static constexpr const char* no_breaking_space = "\u00A0";

  void Awake() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("NonBreakingSpaceTextComponent");
    type.Base(engine::of<engine::Component>);
  }

 private:
  void OnTextDirty();

  engine::Handle<engine::Text> text_;
};

}  // namespace ormo::ui
