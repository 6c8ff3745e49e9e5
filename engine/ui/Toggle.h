#pragma once
// A toggle: a click flips it. In a toggle group at most one is on, and unless the group allows
// switching off, the one that is on stays on when clicked. Value listeners hear only changes.
#include "engine/core/ListenerList.h"
#include "engine/scene/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  /// Shown while the toggle is on (a checkmark).
  Ref<Graphic> graphic;
  ListenerList<bool> onValueChanged;
  /// Calls wired in the scene ("onValueChanged"); a call without an argument gets the new state.
  std::vector<PersistentCall> valueCalls;

  template <class V>
  void VisitFields(V& v) {
    VisitSelectableFields(v);
    v("isOn", isOn_);
    v("graphic", graphic);
    v("group", group_);
    v("onValueChanged", valueCalls);
  }

  bool isOn() const { return isOn_; }
  /// Switches the toggle, telling listeners when it changed. Switching off the only toggle on
  /// in a group that does not allow it is refused.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  /// Moves the toggle to another group (or none).
  void SetGroup(ToggleGroup* group);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool GroupApplies() const;

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> registered_;
};

}  // namespace engine
