// Accordion: the transition settings of an accordion screen, a kind and a duration, kept for the scripts
// that animate it. Nothing native reads them. Main thread only.
#pragma once

#include "engine/ui/ui_component.h"

namespace ormo::ui {

class Accordion : public engine::UIComponent {
 public:
  enum class Transition { Instant = 0, Tween = 1 };

  Transition transition() const { return transition_; }
  void SetTransition(Transition transition) { transition_ = transition; }
  float transitionDuration() const { return transition_duration_; }
  void SetTransitionDuration(float seconds) { transition_duration_ = seconds; }

  static void Describe(auto& type) {
    type.Named("Accordion");
    type.Base(engine::of<engine::UIComponent>);
    type.Saved("transition", &Accordion::transition_, engine::Says("the transition kind, for the scripts"));
    type.Saved("transitionDuration", &Accordion::transition_duration_,
               engine::Says("the transition's seconds (0.3), for the scripts"));
    type.Property("transition", &Accordion::transition, &Accordion::SetTransition,
                  engine::Says("the transition kind, for the scripts"));
    type.Property("transitionDuration", &Accordion::transitionDuration, &Accordion::SetTransitionDuration,
                  engine::Says("the transition's seconds (0.3), for the scripts"));
    type.Enum("Transition", {{"Instant", Transition::Instant}, {"Tween", Transition::Tween}},
              engine::Says("transition kinds: Instant 0, Tween 1"));
  }

 private:
  Transition transition_ = Transition::Instant;
  float transition_duration_ = 0.3f;  // seconds
};

}  // namespace ormo::ui
