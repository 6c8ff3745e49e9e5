/*
 * Keeps the toggles that registered and sees that only one of the active ones is on. A toggle
 * turning on sets its own state, then calls NotifyToggleOn, which switches the others off
 * directly. Start repairs whatever state the scene began with.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Start() {
  EnsureValidState();
}

void ToggleGroup::Register(Toggle& toggle) {
  for (const auto& t : toggles_)
    if (t.get() == &toggle) return;
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_)
    if (Toggle* p = t.get(); p && p->isActiveAndEnabled()) out.push_back(p);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  for (Toggle* t : toggles())
    if (t != &toggle && t->isOn()) {
      t->isOn_ = false;
      t->ShowGraphic();
      if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff;
  // Toggle::Set refuses to switch off the last one on while this is false, so it is lifted for the
  // loop and then restored.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->Set(false, notify);
  allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff) return;
  const auto all = toggles();
  const auto on = ActiveToggles();
  if (on.empty() && !all.empty()) {
    all.front()->SetIsOn(true);
  } else if (on.size() > 1) {
    // The earliest to join wins: with the second and third on, the third goes off.
    NotifyToggleOn(*on.front());
  }
}

}  // namespace engine
