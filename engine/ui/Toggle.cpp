#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

bool Toggle::GroupApplies() const {
  ToggleGroup* g = group_.get();
  return g && g->isActiveAndEnabled() && isActiveAndEnabled();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = registered_.get()) old->Unregister(*this);
  registered_.reset();
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->Register(*this);
    registered_ = group;
    if (isOn_ && GroupApplies()) group->NotifyToggleOn(*this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->Register(*this);
    registered_ = g;
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = registered_.get()) g->Unregister(*this);
  registered_.reset();
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = GroupApplies() ? group_.get() : nullptr;
  if (!on && g && !g->allowSwitchOff) {
    bool other = false;
    for (Toggle* t : g->ActiveToggles()) other = other || t != this;
    if (!other) return;  // the group keeps one on
  }
  isOn_ = on;
  // Others switch off (and tell their listeners) before this one tells its own.
  if (on && g) g->NotifyToggleOn(*this, notify);
  ShowGraphic();
  if (notify) {
    onValueChanged.Invoke(isOn_);
    InvokeAll(valueCalls, Json(isOn_));
  }
}

void Toggle::ShowGraphic() {
  // The mark's own texts and icons ("On" written on it) come and go with it.
  if (Graphic* g = graphic.get())
    for (Graphic* part : g->node().GetComponentsInChildren<Graphic>(true)) part->SetFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

}  // namespace engine
