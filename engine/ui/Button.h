#pragma once
// A button: a click (press and release on it, no drag in between) runs its listeners while it
// is interactable. A button may declare a keyboard shortcut: pressing that key clicks it while
// it is shown and interactable (the topmost such button when several share the key), and the
// renderer prints the key's name on its corner.
#include <string>

#include "engine/core/ListenerList.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  ListenerList<> onClick;
  /// Calls wired in the scene ("onClick"), run after the code listeners.
  std::vector<PersistentCall> clickCalls;
  /// The key that clicks the button, by its name (engine/input KeyName: "E", "Space", "F2");
  /// empty for none.
  std::string shortcut;

  template <class V>
  void VisitFields(V& v) {
    VisitSelectableFields(v);
    v("onClick", clickCalls);
    v("shortcut", shortcut);
  }

  /// The shortcut's key, None when there is none or its name is not a key.
  Key shortcutKey() const { return KeyFromName(shortcut); }

  void Awake() override;
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
