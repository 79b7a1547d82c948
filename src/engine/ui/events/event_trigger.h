// EventTrigger: a component that turns pointer events on its object into callbacks, one list of entries
// each naming the event it hears. Several triggers may share an object; each calls its own entries in the
// order they were added. It hears only the pointer's enter, exit, press, release and click, so that a
// scroll view above it still receives drags. Main thread only, inside the event system's step.
#pragma once

#include <deque>

#include "engine/ui/controls/ui_event.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/ui_component.h"

namespace ormo::engine {

enum class EventTriggerType : uint8_t {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
};

class EventTrigger : public UIComponent,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    UIEvent<PointerEventData&> callback;
  };

  // Adds an entry for `type`; answers it so that listeners can be added.
  Entry& Add(EventTriggerType type);
  const std::deque<Entry>& triggers() const { return triggers_; }

  void OnPointerEnter(PointerEventData& data) override { Fire(EventTriggerType::PointerEnter, data); }
  void OnPointerExit(PointerEventData& data) override { Fire(EventTriggerType::PointerExit, data); }
  void OnPointerDown(PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
  void OnPointerUp(PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
  void OnPointerClick(PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }

  static void Describe(auto& type) {
    type.Named("EventTrigger");
    type.Base(of<UIComponent>);
    type.Enum("EventTriggerType",
              {{"PointerEnter", EventTriggerType::PointerEnter},
               {"PointerExit", EventTriggerType::PointerExit},
               {"PointerDown", EventTriggerType::PointerDown},
               {"PointerUp", EventTriggerType::PointerUp},
               {"PointerClick", EventTriggerType::PointerClick}},
              Says("the pointer events a trigger's entries hear: enter, exit, press, release and click"));
  }

 private:
  void Fire(EventTriggerType type, PointerEventData& data);

  // Entries are only ever appended, and a deque keeps them in place: a listener may add one while its own
  // entry fires.
  std::deque<Entry> triggers_;
};

}  // namespace ormo::engine
