#pragma once
// A button: a click (press and release on it, no drag in between) runs its listeners while it
// is interactable.
#include "engine/scene/PersistentCall.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  /// Calls wired in the scene ("onClick"), run after the code listeners.
  std::vector<PersistentCall> clickCalls;

  template <class V>
  void VisitFields(V& v) {
    VisitSelectableFields(v);
    v("onClick", clickCalls);
  }

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
