#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine {

EventTrigger::Entry* EventTrigger::Find(EventTriggerType type) {
  for (auto& e : entries_)
    if (e.eventID == type) return &e;
  return nullptr;
}

int EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener,
                              const Object* owner) {
  Entry* entry = Find(type);
  if (!entry) {
    entries_.emplace_back();
    entry = &entries_.back();
    entry->eventID = type;
  }
  return entry->callback.AddListener(std::move(listener), owner);
}

bool EventTrigger::RemoveListener(EventTriggerType type, int id) {
  for (auto& e : entries_)
    if (e.eventID == type && e.callback.RemoveListener(id)) return true;
  return false;
}

void EventTrigger::RemoveAllListeners(EventTriggerType type) {
  std::erase_if(entries_, [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::Relay(EventTriggerType type, PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  // Listeners may add or remove entries: invoke copies of the entries present now (listeners
  // removed meanwhile are skipped, the copies share their state).
  std::vector<UiEvent<PointerEventData&>> calls;
  for (const auto& e : entries_)
    if (e.eventID == type) calls.push_back(e.callback);
  for (auto& c : calls) c.Invoke(data);
}

}  // namespace engine
