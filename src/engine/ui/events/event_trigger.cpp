/*
 * Appends entries to a trigger and invokes the callbacks of those whose type matches an arriving
 * pointer event.
 */
#include "engine/ui/events/event_trigger.h"

#include "engine/describe/describe.h"

namespace ormo::engine {
namespace {

const bool kRegistered = (ClassInfo::Register(ClassOf<EventTrigger>()), true);

}  // namespace

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type) {
  triggers_.emplace_back();
  triggers_.back().eventID = type;
  return triggers_.back();
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
  const Handle<EventTrigger> alive(this);
  // size() is read again on every pass, so an entry appended by a listener is reached too.
  for (size_t i = 0; i < triggers_.size() && alive; ++i)
    if (triggers_[i].eventID == type) triggers_[i].callback.Invoke(data);
}

}  // namespace ormo::engine
