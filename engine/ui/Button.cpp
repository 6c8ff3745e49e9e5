/*
 * Reports a shortcut name that matches no key on waking, and passes clicks to the listeners only
 * while the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"

namespace engine {

void Button::Awake() {
  Selectable::Awake();
  if (!shortcut.empty() && shortcutKey() == Key::None)
    LogError("button \"{}\": no key is named \"{}\" for its shortcut", node().path(), shortcut);
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
  InvokeAll(clickCalls);
}

}  // namespace engine
