/*
 * Keeps pointer event listeners grouped in entries by trigger type and relays an event to the
 * matching ones while the component is active and enabled. Code listeners are added and removed by
 * type and id; calls wired in the scene sit in the same entries. The codec at the end stores a
 * trigger type as its name and reads a name or a number.
 */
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
  // Searches beyond the first match, unlike Find, because several entries may have the same type.
  for (auto& e : entries_)
    if (e.eventID == type && e.callback.RemoveListener(id)) return true;
  return false;
}

void EventTrigger::RemoveAllListeners(EventTriggerType type) {
  // Removes whole entries, so their wired calls go along with the code listeners.
  std::erase_if(entries_, [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::Relay(EventTriggerType type, PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  // Listeners may add or remove entries: invoke copies of the entries present now (listeners
  // removed meanwhile are skipped, the copies share their state).
  std::vector<std::pair<ListenerList<PointerEventData&>, std::vector<PersistentCall>>> calls;
  for (const auto& e : entries_)
    if (e.eventID == type) calls.emplace_back(e.callback, e.calls);
  for (auto& [listeners, wired] : calls) {
    listeners.Invoke(data);
    InvokeAll(wired);
  }
}

namespace {
// Indexed by the enum's value in both directions, so the order here must match the declaration of
// EventTriggerType.
const char* const kTriggerNames[] = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
                                     "BeginDrag",    "Drag",        "EndDrag",     "Scroll"};
}

Json JsonCodec<EventTriggerType>::Write(EventTriggerType t, JsonWriteContext&) {
  return Json(kTriggerNames[static_cast<int>(t)]);
}

void JsonCodec<EventTriggerType>::Read(const Json& j, EventTriggerType& t, JsonReadContext& ctx) {
  if (j.isString()) {
    for (int i = 0; i < static_cast<int>(std::size(kTriggerNames)); ++i)
      if (j.StringRef() == kTriggerNames[i]) {
        t = static_cast<EventTriggerType>(i);
        return;
      }
    // On an error t keeps the value it had.
    ctx.Error("unknown trigger type \"" + j.StringRef() + "\"");
    return;
  }
  // The fallback of -1 fails the range check below, so it is reported rather than cast.
  const int64_t i = j.AsInt(-1);
  if (i < 0 || i >= static_cast<int64_t>(std::size(kTriggerNames))) {
    ctx.Error("unknown trigger type " + j.Dump());
    return;
  }
  t = static_cast<EventTriggerType>(i);
}

}  // namespace engine
