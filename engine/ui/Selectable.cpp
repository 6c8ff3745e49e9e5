/*
 * Turns pointer and selection events into one visual state and tints the target graphic to match.
 * Each handler sets a flag and calls RefreshTransition, which derives the state afresh through
 * currentState, so no state is stored that could fall out of step.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

const Colour& ColourBlock::For(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return highlighted;
    case SelectionState::Pressed:
      return pressed;
    case SelectionState::Selected:
      return selected;
    case SelectionState::Disabled:
      return disabled;
    case SelectionState::Normal:
      break;
  }
  return normal;
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  RefreshTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::StateOf(node()).interactable;
}

// The order of the tests is the priority. A press shows only while the pointer is inside: sliding
// off with the button held drops to Selected or Normal, and sliding back shows Pressed again.
SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshTransition() {
  if (transition != SelectableTransition::ColourTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const Colour& c = colours.For(currentState());
  const float m = colours.multiplier;
  // The multiplier scales alpha too: the default disabled alpha of 0.5 with a multiplier of 2
  // gives 1.
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  RefreshTransition();
}

// Clears the flags so that a widget disabled in mid-press does not come back looking pressed.
void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = selected_ = false;
  Graphic* g = targetGraphic.get();
  if (g && transition == SelectableTransition::ColourTint) g->SetTint(Colour::White());
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  RefreshTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  RefreshTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshTransition();
}

void Selectable::OnSelect() {
  selected_ = true;
  RefreshTransition();
}

void Selectable::OnDeselect() {
  selected_ = false;
  RefreshTransition();
}

}  // namespace engine
