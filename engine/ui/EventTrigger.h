#pragma once
// A pointer-event relay: entries by event type, each with listeners, for code that wants press,
// release, drag and hover of a node without writing a widget (a hold-to-confirm button).
// Disabling the component stops it relaying.
#include <functional>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/scene/PersistentCall.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    ListenerList<PointerEventData&> callback;
    /// Calls wired in the scene, run after the code listeners.
    std::vector<PersistentCall> calls;
    template <class V>
    void VisitFields(V& v) {
      v("eventID", eventID);
      v("calls", calls);
    }
  };

  /// Scene JSON: "triggers": [{"eventID": "PointerDown", "calls": [...]}, ...].
  template <class V>
  void VisitFields(V& v) {
    v("triggers", entries_);
  }

  /// Adds a listener to the entry of `type`, creating the entry at the end when there is none.
  /// Returns an id for RemoveListener.
  int AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener,
                  const Object* owner = nullptr);
  /// Removes one listener from the entries of `type`; false when it was not there.
  bool RemoveListener(EventTriggerType type, int id);
  /// Removes every entry of `type` with its listeners.
  void RemoveAllListeners(EventTriggerType type);
  /// The entries, in order; several may share a type.
  std::vector<Entry>& entries() { return entries_; }
  /// The entry of `type` (the first one), or null.
  Entry* Find(EventTriggerType type);

  void OnPointerEnter(PointerEventData& data) override { Relay(EventTriggerType::PointerEnter, data); }
  void OnPointerExit(PointerEventData& data) override { Relay(EventTriggerType::PointerExit, data); }
  void OnPointerDown(PointerEventData& data) override { Relay(EventTriggerType::PointerDown, data); }
  void OnPointerUp(PointerEventData& data) override { Relay(EventTriggerType::PointerUp, data); }
  void OnPointerClick(PointerEventData& data) override { Relay(EventTriggerType::PointerClick, data); }
  void OnBeginDrag(PointerEventData& data) override { Relay(EventTriggerType::BeginDrag, data); }
  void OnDrag(PointerEventData& data) override { Relay(EventTriggerType::Drag, data); }
  void OnEndDrag(PointerEventData& data) override { Relay(EventTriggerType::EndDrag, data); }
  void OnScroll(PointerEventData& data) override { Relay(EventTriggerType::Scroll, data); }

 private:
  void Relay(EventTriggerType type, PointerEventData& data);
  std::vector<Entry> entries_;
};

/// Trigger types by name ("PointerDown") or number in scene files.
template <>
struct JsonCodec<EventTriggerType> {
  static Json Write(EventTriggerType t, JsonWriteContext&);
  static void Read(const Json& j, EventTriggerType& t, JsonReadContext& ctx);
};

}  // namespace engine
